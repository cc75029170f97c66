// ui::BvSettingsForm (`conf_bvsettings`): the settings of one companion-program query, as its
// window edits them: the folder of the program (`exepath` of bv) and the child's query code
// (`cod`), query set (`set`) and result table (`dbf`), held as copies until Ok.
// - query(): the row of the code in the program's query table qrys.dbf (in exepath): its
//   description, class, title and result table; none when no row has the code; an error
//   naming the file when it cannot be read.
// - implicit(): the copies take the defaults (the values before any settings file was read).
// - ok(): the copies go into bv and the child, and both settings files are written (told on
//   the status line); false when a file could not be written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "shell/helpers/properties.h"
#include "shell/settings/companion_settings.h"

namespace ui {

inline constexpr std::string_view kBvSettingsCaption = "CONFIGURAREA LEGATURII CU BRELVO";

// A row of the companion program's query table.
struct BvQuery {
  std::string descr;
  std::string klass;  // `class`
  std::string titl;
  std::string into;
};

class BvSettingsForm {
 public:
  BvSettingsForm(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages);

  // The copies the window edits: exepath, cod, set, dbf.
  shell::Properties& props() { return form_; }
  std::string exepath() const { return form_.text("exepath"); }
  int cod() const { return form_.get("cod").as_int(); }

  rt::Result<std::optional<BvQuery>> query() const;
  void implicit();
  bool ok();

 private:
  shell::Bv& bv_;
  shell::BvChild& child_;
  lib::Messages& messages_;
  shell::Properties form_;
};

}  // namespace ui
