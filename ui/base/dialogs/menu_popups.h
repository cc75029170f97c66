// The menu popups still open when a menu command starts are closed, as the menu leaves them
// once its command has run.
#pragma once

namespace ui {

void hide_menu_popups();

}  // namespace ui
