/*
 * Prepares the lookup form before a right click opens it, and blanks the box on a double click.
 * The event handlers accept the event and pass on to dc_right_click() and dc_dblclick().
 * filter_lookup() hands mode and text to the lookup form, then sets or clears the quick filter of
 * one column.
 */
#include "ui/grid/lookups/tbk_dc.h"

#include <QContextMenuEvent>

#include "runtime/value/ascii.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {

namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

TbkDc::TbkDc(QWidget* parent) : Tbk(parent) {}

void TbkDc::filter_lookup() {
  // The text shown is the value unless the user typed another since.
  const std::string typed = trim(text().toStdString());
  // A numeric 0 may be shown as "0"; turning it into empty text first keeps that "0" from being
  // read below as something to search for.
  if (value().empty() && (typed.empty() || typed == trim(ui::display_text(value(), settings()))))
    set_value(rt::Value::character(""));
  FrmgK* lk = lookup();
  if (lk == nullptr) return;
  // A mode out of range, such as 7, counts as 0; this also keeps the index into kOps within its
  // four entries.
  const int m = mode >= 0 && mode <= 3 ? mode : 0;
  lk->hobjmode = m;
  lk->hobjvalue = trim(text().toStdString());
  std::string field = fld;
  if (field.empty()) {
    const std::string& cs = control_source();
    const auto dot = cs.find('.');
    // "m.denu" gives "denu"; a control source without a point is taken whole.
    field = dot == std::string::npos ? cs : cs.substr(dot + 1);
  }
  if (field.empty()) return;
  if (lk->columns().empty()) lk->grdrepair();
  for (int i = 0; i < static_cast<int>(lk->columns().size()); ++i) {
    if (!rt::ascii_iequal(lk->fieldname(i), field)) continue;
    if (m == 0) {
      lk->flt_reset(i);
    } else {
      static constexpr const char* kOps[] = {"", "%%", "_%", "%_"};
      (void)lk->flt_set(i, kOps[m], rt::Value::character(lk->hobjvalue));
    }
    // Only the first column of that field is touched; filters on other columns stay.
    break;
  }
}

void TbkDc::dc_right_click() {
  filter_lookup();
  right_click();
}

void TbkDc::dc_dblclick() {
  if (isReadOnly()) return;
  const rt::Value& v = value();
  // A null is blanked to empty text instead of the blank of a type.
  set_value(v.is_null() ? rt::Value::character("") : rt::blank_like(v));
  if (ui::Frm* f = ui::form_of(this)) f->set_ich(true);
}

void TbkDc::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  dc_right_click();
}

void TbkDc::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  dc_dblclick();
}

}  // namespace grid
