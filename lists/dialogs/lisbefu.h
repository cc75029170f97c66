// lists::Lisbefu (`LISBEFU(cf)`, its form `lisbefu` and the buttons `LISBFV`): the list of the
// clients (cf "cli") or the suppliers (any other cf), by name or grouped by county.
//
// open() opens the partners' table under its name without an order (a table already open
// under that name is taken as it is and left open afterwards). "Start" (lisbfv(1)) sets
// the order, by county then name in the index file jud.idx of the working folder (built anew
// with "Indexare..." on the status line) when `grj` is ticked, else the name order `denu`, and
// runs the layout lisbefu over every row, to the printer when `lla` is "imprimanta", else to
// the screen; the dialog stays open for further runs. "Renunta" (lisbfv(2)) runs nothing.
// close(), after the form, closes the table and removes jud.idx when `grj` is ticked then.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace lists {

class Lisbefu {
 public:
  // Runs the layout over the selected partners' table (whole, in its order).
  using Run = std::function<rt::Status(const std::string& repof, bool to_printer)>;
  static constexpr const char* kReport = "lisbefu";
  static constexpr const char* kCountyIndex = "jud.idx";
  static constexpr const char* kIndexing = "Indexare...";

  Lisbefu(rt::Session& session, lib::Messages& messages, std::string cf,
          std::filesystem::path work_folder, Run run);
  ~Lisbefu();
  Lisbefu(const Lisbefu&) = delete;
  Lisbefu& operator=(const Lisbefu&) = delete;

  rt::Status open(const std::filesystem::path& table);
  const std::string& alias() const { return alias_; }
  // The read-only text of the form.
  std::string partners() const { return alias_ == "cli" ? "beneficiari " : "furnizori  "; }

  std::string lla = "ecran";  // "ecran" or "imprimanta"
  int sr = 0;
  bool grj = false;  // grupat pe judete

  // LISBFV with the pressed button; false (told) when the order or the report failed.
  bool lisbfv(int button);
  void close();

 private:
  rt::Status set_order();

  rt::Session& session_;
  lib::Messages& messages_;
  std::string alias_;
  std::filesystem::path work_folder_;
  Run run_;
  bool opened_ = false;
  bool owned_ = true;
};

}  // namespace lists
