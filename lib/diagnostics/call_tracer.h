// CSTACK: the developer's tracer. A trace shows a box with the call chain and the values
// handed to it, can append the same text to a file, and lets the developer silence further
// traces (No) or keep the trace (Cancel). The running system never calls it; the shell keeps
// one per session as a diagnostic facility.
//
// Titles: a "<tag>" in the title appends the trace to cst.do.<tag>.txt of the trace folder;
// the title is also a list of words split by ";", and the words beyond the number of values
// given are expressions, evaluated where the caller stands and listed as "word:<TAB>value".
// A failing expression is returned as its error. The caller's source line is not available
// here, so no bullet line is shown; Cancel appends the trace to cst.do.txt instead of opening
// a debugger, and a long trace is written to cst.do.txt without an editor window.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/diagnostics/call_chain.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/value.h"

namespace lib {

class CSTACK {
 public:
  bool active = true;     // false after the developer answered No
  int callstack_mx = 8;   // lowest call level shown
  int callstack_clo = 3;  // innermost levels left out (the tracer's own)
  std::string dproc;      // the routine that called the last trace
  std::string wtext;      // body of the last trace
  std::string wtitl;      // title of the last trace
  std::string coverfile;  // the coverage log being written
  long long seco = 0;     // seconds counter at its start
  long long dt = 0;       // length of the last coverage log in seconds
  int mx = 8;
  bool if_ = false;

  // The folder of the trace files is the current folder of the session.
  CSTACK(CallChain& chain, lib::Messages& messages, std::filesystem::path folder,
         std::optional<int> depth = std::nullopt, std::optional<int> level = std::nullopt);

  void go() { active = true; }
  // The values (up to nine) as text, each followed by CR LF.
  std::string c(std::span<const rt::Value> values) const;
  // One trace when the condition holds.
  rt::Status doif(bool condition, std::string_view title, std::span<const rt::Value> values,
                  rt::Resolver* caller = nullptr);
  // One trace (up to sixteen values).
  rt::Status do_(std::string_view title, std::span<const rt::Value> values,
                 rt::Resolver* caller = nullptr);
  // With a name: starts the coverage log <name>.log; without: stops it and traces its name
  // and length.
  rt::Status cover(std::optional<std::string_view> logname = std::nullopt);
  // The extra text some callers' traces add: the memo being written by info.tomemo.
  std::string wtxt(rt::Resolver* caller) const;

 private:
  rt::Status trace(std::string_view title, std::span<const rt::Value> values, rt::Resolver* caller,
                   bool through_doif);
  void append(const std::string& file, const std::string& text) const;

  CallChain& chain_;
  lib::Messages& messages_;
  std::filesystem::path folder_;
};

}  // namespace lib
