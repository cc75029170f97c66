/*
 * Holds one form's print row and two groups of option variables in memory between load() and
 * close(). The setters and clicks change only that memory, and nothing reaches the table or the
 * option files until close(). Both click handlers pass through allowed() before they touch
 * anything, and then return the switch as it stands afterwards.
 */
#include "printing/config/lfvcfg.h"

#include "printing/config/option_vars.h"

namespace printing {
namespace {

using rt::Value;

// A prefix that option_file does not know falls back to the firm folder.
const std::string& folder_of(const shell::OptionFolders& folders, std::string_view prefix) {
  const auto f = shell::option_file(prefix);
  return folders.of(f ? f->folder : shell::OptionFolder::Firm);
}

}  // namespace

rt::Status Lfvcfg::load(std::string_view form, std::string_view tipd) {
  auto found = read_print_config_row(*s_.session, s_.confdrs_alias, form, tipd);
  if (!found) return found.status();
  if (*found) {
    row = **found;
  } else {
    // The whole row is reset first, so a second load() keeps nothing from the form loaded before.
    row = PrintConfigRow{};
    row.fldo = std::string(form);
    row.tipd = std::string(tipd);
  }
  // The starting values put the variables in their groups even when the restore brings none. Both
  // groups are restored into locals and moved in together, so a failure in either file leaves lfv_
  // and rad_ unchanged.
  std::vector<rt::mem::Variable> lfv{{"lfv_preg", Value::logical(false)},
                                     {"lfv_icli", Value::logical(false)}};
  std::vector<rt::mem::Variable> rad{{"rad_rad", Value::logical(false)},
                                     {"rad_glob", Value::numeric(0)},
                                     {"rad_cnota", Value::logical(false)}};
  if (auto st = shell::rwmem(lfv, "lfv", 2, folder_of(s_.folders, "lfv"), s_.windowed); !st)
    return st;
  if (auto st = shell::rwmem(rad, "rad", 2, folder_of(s_.folders, "rad"), s_.windowed); !st)
    return st;
  lfv_ = std::move(lfv);
  rad_ = std::move(rad);
  return rt::Status::ok();
}

bool Lfvcfg::lfv_preg() const { return option_flag(lfv_, "lfv_preg"); }
void Lfvcfg::set_lfv_preg(bool on) { set_option_var(lfv_, "lfv_preg", Value::logical(on)); }
bool Lfvcfg::lfv_icli() const { return option_flag(lfv_, "lfv_icli"); }
void Lfvcfg::set_lfv_icli(bool on) { set_option_var(lfv_, "lfv_icli", Value::logical(on)); }
bool Lfvcfg::rad_rad() const { return option_flag(rad_, "rad_rad"); }
bool Lfvcfg::rad_cnota() const { return option_flag(rad_, "rad_cnota"); }
void Lfvcfg::set_rad_cnota(bool on) { set_option_var(rad_, "rad_cnota", Value::logical(on)); }

bool Lfvcfg::allowed(std::string_view host) {
  // Without a passw_a callback the operation counts as refused.
  if (s_.passw_a && s_.passw_a(host)) return true;
  s_.messages->ww(-1, kWrongPassword);
  return false;
}

bool Lfvcfg::icli_click(bool clicked) {
  // A click that changes nothing asks for no password and opens no dialog.
  if (clicked == lfv_icli()) return clicked;
  if (!allowed(kIcliOperation)) return lfv_icli();
  set_option_var(lfv_, "lfv_icli", Value::logical(clicked));
  // The switch is set before the call because infocli may change it again through set_lfv_icli;
  // hence the fresh read for the result.
  if (s_.infocli) s_.infocli->infocli();
  return lfv_icli();
}

bool Lfvcfg::rad_click() {
  if (!allowed(kOwnOperation)) return rad_rad();
  if (s_.restrad) s_.restrad->restrad(rad_);
  return rad_rad();
}

rt::Status Lfvcfg::close() {
  // The first failure ends the sequence, and what was written before it stays written.
  if (auto st = write_print_config_row(*s_.session, s_.confdrs_alias, row); !st) return st;
  if (auto st = shell::rwmem(lfv_, "lfv", 1, folder_of(s_.folders, "lfv"), s_.windowed); !st)
    return st;
  return shell::rwmem(rad_, "rad", 1, folder_of(s_.folders, "rad"), s_.windowed);
}

}  // namespace printing
