// shell::Chpw: the rules of the program password change (" Schimbare parole "): three rows,
// each a current-password box that unlocks a new-password box, over the firm's stored forms of
// browpw (window initialisation), clspw (screen lock) and genpw (administrator), and the
// switches pwp (ask the start password) and uss (screen saver).
//
// Every box turns what is typed into capitals. A current password unlocks its row when it is
// that row's password or the administrator's (the administrator's row only by its own); the
// start-password switch opens with the screen-lock or the administrator row. Leaving a new box
// stores upwhash of its text into the session's forms at once; Continua writes into the settings
// table only the passwords changed in the window and the switches that were switched, so a
// setting another station changed meanwhile is kept; Renunta writes nothing. An empty administrator password
// never unlocks another row.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/rights/firm_passwords.h"

namespace shell {

class Chpw {
 public:
  Chpw(FirmPasswords stored, bool pwp, bool uss);

  // Leaving the current box of row 1, 2 or 3 with `typed`.
  void oldv(int row, std::string_view typed);
  // Leaving the new box of row 1, 2 or 3 with `typed`: the row's stored form changes.
  void newv(int row, std::string_view typed);
  bool new_enabled(int row) const { return valid(row) && enabled_[row - 1]; }
  // Enabled by the last screen-lock or administrator row left, as that row's check went.
  bool pwp_enabled() const { return pwp_enabled_; }
  // The new box's text (the current password it was unlocked with, or what was stored).
  const std::string& new_text(int row) const { return new_[valid(row) ? row - 1 : 0]; }

  bool pwp() const { return pwp_; }
  // The switch "Parola la pornire": changes only while it is enabled.
  bool set_pwp(bool on);
  bool uss() const { return uss_; }
  void set_uss(bool on) { uss_ = on; }

  const FirmPasswords& stored() const { return stored_; }

  // Continua: the changed forms and switches into the record of `vzini_path`.
  rt::Status continua(rt::Session& session, const std::string& vzini_path) const;

 private:
  static bool valid(int row) { return row >= 1 && row <= 3; }

  FirmPasswords stored_;
  bool pwp_ = false;
  bool uss_ = false;
  bool enabled_[3] = {false, false, false};
  bool changed_[3] = {false, false, false};
  bool pwp_read_ = false;
  bool uss_read_ = false;
  bool pwp_enabled_ = false;
  std::string new_[3];
};

}  // namespace shell
