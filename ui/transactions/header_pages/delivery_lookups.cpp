/*
 * Builds an editable lookup grid over one of two one-column tables, and the box that opens it and
 * takes its value. Both sides meet in the table's work area: kbri() puts the record pointer on the
 * box's text before opening, the user moves it in the grid, and kbre() reads the value it stands
 * on. In a buffered area typed values wait for commit(), which cmdclose() runs before the base
 * form closes.
 */
#include "ui/transactions/header_pages/delivery_lookups.h"

#include <QHeaderView>

#include "lib/values/text_helpers.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/codepage.h"
#include "transactions/header/currency_header.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {
namespace {

constexpr const char* kInsTip = "INS: adaugare rand";

}  // namespace

// The base takes env by move, so can_edit() must read the base's env() and not the parameter. The
// column's write permission is fixed here, while add_row() and deletif() ask can_edit() again each
// time.
DeliveryLookup::DeliveryLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                               DeliveryList list, QWidget* parent)
    : grid::FrmgK(std::move(env), session, hosts,
                  list == DeliveryList::conditions ? "frmgkclivr" : "frmgkcert", parent),
      list_(list),
      title_(list == DeliveryList::conditions ? "Conditii de livrare" : "CERTIFICATE"),
      table_(list == DeliveryList::conditions ? "clivr" : "certx"),
      column_(list == DeliveryList::conditions ? "clivr" : "cert") {
  grsource = table_;
  upperk = true;
  nomousedelete = true;  // deletion marks go through deletif
  tba().setText(QString::fromStdString(title_));
  fillarray(table_, column_, column_, list == DeliveryList::conditions ? 220 : 130, can_edit(),
            ".");
  set_tooltips();
}

// A user without a level gets no right to edit.
bool DeliveryLookup::can_edit() const {
  const auto& level = env().user_level;
  return level && (*level == 1 || *level == 2);
}

void DeliveryLookup::set_tooltips() { grd1().setToolTip(can_edit() ? kInsTip : ""); }

bool DeliveryLookup::t_valid(grid::HostCall& call) {
  // The value is replaced inside the call, so "form a" goes on as "FORM A". Null and non-text
  // values pass unchanged, and no value is refused.
  if (!call.value.is_null() && call.value.is_text())
    call.value = rt::Value::character(rt::cp::upper(call.value.text(), env().code_page));
  return true;
}

bool DeliveryLookup::deletif(int /*row*/) { return can_edit(); }

void DeliveryLookup::on_ins() { add_row(); }

void DeliveryLookup::add_row() {
  if (!can_edit()) return;
  rt::WorkArea* area = session().area(table_);
  if (area == nullptr) return;
  if (auto s = area->append_blank(); !s) {
    if (messages()) messages()->ww(-1, s.error().message);
    return;
  }
  // The empty row is written at once: an appended row still in the buffer is not among the
  // rows the table's order shows, and the user could not reach it to type its value.
  if (area->buffering() != rt::Buffering::None) {
    auto done = area->tableupdate(0);
    // An error and a plain false both count as failure; the blank row is then reverted so that it
    // does not linger in the buffer.
    if (!done || !*done) {
      if (messages())
        messages()->ww(-1, done ? "Randul nu a putut fi adaugat." : done.error().message);
      (void)area->tablerevert(false);
      return;
    }
  }
  if (grid::GridModel* m = model()) {
    m->reload();
    grd1().sync_to_pointer();
  }
  grd1().setFocus();
}

bool DeliveryLookup::commit() {
  rt::WorkArea* area = session().area(table_);
  if (area == nullptr) return true;
  auto done = area->tableupdate(1);
  // A refusal returns before the requery and reload below, which leaves the buffered rows as
  // typed.
  if (!done || !*done) {
    if (messages()) {
      messages()->warn(done ? "Modificarile nu au putut fi salvate." : done.error().message);
    }
    return false;
  }
  // The cast gives null for a table without a remote cursor, which then only has its grid
  // reloaded. The requery comes first so that the model loads the fresh rows.
  if (auto* remote = dynamic_cast<rt::remote::RemoteCursor*>(area->commit_target())) {
    (void)remote->requery();
  }
  if (grid::GridModel* m = model()) {
    m->reload();
    grd1().sync_to_pointer();
  }
  return true;
}

bool DeliveryLookup::cmdclose() {
  // The result is dropped: after a refused commit the user sees the message and the form closes
  // all the same. A form that is not visible commits nothing.
  if (isVisible()) (void)commit();
  return grid::FrmgK::cmdclose();
}

std::string DeliveryLookup::current_value() {
  rt::WorkArea* area = session().area(table_);
  if (area == nullptr || area->eof()) return {};
  auto v = area->value(column_);
  if (!v || v->is_null() || !v->is_text()) return {};
  return lib::trimmed(v->text());
}

DeliveryBox::DeliveryBox(QWidget* parent) : grid::Tbk(parent) {}

void DeliveryBox::afterinit(DeliveryLookup& lookup) {
  // Only the pointer is kept, so the lookup must outlive its use by the box.
  lookup_ = &lookup;
  set_lookup(&lookup);
  kform = lookup.name();
  iskbri = true;
  iskbre = true;
}

void DeliveryBox::kbri() {
  if (lookup_ == nullptr) return;
  (void)lookup_->session().select(lookup_->table());
  (void)trans::position_on_text(lookup_->session(), lookup_->table(),
                                rt::cp::from_utf8(text().toStdString(), lookup_->env().code_page));
}

void DeliveryBox::kbre() {
  if (lookup_ == nullptr) return;
  const std::string chosen = lookup_->current_value();
  // The box keeps the field's width: a shorter value would cut what is typed next.
  std::string shown = chosen;
  // With width 30, "FOB" is set with 27 spaces after it, while `picked` receives the bare "FOB".
  if (shown.size() < width) shown.resize(width, ' ');
  set_value(rt::Value::character(shown));
  if (picked) picked(chosen);
}

}  // namespace ui
