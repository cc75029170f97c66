/*
 * Builds, places and removes a row of memo boxes under a form's grid. A fill call stores the form
 * in hform and adds a box for each entry that edbx_boxes gives; setlayout then takes the row's
 * height from the grid or the visible help box and places the boxes below it. cl_ex deletes the
 * boxes and gives the height back. hform links these steps: while it is null no box is made,
 * placed or deleted.
 */
#include "ui/grid/layout/edbx.h"

#include <algorithm>

#include "ui/base/controls/edb.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/grid/layout/edbx_fields.h"

namespace grid {

namespace {

// A missing control gives a default rectangle and place skips null, so setlayout can describe and
// place a form that lacks some of the named controls.
ui::Rect rect_of(const QWidget* w) {
  if (w == nullptr) return {};
  const QRect g = w->geometry();
  return {g.left(), g.top(), g.width(), g.height()};
}

void place(QWidget* w, const ui::Rect& r) {
  if (w != nullptr) w->setGeometry(r.left, r.top, r.width, r.height);
}

}  // namespace

Edbx::Edbx(std::optional<bool> relvo_, std::optional<int> height, std::optional<int> anchor,
           std::optional<bool> filtericon, std::optional<bool> nexticon) {
  if (relvo_) relvo = *relvo_;
  if (height) exh = *height;
  cedb_anchor = anchor;
  cedb_filtericon = filtericon;
  cedb_nexticon = nexticon;
}

// Forgets the boxes without deleting them: they stay children of the form, so cl_ex has to run
// first if they should go. relvo, exh, ali and the cedb_ options keep their values.
void Edbx::reset() {
  cw = 40;
  loop_list.clear();
  w_list.clear();
  ex.clear();
  wx.clear();
  exhp = 0;
  hform = nullptr;
}

QWidget* Edbx::find(const char* name) const {
  return hform ? hform->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

bool Edbx::help_shown() const {
  return hform && hform->property("help_visible").isValid() &&
         hform->property("help_visible").toBool();
}

ui::Cedb* Edbx::add2ex(const std::string& caption, const std::string& cs) {
  if (!hform) return nullptr;
  auto* box = new ui::Cedb(hform);
  box->setObjectName(QString("cedb%1").arg(ex.size() + 1));
  box->tb1->setText(ui::to_q(caption));
  box->set_cs(cs);
  if (cedb_anchor) ui::Frm::set_anchor(box, *cedb_anchor);
  if (cedb_filtericon) box->set_filtericon(*cedb_filtericon);
  if (cedb_nexticon) box->set_nexticon(*cedb_nexticon);
  box->edb1->setReadOnly(edbx_readonly(caption));
  box->refresh();
  box->show();
  ex.push_back(box);
  return box;
}

int Edbx::cl_ex() {
  if (!hform) return 0;
  int tallest = 0;
  int removed = 0;
  // The boxes are looked up on the form and not in ex, so those a reset has forgotten go too.
  // findChildren returns its own list, which deleting a child does not change.
  for (ui::Cedb* c : hform->findChildren<ui::Cedb*>(Qt::FindDirectChildrenOnly)) {
    tallest = std::max(tallest, c->height());
    ++removed;
    delete c;
  }
  ex.clear();
  if (removed > 0) {
    anchors("save");
    anchors("clear");
    QWidget* giver = help_shown() ? find("edb1") : find("grd1");
    // The boxes stand side by side, so the height goes back once and not per box: two boxes of 50
    // return 50.
    if (giver) giver->resize(giver->width(), giver->height() + tallest);
    anchors("load");
  }
  return removed;
}

void Edbx::fill(QWidget& form, const std::vector<QueryField>& fields,
                const std::string& result_alias) {
  if (exhp <= 0 && exh <= 0) return;
  hform = &form;
  if (relvo) ali = result_alias;
  // The new boxes are added behind those already in ex; nothing is cleared here.
  for (const EdbxBox& b : edbx_boxes(fields, ali, loop_list, cw)) add2ex(b.caption, b.cs);
}

rt::Status Edbx::fill(QWidget& form, rt::Session& session, const std::string& flds_path,
                      lib::Messages& messages) {
  if (exhp <= 0 && exh <= 0) return {};
  hform = &form;
  auto fields = edbx_query_fields(session, edbx_query_code(session), flds_path);
  if (!fields) {
    messages.ww(-1, fields.error().message);
    return fields.error();
  }
  fill(form, *fields, relvo ? edbx_result_alias(session) : ali);
  return {};
}

void Edbx::dwidth(int width) { wx = edbx_widths(width, w_list, static_cast<int>(ex.size())); }

void Edbx::anchors(std::string_view action) {
  QWidget* target = hform;
  auto* form = dynamic_cast<ui::Frm*>(target);
  if (form == nullptr && target) form = dynamic_cast<ui::Frm*>(target->parentWidget());
  if (form) form->anchors(action);
}

void Edbx::setlayout() {
  // A box deleted elsewhere leaves a null QPointer. These must go first, because ex.size() decides
  // into how many parts the width is divided and which rectangle each box gets.
  ex.erase(std::remove_if(ex.begin(), ex.end(), [](const auto& p) { return p.isNull(); }),
           ex.end());
  if (ex.empty() || !hform) return;
  hform->setUpdatesEnabled(false);
  QWidget* grid = find("grd1");
  QWidget* help = find("edb1");
  QWidget* sep = find("shpsep");
  QWidget* tb1 = find("tb1");
  QWidget* nrg = find("cmdnrg");
  const int height = edbx_height(exh, exhp, grid ? grid->height() : 0, relvo,
                                 tb1 && tb1->isVisible(), tb1 ? tb1->height() : 0);
  anchors("save");
  anchors("clear");
  EdbxLayout l;
  l.grid = rect_of(grid);
  l.help = rect_of(help);
  l.has_help = hform->property("help_visible").isValid() && help != nullptr;
  l.help_visible = help_shown();
  l.shpsep = rect_of(sep);
  l.cmdnrg_top = nrg ? nrg->y() : 0;
  // relvo counts here only when the button exists, which is what lets the move below use nrg
  // without a test.
  l.relvo = relvo && nrg != nullptr;
  // This fills wx, which edbx_setlayout reads next. A grid 600 wide with w_list "50" and two boxes
  // gives each of them 300.
  dwidth(grid ? grid->width() : 0);
  edbx_setlayout(l, height, wx, static_cast<int>(ex.size()));
  place(grid, l.grid);
  if (l.has_help) place(help, l.help);
  if (l.has_help && !l.help_visible) place(sep, l.shpsep);
  if (l.relvo) nrg->move(nrg->x(), l.cmdnrg_top);
  for (size_t i = 0; i < ex.size(); ++i) place(ex[i], l.boxes[i]);
  anchors("load");
  hform->setUpdatesEnabled(true);
}

}  // namespace grid
