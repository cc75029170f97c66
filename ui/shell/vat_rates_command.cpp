/*
 * Ties shell::tvaini_edit to the windowed program by giving it the password question and the list
 * window as hooks, then passes the result on to the session.
 */
#include "ui/shell/vat_rates_command.h"

#include <fmt/format.h>

#include "ui/shell/vat_rates_window.h"

namespace ui {

bool tvaini_edit_command(shell::App& app, rt::Session& session, lib::Messages& messages,
                         const std::string& tvaini_path,
                         std::function<bool(std::string_view operation)> password,
                         QByteArray& layout, QWidget* parent) {
  shell::VatEditHooks hooks;
  hooks.password = std::move(password);
  hooks.edit = [&layout, parent](std::vector<shell::VatRow>& rows) {
    vat_rates_list(rows, layout, parent);
  };
  // A copy is edited, so a refusal or an error leaves the session's rates as they were; they are
  // replaced after success.
  shell::VatRates rates = app.vat_rates();
  const rt::Result<bool> r = shell::tvaini_edit(session, tvaini_path, rates, hooks, messages);
  if (!r) {
    messages.ww(-1, fmt::format("{}: {}", tvaini_path, r.error().message));
    return false;
  }
  if (*r) app.load_vat_rates(std::move(rates));
  return *r;
}

}  // namespace ui
