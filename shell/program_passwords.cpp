/*
 * Backs the change of the three program passwords and their two switches. oldv() checks an old
 * password and opens or closes its row, newv() replaces the form of an open row in memory,
 * set_pwp() works only while its switch is enabled, and continua() alone writes to the table. Rows
 * 1, 2 and 3 stand for browpw, clspw and genpw.
 */
#include "shell/program_passwords.h"

#include "runtime/value/ascii.h"

namespace shell {
namespace {

std::string capitals(std::string_view typed) { return rt::ascii_upper(data::password_text(typed)); }

// The row's own password, or the administrator's when it is set.
bool unlocks(const std::string& own, const std::string& admin, const std::string& typed,
             bool admin_row) {
  if (data::upwok(typed, own)) return true;
  // Row 3 was just tried against genpw as its own password, so this fallback is for rows 1 and 2;
  // an empty genpw opens neither.
  return !admin_row && !admin.empty() && data::upwok(typed, admin);
}

}  // namespace

Chpw::Chpw(FirmPasswords stored, bool pwp, bool uss)
    : stored_(std::move(stored)), pwp_(pwp), uss_(uss) {}

void Chpw::oldv(int row, std::string_view typed) {
  if (!valid(row)) return;
  const std::string t = capitals(typed);
  const std::string& own = row == 1 ? stored_.browpw : row == 2 ? stored_.clspw : stored_.genpw;
  const bool ok = unlocks(own, stored_.genpw, t, row == 3);
  enabled_[row - 1] = ok;
  // Rows 2 and 3 both drive the switch and the last one entered decides: a wrong text after a
  // right one closes it again.
  if (row != 1) pwp_enabled_ = ok;
  new_[row - 1] = ok ? t : std::string();
}

void Chpw::newv(int row, std::string_view typed) {
  if (!new_enabled(row)) return;
  const std::string t = capitals(typed);
  std::string& form = row == 1 ? stored_.browpw : row == 2 ? stored_.clspw : stored_.genpw;
  form = data::upwhash(t);
  new_[row - 1] = t;
}

bool Chpw::set_pwp(bool on) {
  if (!pwp_enabled()) return false;
  pwp_ = on;
  return true;
}

rt::Status Chpw::continua(rt::Session& session, const std::string& vzini_path) const {
  return store_firm_fields(session, vzini_path,
                           {{"browpw", rt::Value::character(stored_.browpw)},
                            {"clspw", rt::Value::character(stored_.clspw)},
                            {"genpw", rt::Value::character(stored_.genpw)},
                            {"pwp", rt::Value::logical(pwp_)},
                            {"uss", rt::Value::logical(uss_)}});
}

}  // namespace shell
