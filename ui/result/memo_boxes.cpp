/*
 * Implements a memo box that cycles through several contents, and a help pane that widens its
 * window. In the box, MemoCycle decides which content is current; setters and clicks change it,
 * then show_content rebinds the box and refresh redraws text and marks. Text reaches its source
 * through the form's data context, so without a form or context the marks find no text and no memo
 * opens. The pane switches between strip and full width in set_open, with the anchors of the
 * window's widgets suspended meanwhile.
 */
#include "ui/result/memo_boxes.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/controls/edb.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/result/text_window.h"

namespace ui {

namespace {

// The marks' colours, lightened by 133 in each component.
QColor mark_colour(int i) {
  static const int base[MemoCycle::kMarks][3] = {{0, 0, 0}, {144, 44, 0}, {22, 22, 222}};
  // Clamped at 255: {144, 44, 0} becomes 255, 177, 133.
  auto light = [](int c) { return std::min(255, c + 133); };
  return QColor(light(base[i][0]), light(base[i][1]), light(base[i][2]));
}

}  // namespace

Cedb1::Cedb1(QWidget* parent) : Cedb(parent) {
  setObjectName("cedb1");
  setFrameShape(QFrame::NoFrame);
  tb1->setText("NOTA");
  edb1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edb1->setToolTip(QString());
  edb1->setStatusTip(to_q(kCedb1Status));
  // Both need the filter: key presses arrive at the edit box, mouse events at its viewport.
  edb1->installEventFilter(this);
  edb1->viewport()->installEventFilter(this);
  // An edit may have filled or emptied the content, so the marks are worked out again; the text is
  // accepted in every case.
  edb1->valid = [this] {
    refresh_marks();
    return true;
  };
  auto* column = child<QWidget>(this);
  auto* col = child<QVBoxLayout>(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  cmd1 = child<Cmd>(column);
  cmd1->setObjectName("cmd1");
  cmd1->setText(QString());
  cmd1->setFocusPolicy(Qt::NoFocus);
  cmd1->setToolTip(to_q(kCedb1ButtonTip));
  cmd1->setContextMenuPolicy(Qt::CustomContextMenu);
  col->addWidget(cmd1);
  for (int i = 0; i < MemoCycle::kMarks; ++i) {
    auto* ln = child<Lnv>(column);
    ln->setObjectName(QString("ln%1").arg(i + 1));
    ln->setLineWidth(2);
    QPalette p = ln->palette();
    p.setColor(QPalette::WindowText, mark_colour(i));
    ln->setPalette(p);
    ln->hide();
    col->addWidget(ln, 1);
    marks.push_back(ln);
  }
  static_cast<QBoxLayout*>(layout())->addWidget(column);
  connect(cmd1, &QPushButton::clicked, this, [this] { cycle(); });
  // A disabled edit box gets no double click, so the button's context menu request stands in for
  // it; while the box is enabled the request does nothing.
  connect(cmd1, &QWidget::customContextMenuRequested, this, [this] {
    if (!edb1->isEnabled()) open_memo();
  });
  // Calls the rules directly because set_cs_list returns early when the list is unchanged, as it
  // is here; apply then sets the first visibility.
  rules_.set_cs_list(rules_.cs_list(), true);
  apply();
}

void Cedb1::set_cs_list(std::string_view v) {
  if (v == rules_.cs_list()) return;
  rules_.set_cs_list(v);
  apply();
}

void Cedb1::set_descr_list(std::string_view v) {
  rules_.set_descr_list(v);
  cmd1->setStatusTip(to_q(rules_.button_status_text()));
  show_content();
}

void Cedb1::set_csi(int i) {
  rules_.set_csi(i);
  show_content();
}

void Cedb1::set_direction(int d) {
  rules_.set_direction(d);
  picture_ = rules_.picture(picture_);
  cmd1->setIcon(QIcon(to_q(picture_)));
}

void Cedb1::apply() {
  tb1->setVisible(rules_.caption_visible());
  cmd1->setVisible(rules_.button_visible());
  cmd1->setStatusTip(to_q(rules_.button_status_text()));
  show_content();
}

void Cedb1::show_content() {
  // With no contents the box keeps the binding it already has.
  if (!rules_.contents().empty()) set_cs(rules_.cs());
  tb1->setToolTip(to_q(rules_.caption_tooltip(from_q(tb1->text()))));
  refresh();
}

void Cedb1::cycle() {
  // The click goes first, since the picture must show the direction that holds after it.
  rules_.click();
  picture_ = rules_.picture(picture_);
  cmd1->setIcon(QIcon(to_q(picture_)));
  show_content();
}

void Cedb1::refresh() {
  Cedb::refresh();
  refresh_marks();
}

void Cedb1::refresh_marks() {
  Frm* f = form_of(this);
  DataContext* ctx = f != nullptr ? f->context() : nullptr;
  // Looks up the display text of each content. An absent context, a failed bind or a failed read
  // gives nullopt, which is distinct from an empty text.
  const std::vector<bool> shown = rules_.marks([&](const std::string& cs) {
    std::optional<std::string> out;
    if (ctx == nullptr) return out;
    if (auto b = ctx->bind(cs)) {
      if (auto v = (*b)->read()) out = display_text(*v, ctx->settings());
    }
    return out;
  });
  for (size_t i = 0; i < marks.size() && i < shown.size(); ++i) marks[i]->setVisible(shown[i]);
}

bool Cedb1::mark_visible(int i) const {
  // isVisibleTo ignores whether the window itself is on screen, so this answers correctly before
  // the first show.
  return i >= 0 && static_cast<size_t>(i) < marks.size() &&
         marks[static_cast<size_t>(i)]->isVisibleTo(this);
}

void Cedb1::open_memo() {
  Frm* f = form_of(this);
  if (f == nullptr || f->context() == nullptr || say()) return;
  auto b = f->context()->bind(cs());
  if (!b) return;
  auto v = (*b)->read();
  // Other field types are left to the box itself; only memos open in a window.
  if (!v || v->type() != rt::Type::Memo) return;
  NoteWindow w(f->env(), cs(), from_q(tb1->text()), f);
  w.setObjectName("memo");
  // A box that is disabled, not just one that is read-only, gives a view-only window.
  w.edit()->setReadOnly(edb1->isReadOnly() || !edb1->isEnabled());
  w.exec();
  // exec blocks until the window closes; the memo may have changed by then.
  refresh();
}

bool Cedb1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edb1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    open_memo();
    // Consumed, so the edit box does not also select the word under the pointer.
    return true;
  }
  if (watched == edb1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (ctrl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      open_memo();
      return true;
    }
    if (ctrl && k->key() == Qt::Key_Right) {
      Frm* f = form_of(this);
      // The typed text is written here because the keystroke does not move the focus away, and
      // cycle rebinds the box to another content. The old value guides parse_text; an empty memo
      // replaces it when the read fails.
      if (f != nullptr && f->context() != nullptr && !say()) {
        if (auto b = f->context()->bind(cs())) {
          auto like = (*b)->read();
          const rt::Value old = like ? *like : rt::Value::memo("");
          if (auto v = parse_text(from_q(edb1->toPlainText()), old, f->context()->settings()))
            (void)(*b)->write(*v);
        }
      }
      refresh_marks();
      cycle();
      return true;
    }
  }
  return Cedb::eventFilter(watched, e);
}

Cntnhlp::Cntnhlp(Frm& window, const QRect& geometry, QWidget* main_window)
    : Cntn(&window), window_(window), main_(main_window) {
  setObjectName("cntnhlp");
  setGeometry(geometry);
  shp1 = child<Shp>(this);
  shp1->setObjectName("shp1");
  shp1->setToolTip("afiseaza/ascunde help");
  img1 = child<QLabel>(this);
  img1->setObjectName("Img1");
  img1->setText(QString::fromUtf8("\u00bb"));
  img1->setAlignment(Qt::AlignCenter);
  img1->setToolTip("afiseaza/ascunde help");
  cedb1 = child<Cedb>(this);
  cedb1->setObjectName("cedb1");
  cedb1->edb1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  cedb1->edb1->setToolTip("dublu click: mareste");
  cedb1->edb1->setReadOnly(true);
  cedb1->set_cs("vzhelp.details");
  cedb1->tb1->setText("vzhelp.details");
  shp1->installEventFilter(this);
  img1->installEventFilter(this);
  // Remembers the anchor of each widget outside the pane, once, so widgets added to the window
  // later are not covered. The pane must therefore be built after them.
  for (QWidget* w : window_.findChildren<QWidget*>()) {
    if (w != this && !isAncestorOf(w)) map_.emplace_back(w, Frm::anchor(w));
  }
  window_.no_dimlimit = true;
  // The designed height is the lower limit and twice it the upper: 400 gives 400 to 800.
  window_.setMinimumHeight(window_.height());
  window_.setMaximumHeight(2 * window_.height());
  window_.setMinimumWidth(x());
  // The part of the window left of the pane; set_open adds the pane's width to it for the minimum
  // width.
  hostmnw_ = x();
  // Lays out the strip and text at once; null means there is no real event to pass to the base
  // class.
  resizeEvent(nullptr);
}

void Cntnhlp::anchors_clear() {
  // With anchors at 0, the window's resize in set_open leaves the other widgets where they are.
  for (const auto& [w, a] : map_) Frm::set_anchor(w, 0);
  Frm::set_anchor(this, 0);
}

void Cntnhlp::anchors_restore() {
  for (const auto& [w, a] : map_) Frm::set_anchor(w, a);
  Frm::set_anchor(this, kAnchorTop | kAnchorBottom | kAnchorRight);
}

void Cntnhlp::set_open(bool v) {
  if (v == open_) return;
  const int M = main_ != nullptr ? main_->width() : window_.width();
  // Dropped first, or the minimum set while open would stop the window from shrinking on closing.
  window_.setMinimumWidth(0);
  anchors_clear();
  // With M 1000 and a closed window 400 wide, the text gets 1000 - 390 - 20 = 590 and the pane
  // 602. With the pane at x 388 the window becomes 990 wide, W is 980, and it moves to 10 right of
  // the main window's left edge. Closing gives 388 + 12 = 400 again.
  const int w = v ? help_pane_text_width(M, window_.width()) : 0;
  cedb1->resize(w, cedb1->height());
  resize(kStripWidth + w, height());
  window_.resize(x() + width(), window_.height());
  window_.setMinimumWidth(width() + hostmnw_);
  const int W = window_.width() - 10;
  const int main_x = main_ != nullptr ? main_->x() : 0;
  window_.move(main_x + (M - W) / 2, window_.y());
  // Only now, with the final size and place set, may the widgets follow the window again.
  anchors_restore();
  open_ = v;
  cedb1->setVisible(v);
}

bool Cntnhlp::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == shp1 || watched == img1) && e->type() == QEvent::MouseButtonPress) {
    set_open(!open_);
    return true;
  }
  return Cntn::eventFilter(watched, e);
}

void Cntnhlp::resizeEvent(QResizeEvent* e) {
  if (e != nullptr) Cntn::resizeEvent(e);
  shp1->setGeometry(0, 0, kStripWidth, height());
  // Centres the 16-pixel picture on the strip: a height of 200 puts it at 92.
  img1->setGeometry(0, height() / 2 - 8, kStripWidth, 16);
  // max keeps the width from going negative when the pane is narrower than its strip.
  cedb1->setGeometry(kStripWidth, 0, std::max(0, width() - kStripWidth), height());
}

}  // namespace ui
