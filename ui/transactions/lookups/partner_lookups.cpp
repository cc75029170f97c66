/*
 * Runs the four partner lists over one form, where the list kind decides the name, alias, title
 * and columns. `preview_key` catches the insert and change keys before the grid form and sends
 * them to `insert_partner` or `modify_partner`, which open a card through the services. Afterwards
 * the list is refreshed, and after an insert it is also moved to the partner named in the shared
 * document state. The form only reads that state, so the card services must have put the new name
 * there before they return.
 */
#include "ui/transactions/lookups/partner_lookups.h"

#include <QKeyEvent>

#include "runtime/value/ascii.h"
#include "transactions/lookups/comtranz_host_tables.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {
namespace {

const char* name_of(PartnerList l) {
  switch (l) {
    case PartnerList::clients:
      return "frmgkclx";
    case PartnerList::dealers:
      return "frmgkclxD";
    case PartnerList::dealer_suppliers:
      return "frmgkdfu";
    case PartnerList::suppliers:
      return "frmgkfux";
  }
  return "";
}

const char* alias_of(PartnerList l) {
  switch (l) {
    case PartnerList::clients:
      return "cli";
    case PartnerList::dealers:
      return "dcli";
    case PartnerList::dealer_suppliers:
      return "dfur";
    case PartnerList::suppliers:
      return "fur";
  }
  return "";
}

std::string title_of(PartnerList l) {
  switch (l) {
    case PartnerList::clients:
    case PartnerList::dealers:
      return std::string(trans::kFrmgkclxTitle);
    case PartnerList::dealer_suppliers:
      return std::string(trans::kDfurTitle);
    case PartnerList::suppliers:
      return std::string(trans::kFrmgkfuxTitle);
  }
  return {};
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

PartnerLookup::PartnerLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                             PartnerList list, ComtranzServices& services,
                             const trans::State& state, QWidget* parent)
    : FrmgK(std::move(env), session, hosts, name_of(list), parent),
      list_(list),
      services_(services),
      state_(state),
      title_(title_of(list)) {
  grsource = alias_of(list);
  keres_ = 2;
  upperk = true;
  tba().setText(QString::fromStdString(title_));
  fillarray("", "denu", "Denumire", 220);
  fillarray("", "codf", "Cod fiscal", 90);
  fillarray("", "loca", "Localitate", 110);
  fillarray("", "codi", "Cod", 50);
  // The suppliers list has no dealer column. In the others it is writable, with `dealbv` as its
  // check.
  if (list != PartnerList::suppliers) fillarray("", "deal", "Dealer", 45, true, "dealbv");
}

// Gives 0 when the table is not open, the list is at its end or `codi` is not a number, so callers
// need no separate check.
rt::Decimal PartnerLookup::current_code() {
  rt::WorkArea* a = session().area(grsource);
  if (!a || a->eof()) return 0;
  auto v = a->value("codi");
  return v && v->is_number() ? v->number() : rt::Decimal(0);
}

// Moves to the name, trimmed and in capitals: "Gama  " is sought as "GAMA". If the table is not
// open, nothing is sought or refreshed.
void PartnerLookup::seek_name(const std::string& name) {
  rt::WorkArea* a = session().area(grsource);
  if (!a) return;
  rt::Settings& s = session().settings();
  const bool near = s.near;
  // With `near` on, a name that is not found leaves the cursor on the next one in order instead of
  // at the end. The setting belongs to the whole session, so the old value is put back right after
  // the seek.
  s.near = true;
  (void)a->seek(rt::Value::character(rt::ascii_upper(rtrim(name))));
  s.near = near;
  (void)dorefresh();
}

void PartnerLookup::insert_partner() {
  // Suppliers are refreshed before the seek, so that a row just added can be found; `seek_name`
  // then refreshes again to show the new position.
  if (list_ == PartnerList::suppliers) {
    (void)services_.furuj("fur", false, this);
    (void)dorefresh();
    seek_name(state_.doc.furn);
    return;
  }
  (void)services_.cliuj(grsource, false, this);
  seek_name(state_.doc.bene);
}

void PartnerLookup::modify_partner() {
  // This list only adds cards, so the change keys do nothing here.
  if (list_ == PartnerList::dealer_suppliers) return;
  const rt::Decimal code = current_code();
  if (list_ == PartnerList::suppliers) {
    // Only with `issqs` set are the supplier's views queried again; otherwise the card opens on
    // the rows at hand. A failed query warns and stops before the card, so that old data is not
    // edited.
    if (issqs) {
      if (auto st = services_.requery_supplier(code); !st) {
        if (messages()) messages()->warn(st.error().message);
        return;
      }
    }
    (void)services_.furuj("fur", true, this);
  } else {
    // The client is read again in either mode, and a failure likewise keeps the card closed.
    if (auto st = services_.reread_client(code); !st) {
      if (messages()) messages()->warn(st.error().message);
      return;
    }
    (void)services_.cliuj(grsource, true, this);
  }
  (void)dorefresh();
}

bool PartnerLookup::preview_key(QKeyEvent& e) {
  // Only these three modifiers count. Qt marks the numeric pad's Enter with a keypad modifier,
  // which would otherwise make Shift+Enter there fail the comparison.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = e.key();
  if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
    insert_partner();
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if ((enter && mods == Qt::ShiftModifier) ||
      (key == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
    modify_partner();
    return true;
  }
  // Plain Enter and all other combinations stay with the base form.
  return FrmgK::preview_key(e);
}

}  // namespace ui
