// The text-search dialog of the grid windows ("Cautare text "): it edits a search controller
// (ui::Ctrlg): the text to look for, offered with the texts entered earlier (most recent
// first), and its three switches. Whichever button closes it (Esc presses Renunta), the text
// and the switches go back into the controller, so a later Ctrl+G uses them; the result is
// 1 for Ok and 2 for Renunta, and only Ok asks the opener to search. A double click in the
// text deletes the word under the pointer, as one Backspace.
//
// Object names: "ctrlg", "Tblb1", "TbExpr", "ChkIgnoreCase", "ChkWrapAround", "ChkWholeWord",
// "ok", "renunta".
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ui/base/work_areas/ctrlg.h"

namespace ui {

// The texts entered earlier, most recent first; at most kSearchHistory are kept.
inline constexpr size_t kSearchHistory = 20;

int ctrlg_dialog(Ctrlg& host, std::vector<std::string>& history, QWidget* parent = nullptr);

}  // namespace ui
