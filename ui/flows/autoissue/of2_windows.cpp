#include "ui/flows/autoissue/of2_windows.h"

#include "ui/grid/windows/help_pane_window.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {

void Of2Windows::show(flows::Of2&) {}

bool Of2Windows::check(flows::Of2&) { return false; }

void Of2Windows::stock_list(const std::vector<flows::Of2StockRow>& rows) {
  const std::string table(kTable);
  if (session_.used(table)) (void)session_.close(table);
  const int selected = session_.selected();
  auto made = session_.create_cursor(
      table,
      "denumire C(100), cant N(10,3), pftva N(13,4), stoc N(14,3), prun N(14,4), adaos N(10,2)");
  if (!made) {
    if (env_.messages) env_.messages->ww(-1, made.error().message);
    return;
  }
  for (const flows::Of2StockRow& r : rows) {
    if (auto st = session_.insert_into(table, {{"denumire", rt::Value::character(r.denumire)},
                                               {"cant", rt::Value::numeric(r.cant)},
                                               {"pftva", rt::Value::numeric(r.pftva)},
                                               {"stoc", rt::Value::numeric(r.stoc)},
                                               {"prun", rt::Value::numeric(r.prun)},
                                               {"adaos", rt::Value::numeric(r.adaos)}});
        !st.is_ok()) {
      if (env_.messages) env_.messages->ww(-1, st.error().message);
      break;
    }
  }
  (void)(*made)->go_top();
  {
    grid::Frmgw1 win(env_, session_, hosts_, std::string(kLayout));
    win.resize(720, 400);
    win.grsource = table;
    const std::pair<const char*, const char*> columns[] = {
        {"denumire", "Denumire"}, {"cant", "Cantitate"},  {"pftva", "Pret"},
        {"stoc", "Stoc"},         {"prun", "Cost mediu"}, {"adaos", "Adaos"}};
    for (auto [field, caption] : columns)
      win.fillarray("", field, caption, field == std::string_view("denumire") ? 240 : 80);
    (void)grid::br_fgw(win, kTitle);
  }
  (void)session_.close(table);
  (void)session_.select(selected);
}

}  // namespace ui
