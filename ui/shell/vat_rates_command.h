// tvaini('edit') of the windowed program: shell::tvaini_edit with the list VatRatesWindow as its
// edit step, the operation password asked through `password`, and the session's VAT variables
// (shell::App::load_vat_rates) taking the edited rates. The list's layout is kept in
// `layout` between uses. A table that cannot be read or written is told on the status line
// naming it; nothing of the session changes then.
#pragma once

#include <QByteArray>
#include <functional>
#include <string>
#include <string_view>

#include "shell/session/app.h"
#include "shell/settings/vat_rates_edit.h"

class QWidget;

namespace ui {

// True when the rates were shown (and written); false when refused or failed.
bool tvaini_edit_command(shell::App& app, rt::Session& session, lib::Messages& messages,
                         const std::string& tvaini_path,
                         std::function<bool(std::string_view operation)> password,
                         QByteArray& layout, QWidget* parent = nullptr);

}  // namespace ui
