/*
 * Stacks the grid, a drag bar and a help pane in one window, with their places derived from
 * pane_height_ and the total band. Opening, hiding and dropping all go through dbl_resize, which
 * records the pane's new height so that the next place_panes keeps the split. readwh sets the
 * window up and the destructor puts order and buffering back. Header clicks go to QuickOrder; the
 * editing refresh collects changed record numbers in cc_, which the model's colour callback reads
 * while painting.
 */
#include "ui/grid/windows/help_pane_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/base/controls/small_classes.h"
#include "ui/base/dialogs/frmtxt.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/windows/help_pane.h"

namespace grid {

namespace {

constexpr int kBarHeight = 6;
constexpr int kMarginAbove = 60;
// Holds for a dropped bar only; set_help_visible passes 0 instead, since a one-line text of 14
// pixels could not open under a margin of 30.
constexpr int kDropMarginBelow = 30;
const QColor kChangedRow(252, 252, 252);

// The help pane: a double click unticks the HELP box while its tip says so.
class HelpPane : public ui::Edb {
 public:
  using ui::Edb::Edb;
  std::function<void()> on_dblclick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // The tip works as the switch: with another text in it, the double click goes to the editor as
    // usual.
    if (on_dblclick && toolTip().contains("iesire")) {
      on_dblclick();
      return;
    }
    ui::Edb::mouseDoubleClickEvent(e);
  }
};

// The drag bar: dropped, it tells where its top would go (window coordinates).
class DragBar : public ui::Cntn {
 public:
  using ui::Cntn::Cntn;
  std::function<void(int top)> on_drop;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Keeps how far down the bar it was grabbed, so that the drop reports the bar's top and not
    // the pointer's place.
    if (e->button() == Qt::LeftButton) offset_ = e->position().toPoint().y();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // -1 means no left press is pending, so a stray release moves nothing.
    if (offset_ < 0 || e->button() != Qt::LeftButton) return;
    const int top = mapTo(window(), e->position().toPoint()).y() - offset_;
    offset_ = -1;
    if (on_drop) on_drop(top);
  }

 private:
  int offset_ = -1;
};

// Draws six slanted pairs of dots, starting at x = 1, 5, 9, 13, 17 and 21: dark while the bar can
// be dragged, pale otherwise.
QPixmap gripper(bool active) {
  QPixmap p(24, 4);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(active ? QColor(80, 80, 80) : QColor(190, 190, 190));
  for (int x = 1; x < 24; x += 4) {
    g.drawPoint(x, 1);
    g.drawPoint(x + 1, 2);
  }
  return p;
}

}  // namespace

Frmgw::Frmgw(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
             QWidget* parent)
    : Frmg(std::move(env), session, hosts, std::move(name), parent) {
  set_kind(Kind::Modal);
  members = MemberClasses::Grini1;
  set_icon("helpicon", true);
  tba().setReadOnly(true);

  auto* pane = new HelpPane(this);
  pane->setObjectName("edb1");
  pane->setReadOnly(true);
  pane->setToolTip(" (dublu click iesire)");
  pane->hide();
  pane->on_dblclick = [this] { set_help_visible(false); };
  edb1_ = pane;

  auto* bar = new DragBar(this);
  bar->setObjectName("shpsep");
  bar->setCursor(Qt::SizeVerCursor);
  bar->resize(width(), kBarHeight);
  auto* shp1 = new ui::Shp1(bar);
  shp1->setObjectName("shp1");
  shp1->setEnabled(false);
  shp1->setFrameShape(QFrame::NoFrame);
  gripper_ = new QLabel(bar);
  gripper_->setObjectName("gripper");
  gripper_->setPixmap(gripper(false));
  gripper_->adjustSize();
  // A disabled widget gets no mouse presses, so the bar cannot be dragged until set_help_visible
  // enables it.
  bar->setEnabled(false);
  bar->on_drop = [this](int top) { drop_bar(top); };
  shpsep_ = bar;

  // clicked, unlike toggled, is not emitted by setChecked, so set_help_visible can tick the box
  // without coming back here.
  connect(&help_box(), &QToolButton::clicked, this,
          [this](bool checked) { help_clicked(checked); });
  place_panes();
  anchors("save");
}

Frmgw::~Frmgw() {
  if (rt::WorkArea* area = model() ? model()->area() : nullptr) {
    // The order is put back only if its tag still exists; a failure has nobody to go to in a
    // destructor and is dropped.
    if (!od.empty() && QuickOrder::tagex(*area, od)) (void)area->set_order(od);
  }
  set_buffering(1);
}

std::filesystem::path Frmgw::qord_file() const {
  return QuickOrder::file_for(const_cast<Frmgw*>(this)->query().folder(), name());
}

// --- help pane -----------------------------------------------------------------------------

void Frmgw::place_panes() {
  // Works upwards from the bottom: in a window 400 high with no band and a pane of 64, the pane
  // starts at 336, the bar at 330, and the grid ends at 330.
  const int band = total_band ? total_band_height : 0;
  const int pane_bottom = height() - band;
  const int pane_top = pane_bottom - pane_height_;
  const int bar_top = pane_top - kBarHeight;
  edb1_->setGeometry(0, pane_top, width(), pane_height_);
  shpsep_->setGeometry(0, bar_top, width(), kBarHeight);
  for (QWidget* c : shpsep_->findChildren<QWidget*>()) {
    if (c == gripper_) {
      c->move((width() - c->width()) / 2, (kBarHeight - c->height()) / 2);
    } else {
      c->setGeometry(0, 0, width(), kBarHeight);
    }
  }
  Grid& g = grd1();
  // The grid keeps at least 20 pixels, even where bar_top would leave it less or a negative
  // height.
  g.setGeometry(0, g.y(), width(), std::max(20, bar_top - g.y()));
}

void Frmgw::resizeEvent(QResizeEvent* e) {
  Frmg::resizeEvent(e);
  place_panes();
}

// The first showing lays the grid form's top line out again, the grid down to the band.
void Frmgw::showEvent(QShowEvent* e) {
  Frmg::showEvent(e);
  place_panes();
}

void Frmgw::dbl_resize(QWidget& upper, QWidget& lower, QWidget& bar, int top, int above,
                       int below) {
  // With the grid's top at 30 and the pane's bottom at 400, margins of 60 and 30 accept tops from
  // 90 to 370; for others there is no value and nothing moves.
  const auto s = split_at({upper.y(), upper.height()}, {lower.y(), lower.height()}, bar.height(),
                          top, above, below);
  if (!s) return;
  anchors("clear");
  bar.move(bar.x(), s->bar.top);
  upper.setGeometry(upper.x(), s->upper.top, upper.width(), s->upper.height);
  lower.setGeometry(lower.x(), s->lower.top, lower.width(), s->lower.height);
  anchors("load");
  // Without this the next place_panes, on a resize for example, would undo the split.
  if (&lower == edb1_) pane_height_ = s->lower.height;
}

void Frmgw::drop_bar(int top) {
  if (!help_visible_) return;
  dbl_resize(grd1(), *edb1_, *shpsep_, top, kMarginAbove, kDropMarginBelow);
  // The dragged height is also the one the pane opens with next, until help_check or set_maximized
  // computes another.
  help_height = edb1_->height();
}

bool Frmgw::help_check(std::string_view topic) {
  if (topic.empty() || vzhelp_path.empty()) return false;
  auto found = ui::help_text(session(), vzhelp_path, topic);
  // The outer result fails when the table cannot be read, the inner one is empty when the topic
  // has no text; both leave the pane and help_height as they were.
  if (!found || !*found) return false;
  edb1_->setPlainText(ui::to_q(**found));
  const QFontMetrics m(edb1_->font());
  // Limited by the grid's height at this moment, so the panes must be laid out before the call.
  help_height =
      help_pane_height(**found, width(), m.averageCharWidth(), m.height(), grd1().height());
  return true;
}

void Frmgw::set_help_visible(bool on) {
  Grid& g = grd1();
  // The split moves only when the state changes, so a repeated call does not take help_height off
  // the grid twice. With the grid ending at 394, the pane's bottom at 400 and a help_height of 80,
  // the bar goes to 314 and the pane fills 320 to 400.
  if (on && !help_visible_) {
    dbl_resize(g, *edb1_, *shpsep_, g.y() + g.height() - help_height, kMarginAbove, 0);
  } else if (!on && help_visible_) {
    dbl_resize(g, *edb1_, *shpsep_, shpsep_->y() + edb1_->height() - 4, kMarginAbove, 0);
  }
  help_visible_ = on;
  edb1_->setVisible(on);
  shpsep_->setEnabled(on);
  gripper_->setPixmap(gripper(on));
  help_box().setChecked(on);
}

void Frmgw::help_clicked(bool checked) {
  set_help_visible(checked);
  set_showtips(checked);
}

void Frmgw::set_maximized(bool on) {
  Frmg::set_maximized(on);
  place_panes();
  // Needs the grid's new height, hence after place_panes: 500 gives 200, while 100 gives the
  // minimum of 80.
  help_height = maximized_help_height(grd1().height());
  // set_help_visible(true) moves nothing while the pane shows, so it is hidden first to take the
  // new height.
  if (help_visible_) {
    set_help_visible(false);
    set_help_visible(true);
  }
}

// --- quick order ---------------------------------------------------------------------------

HeaderArrow Frmgw::arrow(int column) const {
  // arrows_ is empty until the first set-up, and a column outside it answers None.
  return column >= 0 && column < static_cast<int>(arrows_.size()) ? arrows_[column]
                                                                  : HeaderArrow::None;
}

void Frmgw::clear_arrows() { arrows_.assign(columns().size(), HeaderArrow::None); }

void Frmgw::hclickm(int column) {
  if (hclick_quickorder && column >= 0 && column < static_cast<int>(columns().size()) &&
      columns()[column].hclick) {
    quickorder(column);
    return;
  }
  Frmg::hclickm(column);
}

void Frmgw::quickorder(int column) {
  rt::WorkArea* area = model() ? model()->area() : nullptr;
  if (area == nullptr || column < 0 || column >= static_cast<int>(columns().size())) return;
  const int row = columns()[column].row;
  if (row < 0 || row >= static_cast<int>(a.size())) return;
  QuickOrder q(qord_file(), messages());
  const QuickOrderResult r = q.click(*area, quick_order_key(a[static_cast<size_t>(row)]));
  if (arrows_.size() != columns().size()) clear_arrows();
  // Clearing first keeps at most one arrow; a click that changed nothing leaves the earlier arrow,
  // which the indicator below is then drawn from.
  if (r.changed) {
    clear_arrows();
    arrows_[column] = r.arrow;
  }
  QHeaderView* h = grd1().horizontalHeader();
  const auto shown = std::find_if(arrows_.begin(), arrows_.end(),
                                  [](HeaderArrow x) { return x != HeaderArrow::None; });
  h->setSortIndicatorShown(shown != arrows_.end());
  if (shown != arrows_.end()) {
    h->setSortIndicator(static_cast<int>(shown - arrows_.begin()),
                        *shown == HeaderArrow::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
  // Reload first: in the new order the current record may stand on another row, which
  // sync_to_pointer then has to find.
  model()->reload();
  grd1().sync_to_pointer();
}

bool Frmgw::indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag,
                   bool desc) {
  QuickOrder q(qord_file(), messages());
  return q.indeon(area, expression, tag, desc);
}

bool Frmgw::tagex(std::string_view alias, std::string_view tag) {
  rt::WorkArea* area = session().area(alias);
  return area != nullptr && QuickOrder::tagex(*area, tag);
}

// --- editing mode on the server ------------------------------------------------------------

void Frmgw::paint_changes(bool on) {
  if (!model()) return;
  if (on) {
    // Reads cc_ at each call, so new marks need only a repaint; an invalid QColor leaves the row
    // its usual colour.
    model()->row_backcolor = [this](int32_t recno) {
      return cc_.count(recno) ? kChangedRow : QColor();
    };
  } else {
    model()->row_backcolor = nullptr;
  }
  grd1().viewport()->update();
}

void Frmgw::set_issqs5(bool on) {
  // Without the server flag or the commits the call does nothing, whether it switches on or off.
  if (!issqs || commits == nullptr) return;
  issqs5_ = on;
  set_icon("refreshicon", on);
  cc_.clear();
  paint_changes(on);
}

bool Frmgw::dorefresh() {
  rt::WorkArea* area = model() ? model()->area() : nullptr;
  if (!issqs5_ || !issqs || commits == nullptr || area == nullptr) return Frmg::dorefresh();
  const std::string alias = area->alias();
  auto take_cc = [this](rt::WorkArea& w) {
    cc_.clear();
    // Starts from 0 and ends when 0 comes back: with records 1, 3 and 5 changed it visits 1, 3, 5
    // and stops.
    for (int32_t r = w.getnextmodified(0); r != 0; r = w.getnextmodified(r)) cc_.insert(r);
  };
  poz("save");
  // Before dverif, so that the hook finds the changed rows already counted and painted.
  take_cc(*area);
  paint_changes(true);
  dverif();
  if (!commits->tbu5(alias)) (void)area->tablerevert(true);
  bool ok = true;
  if (rstype() == 1) {
    if (area->source().type == 2) (void)commits->rqry(alias, {}, "1");
    if (model()) model()->reload();
  } else {
    ok = Frmg::dorefresh();
  }
  // The area is asked for again after the data was read anew, and the marks are taken afresh; once
  // all is saved or reverted none remain.
  if (rt::WorkArea* again = model() ? model()->area() : nullptr) take_cc(*again);
  paint_changes(true);
  poz("go");
  grd1().viewport()->update();
  return ok;
}

// --- life cycle ----------------------------------------------------------------------------

void Frmgw::readwh() {
  Frmg::readwh();
  if (rt::WorkArea* area = model() ? model()->area() : nullptr) {
    QuickOrder q(qord_file(), messages());
    od = q.start(*area);
    model()->reload();
  }
  set_buffering(3);
  sskip.assign(columns().size(), false);
  clear_arrows();
  anchors("clear");
  // Closed to 0 before help_check, so that the height limit comes from the whole grid and not from
  // one shortened by an open pane.
  pane_height_ = 0;
  place_panes();
  help_available = help_check(help_topic);
  set_icon("helpicon", help_available);
  help_visible_ = false;
  edb1_->hide();
  shpsep_->setEnabled(false);
  help_box().setChecked(false);
  place_panes();
  anchors("load");
  if (issqs5_) paint_changes(true);
  if (centered) {
    const QRect around = parentWidget() ? parentWidget()->rect()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    // With neither a parent nor a screen the rectangle is not valid and the window stays where it
    // is.
    if (around.isValid()) move(around.center() - rect().center());
  }
}

bool Frmgw::cmdclose() {
  // A layout that cannot be saved does not keep the window from closing.
  if (!userdir.empty()) (void)saveconfig();
  return Frmg::cmdclose();
}

// --- br_fgw --------------------------------------------------------------------------------

namespace {

void first_activation(Frmgw& w, std::string_view title) {
  w.tba().setText(ui::to_q(title));
  // sendEvent returns only after the event is handled, so the set-up is complete before norefresh
  // stops the showing from running the query again.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&w, &activate);
  if (w.messages()) w.messages()->ww(0.05, {});
  w.norefresh = true;
}

}  // namespace

bool br_fgw(Frmgw& window, std::string_view title) {
  rt::Session& session = window.session();
  const int selected = session.selected();
  bool brok = false;
  // Points to a local of this function, so it has to be cleared once exec returns.
  window.brok = &brok;
  first_activation(window, title);
  window.set_kind(ui::Frm::Kind::Modal);
  window.exec();
  window.brok = nullptr;
  (void)session.select(selected);
  return brok;
}

Frmgw& br_fgw_modeless(Frmgw& window, std::string_view title, bool invisible) {
  first_activation(window, title);
  // Replaces the modal kind set by the constructor; the caller gets back the same window and still
  // owns it.
  window.set_kind(ui::Frm::Kind::Modeless);
  if (!invisible) window.show();
  return window;
}

}  // namespace grid
