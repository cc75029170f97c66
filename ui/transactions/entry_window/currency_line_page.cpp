/*
 * Shows the currency price chain one lines page: the frame and page number pick the boxes, the
 * session's work areas tell which extra fields exist. The field objects made by add_fields call
 * back into has_column and the user hook, so the page must stay at its address while they live.
 * Focus and mode changes go by a box's source name and skip a box the page lacks.
 */
#include "ui/transactions/entry_window/currency_line_page.h"

#include <QColor>
#include <QPalette>
#include <filesystem>

#include "runtime/value/ascii.h"
#include "ui/transactions/entry_window/line_page.h"

namespace ui_tr {

std::string_view focus_source(flows::PageField field) {
  switch (field) {
    case flows::PageField::Quantity:
      return "cant";
    case flows::PageField::CurrencyPrice:
      return "tran.pret";
    case flows::PageField::P1000:
      return "pgtrd.rx.p1000";
  }
  // Reached for a value outside the cases; the cursor then goes to the quantity box.
  return "cant";
}

CurrencyLinePage::CurrencyLinePage(Pgtrand& frame, int page, std::string kind, rt::Session& session)
    : frame_(frame), page_(page), kind_(std::move(kind)), session_(session) {}

bool CurrencyLinePage::has_column(std::string_view table, std::string_view column) const {
  // The table stands under its own alias, or (the kind's lines) under the line alias.
  for (const std::string& alias : {std::string(table), std::string("tran")}) {
    rt::WorkArea* a = session_.area(alias);
    if (a == nullptr) continue;
    // The file behind the alias decides, not the alias: with "tran" open over tran.dbf, a question
    // about "ftran" finds no column.
    if (rt::ascii_lower(std::filesystem::path(a->dbf()).stem().string()) != rt::ascii_lower(table))
      continue;
    return a->field_index(column).has_value();
  }
  return false;
}

flows::DbFields& CurrencyLinePage::add_fields(std::string_view name, std::string_view kind) {
  Object o;
  o.fields =
      std::make_unique<shell::DbFields>(std::string(name), "frmgtr" + std::string(kind),
                                        [this](std::string_view table, std::string_view column) {
                                          return has_column(table, column);
                                        });
  // The user is asked for at call time, so a hook set after add_fields still counts.
  o.page = std::make_unique<flows::PageFields>(
      *o.fields, session_, [this] { return user ? user() : std::string(); },
      [] { return rt::Date::today(); });
  // Both parts live on the heap, so the returned reference survives the move and later growth of
  // the vector.
  objects_.push_back(std::move(o));
  return *objects_.back().page;
}

std::vector<flows::DbFields*> CurrencyLinePage::fields() {
  std::vector<flows::DbFields*> out;
  for (Object& o : objects_) out.push_back(o.page.get());
  return out;
}

rt::Decimal CurrencyLinePage::margin_box() const {
  ui::Tb* b = frame_.box(page_, "adaos");
  if (b == nullptr) return {};
  const rt::Value& v = b->value();
  // A null or non-numeric box counts as 0.
  return v.is_number() && !v.is_null() ? v.number() : rt::Decimal();
}

void CurrencyLinePage::refresh() { frame_.refresh_boxes(); }

void CurrencyLinePage::focus(flows::PageField field) {
  if (ui::Tb* b = frame_.box(page_, focus_source(field))) b->setFocus();
}

void CurrencyLinePage::show_pmode(const flows::PmodeView& view) {
  const struct {
    const char *box, *check;
    bool tabstop;
    uint32_t color;
  } fields[] = {{"pgtrd.rx.p1000", "pgtrd.rx.p1", view.p1000_tabstop, view.p1000_color},
                {"tran.pret", "pgtrd.rx.p2", view.unit_tabstop, view.unit_color}};
  for (const auto& f : fields) {
    if (ui::Tb* b = frame_.box(page_, f.box)) {
      // ClickFocus takes the box out of the Tab order but leaves it reachable by mouse.
      b->setFocusPolicy(f.tabstop ? Qt::StrongFocus : Qt::ClickFocus);
      QPalette pal = b->palette();
      // Red is the low byte: 255 gives (255, 0, 0) and 16711680 gives (0, 0, 255).
      pal.setColor(QPalette::Text,
                   QColor(static_cast<int>(f.color & 0xff), static_cast<int>((f.color >> 8) & 0xff),
                          static_cast<int>((f.color >> 16) & 0xff)));
      b->setPalette(pal);
    }
    if (ui::Chk* c = frame_.check(page_, f.check)) {
      c->setEnabled(view.boxes_enabled);
      c->refresh();
    }
  }
}

}  // namespace ui_tr
