#include "ui/transactions/lookups/picker_screen.h"

#include <QTimer>

#include "ui/grid/windows/browse_window.h"

namespace ui {

bool WindowPickerScreen::browse(std::string_view title, std::string_view) {
  grid::Wbr1 w(env_now ? env_now() : env_, session_, hosts_);
  if (!query_folder.empty()) w.query().set_folder(query_folder);
  w.p.title = std::string(title);
  if (!w.init()) return false;
  w.close_on_enter = true;
  // The browse opens on the row the pick positioned, not on the first.
  rt::WorkArea* area = session_.current();
  const int32_t at = area && !area->eof() ? area->recno() : 0;
  QTimer::singleShot(0, &w, [&w, at] {
    w.rn = at;
    w.poz("go");
  });
  return w.show_modal();
}

}  // namespace ui
