/*
 * Gives a grid window its band of controls and turns button clicks, a plain Enter, a right click
 * and the loss of activation into a choice or a cancellation. The choosing paths set `ok` first
 * and then call cmdclose(), which copies it to the caller's flag, so that order must hold. m2a()
 * and dorefresh() let the base class do its work first and then bring the row counter up to date.
 */
#include "ui/grid/windows/pick_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace grid {

namespace {

constexpr int kBand = 24;

QPixmap wait_picture() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Eight dots stand 45 degrees apart, 11 pixels from the centre; alpha rises from 40 to 40 + 7 *
  // 26 = 222, so the ring seems to turn.
  for (int i = 0; i < 8; ++i) {
    g.setBrush(QColor(60, 60, 60, 40 + i * 26));
    g.setPen(Qt::NoPen);
    g.save();
    g.translate(16, 16);
    g.rotate(i * 45.0);
    g.drawEllipse(QPointF(0, -11), 3, 3);
    g.restore();
  }
  return p;
}

}  // namespace

Frmgw1::Frmgw1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
               QWidget* parent)
    : Frmgw(std::move(env), session, hosts, std::move(name), parent) {
  setWindowTitle(QString());
  members = MemberClasses::Grini1;
  total_band_height = kBand;
  set_total_band(true);

  lbl1_ = new ui::Lbl("Lbl1", this);
  lbl1_->setObjectName("Lbl1");
  lbl1_->hide();
  img1_ = new ui::Img(this);
  img1_->setObjectName("Img1");
  img1_->setPixmap(wait_picture());
  img1_->adjustSize();
  img1_->hide();
  tbsrcc_ = new ui::Tbs(this);
  tbsrcc_->setObjectName("tbsrcc");
  tbsrcc_->setToolTip("nr de inregistrari");
  tbsrcc_->setStatusTip("nr de inregistrari");
  tbsrcc_->set_value(rt::Value::numeric(0));
  cmdnrg_ = new QPushButton("Nr", this);
  cmdnrg_->setObjectName("cmdnrg");
  cmdnrg_->setToolTip("numerotare randuri");
  cmdnrg_->hide();
  connect(cmdnrg_, &QPushButton::clicked, this, [this] {
    if (rt::Status s = donrg(); !s && messages()) messages()->ww(-1, s.error().message);
  });
  cmg21_ = ui::cmg2(this);
  cmg21_->setObjectName("Cmg21");
  cmg21_->ends_window = 0;
  cmg21_->on_click = [this](int n) {
    if (n == 1) {
      ok_click();
    } else {
      renunta_click();
    }
  };

  Grid& g = grd1();
  g.rclick = [this] {
    if (noclose_on_rclick) {
      const QModelIndex cur = grd1().currentIndex();
      t_rclick(cur.isValid() ? cur.column() : -1);
      return;
    }
    ok = true;
    cmdclose();
  };
  // The handler already in the grid is captured before this assignment replaces it, and its answer
  // is passed on unchanged; an empty one allows the mark.
  g.mark_allowed = [this, allowed = g.mark_allowed](int row) {
    const bool r = !allowed || allowed(row);
    wch = true;
    return r;
  };
  place_band();
  anchors("save");
}

Frmgw1::~Frmgw1() {
  // The override cursor belongs to the whole application, so a window destroyed during a wait must
  // give it back.
  if (wait_cursor_) QApplication::restoreOverrideCursor();
}

void Frmgw1::place_band() {
  const int top = height() - kBand;
  tbsrcc_->setGeometry(2, top + 2, 80, kBand - 4);
  cmdnrg_->setGeometry(84, top + 2, 30, kBand - 4);
  // The group keeps 2 pixels from the right edge but does not start left of 116, just past the
  // numbering button, which ends at 84 + 30 = 114.
  cmg21_->move(std::max(116, width() - cmg21_->width() - 2), top + (kBand - cmg21_->height()) / 2);
}

void Frmgw1::place_wait() {
  // The hidden label is still placed, because the picture takes its top from the label's lower
  // edge.
  lbl1_->setText(ui::to_q(kWaitText));
  lbl1_->adjustSize();
  lbl1_->move((width() - lbl1_->width()) / 2, (height() - lbl1_->height()) / 2);
  img1_->move((width() - img1_->width()) / 2, lbl1_->y() + lbl1_->height());
}

void Frmgw1::resizeEvent(QResizeEvent* e) {
  Frmgw::resizeEvent(e);
  place_band();
  if (waiting_) place_wait();
}

void Frmgw1::set_recc(int n) {
  recc_ = n;
  tbsrcc_->set_value(rt::Value::numeric(n));
}

void Frmgw1::count_rows() {
  // Other source types keep the counter as it was, as does a cursor that is not open.
  if (rstype() != 3 && rstype() != 4) return;
  if (rt::WorkArea* cursor = session().area(cursor_name()))
    set_recc(static_cast<int>(cursor->reccount()));
}

void Frmgw1::m2a() {
  Frmgw::m2a();
  cmdnrg_->setVisible(nrg.has_value() && nrg_enabled);
  count_rows();
}

bool Frmgw1::dorefresh() {
  const bool done = Frmgw::dorefresh();
  count_rows();
  return done;
}

void Frmgw1::set_ich(bool v) {
  Frmgw::set_ich(v);
  if (v) wch = true;
}

void Frmgw1::refresh_window() {
  refresh_controls();
  if (model()) model()->reload();
  grd1().sync_to_pointer();
  grd1().viewport()->update();
}

void Frmgw1::ok_click() {
  if (noclose) {
    if (okcmd) {
      okcmd();
      refresh_window();
    }
    return;
  }
  ok = true;
  cmdclose();
}

void Frmgw1::renunta_click() {
  // `noclose` alone does not block this way out: with no command set the window closes.
  if (noclose && renuntacmd) {
    renuntacmd();
    refresh_window();
    return;
  }
  cmdclose();
}

bool Frmgw1::cmdclose() {
  const bool closed = Frmgw::cmdclose();
  if (brok) *brok = ok;
  return closed;
}

void Frmgw1::hclickm(int column) { quickorder(column); }

void Frmgw1::help_clicked(bool checked) {
  set_help_visible(checked);
  grd1().setFocus();
}

bool Frmgw1::preview_key(QKeyEvent& e) {
  if (Frmgw::preview_key(e)) return true;
  // Only these three modifiers are tested, so the keypad's Enter, which carries KeypadModifier,
  // still counts as plain.
  const bool enter =
      (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) &&
      (e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
          Qt::NoModifier;
  if (!enter || grd1().editing()) return false;
  if (!close_on_enter && grd1().selectionBehavior() != QAbstractItemView::SelectRows) return false;
  ok_click();
  return true;
}

bool Frmgw1::event(QEvent* e) {
  const bool handled = Frmgw::event(e);
  // The visibility test keeps a deactivation that arrives after hiding from closing the window
  // again.
  if (e->type() == QEvent::WindowDeactivate && close_on_deactivate && isVisible()) cmdclose();
  return handled;
}

void Frmgw1::showait(int mode) {
  if (mode > 0) {
    // Repeated wait calls push one cursor only, so the single restore below is enough.
    if (!wait_cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    wait_cursor_ = true;
    if (messages()) messages()->ww(1, " " + std::string(kWaitText));
    waiting_ = true;
    place_wait();
    img1_->show();
    img1_->raise();
    grd1().hide();
    return;
  }
  if (messages()) messages()->ww(0);
  waiting_ = false;
  img1_->hide();
  grd1().show();
  if (wait_cursor_) QApplication::restoreOverrideCursor();
  wait_cursor_ = false;
}

}  // namespace grid
