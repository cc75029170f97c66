#include "shell/rights/program_passwords.h"

#include "runtime/value/ascii.h"

namespace shell {
namespace {

std::string capitals(std::string_view typed) { return rt::ascii_upper(data::password_text(typed)); }

// The row's own password, or the administrator's when it is set.
bool unlocks(const std::string& own, const std::string& admin, const std::string& typed,
             bool admin_row) {
  if (data::upwok(typed, own)) return true;
  return !admin_row && !admin.empty() && data::upwok(typed, admin);
}

}  // namespace

Chpw::Chpw(FirmPasswords stored, bool pwp, bool uss)
    : stored_(std::move(stored)), pwp_(pwp), uss_(uss), pwp_read_(pwp), uss_read_(uss) {}

void Chpw::oldv(int row, std::string_view typed) {
  if (!valid(row)) return;
  const std::string t = capitals(typed);
  const std::string& own = row == 1 ? stored_.browpw : row == 2 ? stored_.clspw : stored_.genpw;
  const bool ok = unlocks(own, stored_.genpw, t, row == 3);
  enabled_[row - 1] = ok;
  if (row != 1) pwp_enabled_ = ok;
  new_[row - 1] = ok ? t : std::string();
}

void Chpw::newv(int row, std::string_view typed) {
  if (!new_enabled(row)) return;
  const std::string t = capitals(typed);
  std::string& form = row == 1 ? stored_.browpw : row == 2 ? stored_.clspw : stored_.genpw;
  new_[row - 1] = t;
  // Passing through the box with the row's own password changes nothing to write.
  if (data::upwcheck(t, form) == data::PasswordMatch::Yes) return;
  form = data::upwhash(t);
  changed_[row - 1] = true;
}

bool Chpw::set_pwp(bool on) {
  if (!pwp_enabled()) return false;
  pwp_ = on;
  return true;
}

rt::Status Chpw::continua(rt::Session& session, const std::string& vzini_path) const {
  std::vector<std::pair<std::string, rt::Value>> fields;
  if (changed_[0]) fields.push_back({"browpw", rt::Value::character(stored_.browpw)});
  if (changed_[1]) fields.push_back({"clspw", rt::Value::character(stored_.clspw)});
  if (changed_[2]) fields.push_back({"genpw", rt::Value::character(stored_.genpw)});
  if (pwp_ != pwp_read_) fields.push_back({"pwp", rt::Value::logical(pwp_)});
  if (uss_ != uss_read_) fields.push_back({"uss", rt::Value::logical(uss_)});
  if (fields.empty()) return {};
  return store_firm_fields(session, vzini_path, fields);
}

}  // namespace shell
