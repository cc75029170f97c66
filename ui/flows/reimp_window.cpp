/*
 * Binds the receipt import's work table to an editable grid. show constructs the window, calls
 * load to declare the columns and then runs it modally; readwh adds tips, colours, list editors
 * and the starting cell after the base class has done its part. Edits of tva and lopa come from a
 * ListCells editor, which reports an item number to choose_vat or choose_place, while a typed lp
 * passes through t_valid. The session's null display is changed for as long as the window object
 * lives.
 */
#include "ui/flows/reimp_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>

#include "flows/autoissue/reimp_details.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {
namespace {

// The cells of a list column: a combo of the list's items edits them, and the chosen item is
// handed to `chosen` (grid row, item); the drawing stays the column's own delegate's.
class ListCells : public QStyledItemDelegate {
 public:
  ListCells(QAbstractItemDelegate* drawn, std::vector<std::string> items, bool fixed,
            std::function<void(int row, int item)> chosen, QObject* parent)
      : QStyledItemDelegate(parent),
        drawn_(drawn),
        items_(std::move(items)),
        fixed_(fixed),
        chosen_(std::move(chosen)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Without an earlier delegate for the column, the standard drawing is used.
    if (drawn_ != nullptr) {
      drawn_->paint(painter, option, index);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* cmb = new QComboBox(parent);
    cmb->setObjectName("lst1");
    if (fixed_) cmb->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const std::string& item : items_) cmb->addItem(to_q(item));
    return cmb;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* cmb = static_cast<QComboBox*>(editor);
    const QString shown = index.data(Qt::DisplayRole).toString().trimmed();
    int at = -1;
    // The cell may show just the start of an item, so the match is by prefix: "MAGAZIN" finds the
    // item holding that name, blanks and the code. The first match wins; an empty cell or an
    // unknown text leaves the combo without a selection, index -1.
    for (int i = 0; i < cmb->count() && at < 0; ++i) {
      if (cmb->itemText(i).trimmed().startsWith(shown) && !shown.isEmpty()) at = i;
    }
    cmb->setCurrentIndex(at);
  }
  // Nothing is written to the model here. The handler receives the row and the item number, -1
  // when nothing is selected, and does the storing itself.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const auto* cmb = static_cast<QComboBox*>(editor);
    if (chosen_) chosen_(index.row(), cmb->currentIndex());
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 private:
  // Borrowed: setting a column delegate does not transfer ownership, so the earlier delegate has
  // to outlive this one.
  QAbstractItemDelegate* drawn_;
  std::vector<std::string> items_;
  bool fixed_;
  std::function<void(int, int)> chosen_;
};

}  // namespace

ReimpWindow::ReimpWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         flows::Reimp& program, std::vector<rt::Decimal> atva, std::string caption,
                         QWidget* parent)
    : Fgw1(env, session, hosts, "reimp", parent),
      session_(session),
      program_(program),
      atva_(std::move(atva)),
      null_display_(session.settings().null_display) {
  setObjectName("reimp");
  setWindowTitle(to_q(caption));
  const flows::DetailConfig c = flows::reimp();
  valid_list = grid::isin_list(c.valid_list);
  hlght_list = grid::isin_list(c.hlght_list);
  spn_list = grid::isin_list(c.spn_list);
  cfocus = "cant";
  // The old text was already saved in the initializer list; saving it after this line would make
  // the destructor put "~" back.
  session.settings().null_display = "~";
  int width = 900;
  if (QScreen* s = QGuiApplication::primaryScreen()) width = s->availableGeometry().width();
  resize(width, 420);
}

// Runs on each way out of show, also when load has returned false.
ReimpWindow::~ReimpWindow() { session_.settings().null_display = null_display_; }

bool ReimpWindow::load() {
  const std::string& traut = program_.services().traut;
  rt::WorkArea* w = session_.area(traut);
  if (w == nullptr) return false;
  family_.emplace(flows::reimp(), w->afields());
  grsource = traut;
  for (const flows::DetailColumn& c : family_->columns()) {
    fillarray("", c.field, c.caption, c.width, c.editable, c.editable ? "." : "", {});
  }
  // A failed place list is reported but does not stop the window: places_ stays empty, the lopa
  // combo has no items and choose_place returns at once.
  if (auto items = flows::own_place_items(session_); items) {
    places_ = std::move(*items);
  } else if (messages()) {
    messages()->ww(-1, items.error().message);
  }
  return true;
}

int ReimpWindow::column_of(std::string_view caption) const {
  // kolumn1 counts from 1, while Qt's columns count from 0.
  const int k = kolumn1(caption);
  return k > 0 ? k - 1 : -1;
}

void ReimpWindow::readwh() {
  Fgw1::readwh();
  // family_ is empty until load has succeeded, and looks dereferences it.
  if (!family_) return;
  for (const auto& [caption, tip] : flows::reimp_tooltips()) {
    if (const int col = column_of(caption); col >= 0) set_header_tip(col, tip);
  }
  looks();
  cursor_to_cant();
}

void ReimpWindow::cursor_to_cant() {
  grid::GridModel* m = model();
  const int cant = column_of("cant");
  if (m == nullptr || m->rowCount() == 0 || cant < 0) return;
  // Each activation comes back to the column the grid keeps as its last one.
  glastcol.activecolumn = cant + 1;
  grd1().setCurrentIndex(m->index(0, cant));
}

void ReimpWindow::looks() {
  grid::GridModel* m = model();
  rt::WorkArea* w = session_.area(program_.services().traut);
  if (m == nullptr || w == nullptr) return;
  const auto colours = flows::reimp_forecolors(*family_, w->afields());
  for (int i = 0; i < m->columns(); ++i) {
    // The colours are keyed by lower-case field name; a column without an entry keeps the colour
    // it has.
    const auto it = colours.find(rt::ascii_lower(fieldname(i)));
    if (it != colours.end()) m->set_forecolor(i, it->second);
  }
  if (const int col = column_of("tva"); col >= 0) {
    std::vector<std::string> items;
    // Item i has to stay rate i of atva_, because choose_vat uses the item number as an index into
    // that vector.
    for (const rt::Decimal& r : atva_) items.push_back(r.to_string(0));
    // The grid is the parent of the new delegate and so deletes it. The column's present delegate
    // is fetched before it is replaced, so that it can go on drawing the cells.
    grd1().setItemDelegateForColumn(
        col, new ListCells(
                 grd1().itemDelegateForColumn(col), std::move(items), false,
                 [this](int row, int item) { choose_vat(row, item); }, &grd1()));
  }
  if (const int col = column_of("lopa"); col >= 0) {
    std::vector<std::string> items;
    for (const auto& [name, code] : places_) {
      std::string n = name;
      // resize both pads and cuts, so the code starts at the same position in each item: "DEPOZIT"
      // gets 18 blanks to reach 25, then one more before the code.
      n.resize(25, ' ');
      items.push_back(n + " " + code.to_string(0));
    }
    grd1().setItemDelegateForColumn(
        col, new ListCells(
                 grd1().itemDelegateForColumn(col), std::move(items), true,
                 [this](int row, int item) { choose_place(row, item); }, &grd1()));
  }
}

void ReimpWindow::choose_place(int row, int index) {
  grid::GridModel* m = model();
  if (m == nullptr || places_.empty()) return;
  // An item number outside the list, including -1 for no selection, stands for the first place;
  // choose_vat ignores such a number instead.
  if (index < 0 || static_cast<size_t>(index) >= places_.size()) index = 0;
  // The grid's row is turned into a record number, since place_chosen addresses the work table and
  // not the grid.
  const int32_t recno = m->recno_of(row);
  if (recno <= 0) return;
  const auto& [name, code] = places_[static_cast<size_t>(index)];
  if (auto st = flows::place_chosen(session_, program_.services().traut, recno, name, code);
      !st.is_ok() && messages()) {
    messages()->ww(-1, st.error().message);
  }
  // place_chosen wrote past the model, so the grid has to read the rows again to show the new
  // values.
  m->reload();
}

// Writes through the model, unlike choose_place, so no reload is needed here. The stored value is
// the decimal from atva_, not the whole-number text of the list.
void ReimpWindow::choose_vat(int row, int index) {
  grid::GridModel* m = model();
  const int col = column_of("tva");
  if (m == nullptr || col < 0 || index < 0 || static_cast<size_t>(index) >= atva_.size()) return;
  (void)m->set_value(row, col, rt::Value::numeric(atva_[static_cast<size_t>(index)]));
}

bool ReimpWindow::t_valid(grid::HostCall& call) {
  if (rt::ascii_lower(fieldname(call.column)) != "lp") return true;
  // Null against a number counts as a change, null against null does not. The numbers are compared
  // only when both values are present, because the first test has already settled the mixed cases.
  const bool changed = call.value.is_null() != call.old_value.is_null() ||
                       (!call.value.is_null() && call.value.number() != call.old_value.number());
  if (!changed) return true;
  const std::string& traut = program_.services().traut;
  rt::WorkArea* w = session_.area(traut);
  if (w == nullptr || w->eof()) return true;
  const int32_t recno = w->recno();
  // The new lp is stored first: lp_changed is given the record number, not the value, and has to
  // find it in the row. A failure is shown, but the edit is still accepted.
  rt::Status st = w->replace({{"lp", call.value}});
  if (st.is_ok()) st = flows::lp_changed(session_, traut, recno, program_.services().lpk);
  if (!st.is_ok() && messages()) messages()->ww(-1, st.error().message);
  // The repaint waits until this handler has returned to the event loop; with the window as
  // context, it is dropped if the window is destroyed before then.
  QTimer::singleShot(0, this, [this] { grd1().viewport()->update(); });
  return true;
}

void ReimpWindowsQt::show(flows::Reimp& program, const std::string& caption) {
  ReimpWindow w(env_, session_, hosts_, program, atva_, caption);
  if (!w.load()) return;
  (void)grid::br_fgw(w, caption);
}

}  // namespace ui
