/*
 * Binds the detail family's model to a grid window over the generator's work table. load() must
 * succeed before the window is shown: it creates the family, without which the other steps return
 * early or do little. Activation then sets masks, colours and rule boxes, and a refresh of a
 * public generator does the same after running the source again. The grid, the rule boxes and the
 * family all work on the one work area named by the generator, looked up again at each use. The
 * rule boxes take their room from the grid's height, so adding, removing and resizing them must
 * stay in step.
 */
#include "ui/flows/detail_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {

// The session and generator are kept by reference and must outlive the window. The config and
// setup are moved into members, so the body has to read config_ and setup_, not the parameters.
DetailWindow::DetailWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                           flows::FETRQRY& generator, flows::DetailConfig config,
                           flows::DetailWindowSetup setup, QWidget* parent)
    : Fgw1(env, session, hosts, "dtform", parent),
      session_(session),
      generator_(generator),
      config_(std::move(config)),
      setup_(std::move(setup)) {
  setWindowTitle(to_q(setup_.caption));
  // The family writes its lists as the Parts do; the grid reads them between commas.
  valid_list = grid::isin_list(config_.valid_list);
  hlght_list = grid::isin_list(config_.hlght_list);
  spn_list = grid::isin_list(config_.spn_list);
  // An empty list in the config leaves the base class's own value in place.
  if (!config_.hclick_list.empty()) hclick_list = config_.hclick_list;
  help_topic = config_.help;
  chrome();
  int width = 900;
  // As wide as the screen's free area, or 900 where there is no screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) width = s->availableGeometry().width();
  resize(width, 420);
}

// Must return true before family() is called, since that dereferences the family without a test.
bool DetailWindow::load() {
  rt::WorkArea* w = session_.area(generator_.cali);
  if (w == nullptr) return false;
  family_.emplace(config_, w->afields());
  grsource = generator_.cali;
  for (const flows::DetailColumn& c : family_->columns()) {
    fillarray("", c.field, c.caption, c.width, c.editable, c.editable ? "." : "", {});
  }
  return true;
}

void DetailWindow::readwh() {
  Fgw1::readwh();
  if (!family_) return;
  family_->h_tooltips();
  rt::WorkArea* w = session_.area(generator_.cali);
  if (w != nullptr) {
    // A failure is shown, but the activation goes on, so the window still opens with its masks and
    // boxes.
    if (auto st = family_->activate(*w); !st.is_ok() && messages()) {
      messages()->ww(-1, st.error().message);
    }
    set_recc(static_cast<int>(w->reccount()));
  }
  masks();
  if (grid::GridModel* m = model()) {
    // Dropping the earlier connection keeps a repeated run from handling each edit twice.
    QObject::disconnect(edits_);
    edits_ = QObject::connect(m, &QAbstractItemModel::dataChanged, this,
                              [this](const QModelIndex& from, const QModelIndex& to) {
                                // An edit tells its own row; wider ranges are new looks
                                // or rows found, whose values Z_CALC has already seen.
                                if (from.row() == to.row()) widen_mask(from.row());
                              });
  }
  if (grid::GridModel* m = model(); m != nullptr && config_.highlight_row) {
    // The model is asked for again at each call instead of being captured, so the colour never
    // rests on a replaced one. Rows other than the current one get an invalid colour, which means
    // none of their own.
    m->row_backcolor = [this](int32_t recno) {
      grid::GridModel* now = model();
      const QModelIndex at = grd1().currentIndex();
      return now != nullptr && at.isValid() && now->recno_of(at.row()) == recno ? highlight_colour()
                                                                                : QColor();
    };
    QObject::disconnect(row_moves_);
    // The back colour depends on the current row, so the row just left has to be painted again as
    // well as the one entered.
    row_moves_ = QObject::connect(grd1().selectionModel(), &QItemSelectionModel::currentRowChanged,
                                  this, [this] { grd1().viewport()->update(); });
  }
  if (generator_.use_errs) generator_.IERRORS();
  edbx_refr();
  looks();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    // Adds 40 pixels but stops at the screen's free height: 420 becomes 460.
    resize(width(), std::min(height() + 40, s->availableGeometry().height()));
  }
  if (grid::GridModel* m = model(); m != nullptr && m->rowCount() > 0) {
    // kolumn1() counts from 1 and the model from 0, so a result of 3 selects column 2; without a
    // quantity column the first one is taken.
    const int cant = kolumn1("cant");
    grd1().setCurrentIndex(m->index(0, cant > 0 ? cant - 1 : 0));
  }
}

// Columns are matched by field name without regard to case, so the grid's order need not be the
// family's. A key without an error rule gives an empty filter.
void DetailWindow::looks() {
  grid::GridModel* m = model();
  if (m == nullptr || !family_) return;
  family_->setdfc([this](std::string_view key) {
    const flows::ErrorRule* r = generator_.errors.find(key);
    return r ? r->flt : std::string();
  });
  for (int i = 0; i < m->columns(); ++i) {
    const std::string field = rt::ascii_lower(fieldname(i));
    for (const flows::DetailColumn& c : family_->columns()) {
      if (rt::ascii_lower(c.field) != field) continue;
      m->set_forecolor(i, c.forecolor);
      m->set_fontbold(i, c.bold);
      m->set_fontitalic(i, c.italic);
    }
  }
}

void DetailWindow::masks() {
  grid::GridModel* m = model();
  if (m == nullptr || !family_) return;
  for (int i = 0; i < m->columns(); ++i) {
    const std::string field = rt::ascii_lower(fieldname(i));
    for (const flows::DetailColumn& c : family_->columns()) {
      if (rt::ascii_lower(c.field) == field) m->column(i).input_mask = c.mask;
    }
  }
  // Cells already drawn have to be painted again to show the new masks.
  grd1().viewport()->update();
}

void DetailWindow::widen_mask(int row) {
  grid::GridModel* m = model();
  if (m == nullptr || !family_ || row < 0) return;
  bool widened = false;
  for (int i = 0; i < m->columns(); ++i) {
    // Columns without a mask are passed over, as are null and non-numeric values; the masks are
    // copied to the grid once, after the whole row has been seen.
    if (m->column(i).input_mask.empty()) continue;
    const rt::Value v = m->value(row, i);
    if (v.is_number() && !v.is_null() && family_->widen(rt::ascii_lower(fieldname(i)), v.number()))
      widened = true;
  }
  if (widened) masks();
}

void DetailWindow::c_tot() {
  rt::WorkArea* w = session_.area(generator_.cali);
  if (w == nullptr || !family_) return;
  set_recc(static_cast<int>(w->reccount()));
  // An error in the calculation is shown, yet the masks are still set from what the family holds.
  if (auto st = family_->z_calc(*w); !st.is_ok() && messages()) {
    messages()->ww(-1, st.error().message);
  }
  family_->z_set_all();
  masks();
}

void DetailWindow::chrome() {
  if (config_.refresh_button) set_icon("refreshicon", true);
  if (config_.save_button) {
    saveicon = true;
    set_icon("saveicon", true);
  }
  if (!config_.delete_mark) grd1().verticalHeader()->hide();
  // The name is fixed here, with the date of the day the window is made; a refresh does not change
  // it.
  if (config_.name == "cdetre") {
    nrg_enabled = false;
    listname = flows::detail_listname(generator_.ft01, generator_.fd01, generator_.nd01,
                                      rt::Date::today());
  }
}

// Gives the grid back the height that edbx_refr() took, once for the whole strip and only if there
// were boxes.
void DetailWindow::clear_boxes() {
  for (RuleBox& b : boxes_) delete b.frame;
  if (!boxes_.empty()) {
    grid::Grid& g = grd1();
    g.setGeometry(g.x(), g.y(), g.width(), g.height() + kBoxHeight);
  }
  boxes_.clear();
}

// Old boxes go first even when the generator has no error rules, so none is left over from an
// earlier state.
void DetailWindow::edbx_refr() {
  clear_boxes();
  if (!generator_.use_errs) return;
  const std::vector<flows::EdbxBox> boxes = generator_.EDBX_REFR();
  if (grid::GridModel* m = model()) m->reload();
  for (const flows::EdbxBox& b : boxes) {
    RuleBox box;
    box.key = b.key;
    box.frame = new QFrame(this);
    box.frame->setObjectName(to_q("edbx_" + b.key));
    box.frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(box.frame);
    row->setContentsMargins(2, 1, 2, 1);
    box.title = new QLabel(to_q(b.title), box.frame);
    if (b.error) box.title->setStyleSheet("color: rgb(0,144,244); font-weight: bold;");
    auto* text = new QLabel(to_q(b.text), box.frame);
    text->setWordWrap(true);
    box.filter = new QCheckBox(box.frame);
    box.filter->setObjectName(to_q("filt_" + b.key));
    box.next = new QToolButton(box.frame);
    box.next->setObjectName(to_q("next_" + b.key));
    box.next->setText(">");
    row->addWidget(box.title);
    row->addWidget(text, 1);
    row->addWidget(box.filter);
    row->addWidget(box.next);
    // The handlers run long after this loop, so they capture a copy of the key; b refers to a
    // vector that is gone by then.
    const std::string key = b.key;
    QObject::connect(box.filter, &QCheckBox::toggled, this, [this, key](bool on) {
      if (auto st = generator_.FILT(key, on); !st.is_ok() && messages()) {
        messages()->ww(-1, st.error().message);
      }
      if (grid::GridModel* m = model()) m->reload();
    });
    QObject::connect(box.next, &QToolButton::clicked, this, [this, key] {
      (void)generator_.NEXT(key);
      rt::WorkArea* w = session_.area(generator_.cali);
      grid::GridModel* m = model();
      // The generator moves the work table, not the grid, so its record is looked up as a grid
      // row. At the end of the table, or when the record is not among the grid's rows, the current
      // cell stays where it is.
      if (w == nullptr || m == nullptr || w->eof()) return;
      const int row = m->locate(w->recno());
      if (row >= 0) {
        const QModelIndex cur = grd1().currentIndex();
        grd1().setCurrentIndex(m->index(row, cur.isValid() ? cur.column() : 0));
      }
    });
    box.frame->show();
    boxes_.push_back(box);
  }
  if (!boxes_.empty()) {
    grid::Grid& g = grd1();
    g.setGeometry(g.x(), g.y(), g.width(), std::max(20, g.height() - kBoxHeight));
  }
  place_boxes();
}

// Shares the grid's width in whole pixels and gives the remainder to the last box: 1000 over three
// boxes makes 333, 333 and 334.
void DetailWindow::place_boxes() {
  if (boxes_.empty()) return;
  const grid::Grid& g = grd1();
  const int n = static_cast<int>(boxes_.size());
  const int each = std::max(1, g.width() / n);
  for (int i = 0; i < n; ++i) {
    boxes_[static_cast<size_t>(i)].frame->setGeometry(
        g.x() + i * each, g.y() + g.height(), i == n - 1 ? g.width() - i * each : each, kBoxHeight);
  }
}

void DetailWindow::resizeEvent(QResizeEvent* e) {
  Fgw1::resizeEvent(e);
  if (config_.buttons_right) {
    // A group 200 wide in a window of 900 starts at 690.
    cmg21().move(width() - cmg21().width() - kButtonsRight, cmg21().y());
  }
  if (boxes_.empty()) return;
  grid::Grid& g = grd1();
  // The strip's height comes off after the base class has handled the resize and before the boxes
  // are placed, as they sit at the grid's lower edge.
  g.setGeometry(g.x(), g.y(), g.width(), std::max(20, g.height() - kBoxHeight));
  place_boxes();
}

bool DetailWindow::dorefresh() {
  if (setup_.type != "public" || generator_.ca() == nullptr) return Fgw1::dorefresh();
  rt::WorkArea* w = session_.area(generator_.cali);
  // Zero stands for no record to return to: no work table, or its pointer past the end.
  const int32_t here = w && !w->eof() ? w->recno() : 0;
  if (w != nullptr) (void)w->tablerevert(true);
  (void)generator_.ca()->refresh();
  const bool done = Fgw1::dorefresh();
  c_tot();
  if (generator_.use_errs) generator_.IERRORS();
  edbx_refr();
  looks();
  // The work area is looked up again after the refresh. The pointer goes back by record number
  // only if that number still exists: 12 is not restored when 10 records remain.
  if (w = session_.area(generator_.cali);
      w != nullptr && here > 0 && static_cast<uint32_t>(here) <= w->reccount()) {
    (void)w->go(here);
  }
  return done;
}

void DetailWindowsQt::show(flows::FETRQRY& generator, const flows::DetailWindowSetup& setup) {
  // A user without a level counts as level 9; a form class without a config shows no window.
  auto config = flows::detail_config(setup.form_class, env_.user_level.value_or(9));
  if (!config) return;
  // The colour rules (DELETED(), the work table's fields) read the selected work area.
  rt::KeepSelected keep(session_);
  (void)session_.select(generator.cali);
  // Declared after the selection guard, so the window is destroyed before the earlier work area is
  // selected again.
  DetailWindow w(env_, session_, hosts_, generator, *config, setup);
  if (!w.load()) return;
  (void)grid::br_fgw(w, setup.caption);
}

}  // namespace ui
