/*
 * Collects the choices for the stock cards per article name and opens either the card browse or
 * the report listing. An event filter on the five text boxes turns focus changes, right clicks and
 * key presses into date checks, pop-up lists or the browse. The values live in the referenced
 * cards object, and refresh() copies them back into the boxes after a choice. Browse and listing
 * both read the cursor that ready_rows() writes, so it must succeed before either opens.
 */
#include "ui/stockreports/balance_windows/name_cards_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/stockreports/balance_windows/name_card_browse.h"
#include "ui/stockreports/balance_windows/pick_list.h"
#include "ui/stockreports/balance_windows/report_boxes.h"
#include "ui/stockreports/balance_windows/report_listing.h"

namespace stockui {

namespace tx = stock::name_cards_text;

namespace {

// The longest search text of the card browse.
constexpr size_t kSearchLength = 35;

QLineEdit* make_box(QWidget* parent, const char* name, int width) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMinimumWidth(width);
  return b;
}

QCheckBox* make_tot(QWidget* parent, const char* name) {
  auto* c = new QCheckBox("tot", parent);
  c->setObjectName(name);
  return c;
}

// Each entry as its name, " [", its code in `width` positions and "]".
std::vector<QString> entries_of(const std::vector<std::pair<int64_t, std::string>>& list, int width,
                                std::vector<std::string>& names) {
  // names is filled in step with the result, so one index serves both. Code 7 in width 5 gives "[
  // 7]"; a code longer than the width is not cut.
  std::vector<QString> out;
  for (const auto& [code, name] : list) {
    names.push_back(name);
    out.push_back(ui::to_q(name) + " [" + QString::number(code).rightJustified(width, ' ') + "]");
  }
  return out;
}

}  // namespace

NameCardsWindow::NameCardsWindow(stock::NameCards& cards, NameCardsWindowDeps deps, QWidget* parent)
    : QDialog(parent), c_(cards), deps_(std::move(deps)) {
  setObjectName("dtlpgrde");
  setWindowTitle(ui::to_q(tx::kTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  de_.program = "tarvelw";
  de_.top_window = "wdtlpgrde";
  auto* column = new QVBoxLayout(this);
  auto* title = new QLineEdit(title_line(tx::kTitle), this);
  title->setObjectName("txtTitlu");
  title->setReadOnly(true);
  title->setFocusPolicy(Qt::NoFocus);
  column->addWidget(title);
  auto row_of = [&](const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    column->addLayout(row);
    return row;
  };
  // All boxes are created before they are laid out. Qt's default tab order follows creation, so
  // Tab visits the five text boxes before the three check boxes.
  lopa_ = make_box(this, "txtLopa", 220);
  dat1_ = make_box(this, "txtDat1", 90);
  dat2_ = make_box(this, "txtDat2", 90);
  grupa_ = make_box(this, "txtGrupa", 220);
  dema_ = make_box(this, "txtDema", 260);
  totl_ = make_tot(this, "chkTotl");
  totg_ = make_tot(this, "chkTotg");
  totd_ = make_tot(this, "chkTotd");
  auto* place = row_of("Gestiune:");
  place->addWidget(lopa_);
  place->addWidget(totl_);
  auto* period = row_of("Perioada:");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  auto* group = row_of("Grupa:");
  group->addWidget(grupa_);
  group->addWidget(totg_);
  auto* name = row_of("Produs:");
  name->addWidget(dema_);
  name->addWidget(totd_);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"OK", "Renunta"};
  const char* names[] = {"pbOk", "pbRenunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(names[i]);
    b->setAutoDefault(false);
    if (i == 0) b->setDefault(true);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { pbv(i + 1); });
  }
  column->addLayout(buttons);
  for (QLineEdit* box : {dat1_, dat2_, lopa_, grupa_, dema_}) box->installEventFilter(this);
  connect(totl_, &QCheckBox::toggled, this, [this](bool on) { c_.set_totl(on); });
  connect(totg_, &QCheckBox::toggled, this, [this](bool on) { c_.set_totg(on); });
  connect(totd_, &QCheckBox::toggled, this, [this](bool on) { c_.totd = on; });
  // Runs after the connections, so a check box that changes state here calls its handler, with the
  // value the cards already hold.
  refresh();
}

void NameCardsWindow::refresh() {
  lopa_->setText(ui::to_q(c_.lopa));
  dat1_->setText(ui::to_q(ui::box_date_text(c_.dat1)));
  dat2_->setText(ui::to_q(ui::box_date_text(c_.dat2)));
  grupa_->setText(ui::to_q(c_.grupa));
  dema_->setText(ui::to_q(c_.dema));
  totl_->setChecked(c_.totl);
  totg_->setChecked(c_.totg);
  totd_->setChecked(c_.totd);
}

// Stores each date as soon as it parses, without moving it to a month's bound. If the second box
// fails, the first date is already stored.
bool NameCardsWindow::take_dates() {
  for (QLineEdit* box : {dat1_, dat2_}) {
    const auto d = ui::box_date_of(ui::from_q(box->text()));
    if (!d) {
      if (deps_.messages) deps_.messages->ww(3, "Data nu este corecta: " + ui::from_q(box->text()));
      box->setFocus();
      return false;
    }
    (box == dat1_ ? c_.dat1 : c_.dat2) = *d;
  }
  return true;
}

// Handles the name box itself, through the bindings in de_, and passes the other four to
// report_box_event(). Returning true consumes the event; whatever falls through still reaches the
// box.
bool NameCardsWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, e);
  if (box == dema_) {
    // The browse shows its search text in the box; the box losing the focus to it, or taking
    // it back, is no entry of the user's.
    if (in_browse_) return QDialog::eventFilter(watched, e);
    switch (e->type()) {
      case QEvent::FocusIn:
        de_.fields["dema"] = rt::Value::character(ui::from_q(dema_->text()));
        (void)data::kfwh(de_, "de");
        break;
      case QEvent::FocusOut:
        de_.fields["dema"] = rt::Value::character(ui::from_q(dema_->text()));
        // Stored before kfv() because card_browse(), which it may call, starts from c_.dema and
        // not from the box.
        c_.dema = ui::from_q(dema_->text());
        (void)data::kfv(de_, "de", [this](const data::PickerCall&) { return card_browse(); });
        break;
      case QEvent::ContextMenu:
        if (!de_.keys.count("RIGHTMOUSE")) break;
        (void)card_browse();
        // Consumed, so that the line edit does not open its own context menu as well.
        return true;
      case QEvent::KeyPress:
        if (!ctrl_enter(e) || !de_.keys.count("CTRL+ENTER")) break;
        c_.dema = ui::from_q(dema_->text());
        (void)card_browse();
        return true;
      default:
        break;
    }
    return QDialog::eventFilter(watched, e);
  }
  // Place and group bring their pop-up list, the date boxes the date check. The lambdas hold the
  // local box by reference, so b must not outlive this call. One on_entry_ serves all four boxes,
  // as only one has the focus at a time.
  const ReportBox b{box, box == lopa_ || box == grupa_,
                    [&] { box == lopa_ ? pick_place() : pick_group(); },
                    [&] { (void)take_dates(); }};
  return report_box_event(b, e, on_entry_) || QDialog::eventFilter(watched, e);
}

void NameCardsWindow::pick_place() {
  std::vector<std::string> names;
  const std::vector<QString> entries = entries_of(c_.places(), 5, names);
  const int start = position_of(names, lib::trimmed(ui::from_q(lopa_->text())));
  // The index chosen in entries is used on places() too, so both must keep the same order.
  if (auto i = pick_list(this, "lpksoabl", "Gestiune", entries, start))
    c_.set_place(c_.places()[*i].first, c_.places()[*i].second);
  // The name now held becomes the entry value, whether or not a choice was made. Without a choice
  // c_.lopa is unchanged, and refresh() replaces the typed text with it.
  on_entry_ = c_.lopa;
  refresh();
  activateWindow();
}

// Works as pick_place() does, with codes in 3 positions and the group's own entry value.
void NameCardsWindow::pick_group() {
  std::vector<std::string> names;
  const std::vector<QString> entries = entries_of(c_.groups(), 3, names);
  const int start = position_of(names, lib::trimmed(ui::from_q(grupa_->text())));
  if (auto i = pick_list(this, "grksoabl", "Grupa", entries, start))
    c_.set_group(c_.groups()[*i].first, c_.groups()[*i].second);
  on_entry_ = c_.grupa;
  refresh();
  activateWindow();
}

bool NameCardsWindow::ready_rows() {
  // While runmq is clear the rows collected earlier are used again; the cursor below is still
  // written on every call.
  if (c_.runmq && !c_.collect()) {
    if (deps_.messages && c_.error()) deps_.messages->warn(c_.error()->message);
    return false;
  }
  if (rt::Status st = c_.write_cursor(); !st) {
    if (deps_.messages) deps_.messages->warn(st.error().message);
    return false;
  }
  return true;
}

// Writes the cursor, stands it on the typed name, runs the search and takes the name of the row it
// ends on. The checks that can return early come before the selected work area is noted and
// in_browse_ is set, so they have nothing to undo.
bool NameCardsWindow::card_browse() {
  if (!deps_.session || !deps_.hosts) return false;
  if (!ready_rows()) return false;
  rt::Session& s = *deps_.session;
  rt::WorkArea* a = s.area(tx::kCursor);
  if (!a) return false;
  // The search text starts from the typed name, in the capitals of the cursor's name order.
  data::KeresArgs k;
  k.lbuf = kSearchLength;
  k.buf = rt::ascii_upper(lib::trimmed(c_.dema));
  k.wk = "FiseMagazie-vizualizare";
  k.wb = de_.top_window;
  k.user_type = deps_.user_type;
  // The search may leave another work area selected; this one is selected again at the end.
  const int was = s.selected();
  NameCardSearch search(deps_.env, s, *deps_.hosts, *dema_, *this, k.wb);
  // Must be set before keres() opens the browse, or the name box losing the focus would be handled
  // as the user's entry and could open a second browse.
  in_browse_ = true;
  // Stand on the typed name, or on the nearest name after it (the last row past them all).
  data::SearchState start = data::start_search(k.lbuf, k.buf, k.pbuf);
  data::table_seek(s, tx::kCursor, search, {}, k.wb, k.wk)(start.pbuf + start.buf);
  if (a->eof()) (void)a->go_bottom();
  // Right click and Ctrl+Enter of the name box are not the browse's.
  data::KeyBindings keys = de_.keys;
  // keys is a copy, so the name box keeps both bindings for the next time.
  keys.erase("RIGHTMOUSE");
  keys.erase("CTRL+ENTER");
  data::keres(s, search, k, search.state, keys);
  in_browse_ = false;
  // If the browse was not shown or the pointer is past the end, c_.dema keeps the typed name.
  if (search.shown() && !a->eof()) {
    if (auto v = a->value("dema")) c_.dema = lib::trimmed(v->text());
  }
  (void)s.select(was);
  // The name taken is the field's entry value again.
  de_.fields["dema"] = rt::Value::character(c_.dema);
  (void)data::kfwh(de_, "de");
  // Replaces the search text left in the box with the name held. After typing CUIEX the browse
  // stands on DIBLU, and DIBLU is what the box shows.
  refresh();
  activateWindow();
  return search.shown();
}

void NameCardsWindow::pbv(int button) {
  if (button == 2) {
    // Not reject(), which is overridden to call pbv(2) and would recurse.
    done(QDialog::Rejected);
    return;
  }
  if (!take_dates()) return;
  // Enter can press OK while the name box keeps the focus. No FocusOut has then stored its text,
  // so it is read here.
  c_.dema = ui::from_q(dema_->text());
  if (!ready_rows() || !deps_.messages) return;
  show_report_listing(deps_.rpath, deps_.report, *deps_.messages, tx::kLayout, "FOR lista",
                      tx::kCursor, this);
}

}  // namespace stockui
