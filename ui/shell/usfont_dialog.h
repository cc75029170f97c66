// The font string of a user (`usfont`: "family,size,style", style N, B, I or BI) asked in the
// platform's font dialog. The dialog opens on the font of the string given (Arial, 9, normal
// for an empty one); a cancelled dialog gives an empty string, which the windows then show in
// Bitstream Vera Sans 9.
//
// Object name of the dialog for tests: "usfont_dialog".
#pragma once

#include <QFont>
#include <string>
#include <string_view>

class QWidget;

namespace ui {

// The font string of `f`.
std::string usfont_text(const QFont& f);

// Opens the font dialog modally on `current`; empty when it is cancelled.
std::string ask_usfont(QWidget* parent, std::string_view current = {});

}  // namespace ui
