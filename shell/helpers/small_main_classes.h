// Small helpers of the main program that other subsystems call by name:
// - wws: a progress message built from two texts by templates. A template is read character
//   by character: "1" stands for text 1, "2" for text 2, "t" for a tab, "c" for CR LF, any
//   other character for itself. The window template (default "1t2") goes to the status line;
//   the log template (default "2") is a line on the screen and, when a log file is named,
//   appended to it; "/q" in the log template writes to the file only. A log file that cannot
//   be opened leaves the screen line as it is.
// - Mvs2Obj (`MVS2OBJ`): the select commands that copy memory variables into a one-row cursor,
//   at most 10 names a command, each name a column of the same name.
// - gali: the table behind a working alias, in capitals (FMDC, FMA -> FISMAT; DCLI, CLID ->
//   CLI; DFUR, FURD -> FUR).
// - trflds2: the fields of the document-line table that have a session variable, for the
//   server procedure that inserts a line.
// - Xx (`XX`): the session's scratch object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/value/decimal.h"

namespace shell {

// The text of a template with the two texts put in.
std::string wws_text(std::string_view templ, std::string_view text1, std::string_view text2);

struct WwsOptions {
  std::string window_template = "1t2";
  std::string log_template = "2";
  std::string logfile;  // wws_logfile; empty: none
  // Writes a line on the screen; none: the screen line is dropped.
  std::function<void(const std::string&)> screen_line;
};

void wws(lib::Messages& messages, std::string_view text1, std::string_view text2,
         const WwsOptions& options = {});

class Mvs2Obj {
 public:
  static constexpr int nwi = 10;  // names per command

  // An error naming the variable when a listed name is not a name.
  static rt::Result<Mvs2Obj> create(std::string_view mlst);

  const std::string& mlst() const { return mlst_; }
  int wnr() const { return static_cast<int>(names_.size()); }
  int n() const { return static_cast<int>(cmds_.size()); }
  // For i = 1 to n(): the names of command i (a comma list) and its select command.
  const std::string& mlst_i(int i) const { return lists_.at(i - 1); }
  const std::string& cmd(int i) const { return cmds_.at(i - 1); }

 private:
  std::string mlst_;
  std::vector<std::string> names_;
  std::vector<std::string> lists_;
  std::vector<std::string> cmds_;
};

std::string gali(std::string_view alias);

// trflds2(mode) over the catalogue's fields of the line table, in catalogue order: each that
// is not auto-increment and for which `has_variable` answers true, in lower case, joined by
// ", ". Modes: "?m." ("?m." + name), "flds" (the names), "valu" ("m_" + name), "para"
// ("m_" + name and its declaration: tinyint for a logical, int for an integer, decimal(w,d)
// for a number, char(w) for a text, else the field's server type). Another mode gives "".
std::string trflds2(std::string_view mode, const std::vector<rt::dbf::FieldSpec>& fields,
                    const std::function<bool(std::string_view)>& has_variable);

struct Xx {
  bool ll = false;
  rt::Decimal nn;
  std::string cc;
  void do_() {}  // does nothing: a target for code that needs an object to call
};

}  // namespace shell
