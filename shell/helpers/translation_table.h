// shell::Szotar: words of exported columns and printed labels in another language, looked up
// in the translation table `szotar` (one row per key, index tag "key" on the lower-case key,
// one text column per language). With no language, or without the table, every word comes
// back unchanged. The table is closed when the object goes, unless it was open before.
#pragma once

#include <string>
#include <string_view>

#include "runtime/session/session.h"

namespace shell {

class Szotar {
 public:
  // `dbf` the table's file (found on the program's search path by the caller).
  Szotar(rt::Session& session, std::string lang, std::string dbf);
  ~Szotar();
  Szotar(const Szotar&) = delete;
  Szotar& operator=(const Szotar&) = delete;

  // Setting a language opens the table; an empty one closes it.
  void set_lang(std::string lang);
  const std::string& lang() const { return lang_; }
  bool opened() const { return opened_; }
  bool found() const { return found_; }
  std::string setexact = "on";  // exact comparison while looking up

  // The word in the language column, trimmed; the key itself when not found.
  std::string szo(std::string_view key);

 private:
  void open();
  void close();

  rt::Session& session_;
  std::string lang_;
  std::string dbf_;
  bool opened_ = false;
  bool found_ = false;
  bool dbwasused_ = false;
};

}  // namespace shell
