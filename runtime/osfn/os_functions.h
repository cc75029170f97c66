// rt::OsFunctions: the platform's file and environment functions for expressions — FILE,
// ADIR, DIRECTORY, FDATE, FTIME, FILETOSTR, STRTOFILE, the low-level FCREATE, FOPEN, FSEEK,
// FREAD, FGETS, FPUTS, FWRITE, FEOF, FCLOSE, GETENV, SYS(0 | 16 | 2023), CURDIR and FULLPATH
// — registered by name into a FunctionRegistry layer, with the platform's return values
// and types. The object owns the state they share: the drive map the application's paths
// go through and the table of low-level handles (closed with the object). The registered
// callables point at the object, so it must outlive the registry's use of them.
//
// File names arrive in the calling settings' code page and go to the OS as UTF-8 through
// map_path; names coming back (ADIR, CURDIR, FULLPATH, GETENV, SYS(2023)) are converted
// back. File contents are bytes, never converted. Each name may also be written cut to four
// letters or more, where that cut names no other of these functions.
//
// Errors: a wrong argument is err::kFunctionArgument naming the function and the argument;
// FDATE, FTIME and FILETOSTR of a missing file give err::kFileNotFound naming it. The
// low-level functions never fail: they give the platform's -1 / "" / 0 / .F. A null
// argument gives a null of the function's type.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/function_registry.h"
#include "runtime/os/low_level_files.h"
#include "runtime/os/path_map.h"

namespace rt {

class OsFunctions {
 public:
  // SYS(16[, level]): the program file of the routine at that call level (0: the running
  // one), answered by whoever keeps the call stack; without one SYS(16) is empty.
  using ProgramFile = std::function<std::string(int level)>;

  OsFunctions() = default;
  OsFunctions(const OsFunctions&) = delete;
  OsFunctions& operator=(const OsFunctions&) = delete;

  os::DriveMap& drives() { return drives_; }
  os::LowLevelFiles& files() { return files_; }
  void set_program_file(ProgramFile f) { program_file_ = std::move(f); }

  // Adds every function to `layer` of the registry.
  void register_in(FunctionRegistry& registry, std::string_view layer = "os");

  // The host path of a name written by the application in `page`.
  std::string host_path(std::string_view name, CodePage page) const;

 private:
  struct Entry;
  static const Entry kEntries[];

  Result<Value> file(const ExternalCall& c);
  Result<Value> adir(const ExternalCall& c);
  Result<Value> directory(const ExternalCall& c);
  Result<Value> fdate(const ExternalCall& c);
  Result<Value> ftime(const ExternalCall& c);
  Result<Value> filetostr(const ExternalCall& c);
  Result<Value> strtofile(const ExternalCall& c);
  Result<Value> fcreate(const ExternalCall& c);
  Result<Value> fopen(const ExternalCall& c);
  Result<Value> fseek(const ExternalCall& c);
  Result<Value> fread(const ExternalCall& c);
  Result<Value> fgets(const ExternalCall& c);
  Result<Value> fputs(const ExternalCall& c);
  Result<Value> fwrite(const ExternalCall& c);
  Result<Value> feof(const ExternalCall& c);
  Result<Value> fclose(const ExternalCall& c);
  Result<Value> getenv(const ExternalCall& c);
  Result<Value> sys(const ExternalCall& c);
  Result<Value> curdir(const ExternalCall& c);
  Result<Value> fullpath(const ExternalCall& c);

  os::DriveMap drives_;
  os::LowLevelFiles files_;
  ProgramFile program_file_;
};

}  // namespace rt
