#include "ui/base/dialogs/qt_messages.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/base/dialogs/message_layout.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// Ends a local event loop on the first key press or mouse click anywhere in the program. The
// key is taken, as the run time's inkey takes it from the keyboard buffer: the key that
// answers "Apasati o tasta..." does not also reach the box that has the focus. Only that first
// one: a click that ends the wait may open a window before the loop returns (a button pressed
// while a message shows), and the keys typed there are that window's.
class InputWatcher : public QObject {
 public:
  explicit InputWatcher(QEventLoop& loop) : loop_(loop) { qApp->installEventFilter(this); }
  ~InputWatcher() override { qApp->removeEventFilter(this); }
  int key = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (answered_) return false;
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      key = k->text().isEmpty() ? k->key() : k->text().at(0).unicode();
      if (k->key() == Qt::Key_Escape) key = lib::kKeyEsc;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) key = lib::kKeyEnter;
      answered_ = true;
      loop_.quit();
      return true;
    } else if (e->type() == QEvent::MouseButtonPress) {
      answered_ = true;
      loop_.quit();
    }
    return false;
  }

 private:
  QEventLoop& loop_;
  bool answered_ = false;
};

// Waits up to `seconds` (forever when <= 0) or until a key or a click; the key, or 0.
int wait_input(double seconds) {
  QEventLoop loop;
  InputWatcher watch(loop);
  QTimer timer;
  if (seconds > 0) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(seconds * 1000));
  }
  loop.exec();
  return watch.key;
}

// A modal dialog only its buttons close: no window buttons, Esc does nothing.
class ButtonDialog : public QDialog {
 public:
  explicit ButtonDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
  }
  int pressed = 0;
  QPushButton* add_button(QHBoxLayout* row, const QString& text, int value, const char* name) {
    auto* b = child<QPushButton>(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, value] {
      pressed = value;
      accept();
    });
    row->addWidget(b);
    return b;
  }

 protected:
  void reject() override {}
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

QLabel* row_label(QWidget* parent, const QString& text, int columns, bool large) {
  auto* l = child<QLabel>(text, parent);
  QFont f("Courier New");
  f.setStyleHint(QFont::TypeWriter);
  if (large) f.setPointSize(f.pointSize() * 3 / 2 + 4);
  l->setFont(f);
  l->setFocusPolicy(Qt::NoFocus);
  l->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QString(columns, 'M')) * 3 / 4);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

void centre_on_screen(QWidget& w) {
  w.adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect a = s->availableGeometry();
    w.move(a.center() - QPoint(w.width() / 2, w.height() / 2));
  }
}

}  // namespace

class QtMessages::Pointer : public lib::PointerSurface {
 public:
  int mouse_pointer() const override { return shape_; }
  void set_mouse_pointer(int shape) override {
    if (shape_ == kWaitPointer) QGuiApplication::restoreOverrideCursor();
    shape_ = shape;
    if (shape_ == kWaitPointer) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  std::string mouse_icon() const override { return icon_; }
  void set_mouse_icon(std::string path) override { icon_ = std::move(path); }
  ~Pointer() override {
    if (shape_ == kWaitPointer) QGuiApplication::restoreOverrideCursor();
  }

 private:
  static constexpr int kWaitPointer = 11;  // the platform's hourglass
  int shape_ = 0;
  std::string icon_;
};

QtMessages::QtMessages(QWidget* main_window, rt::CodePage page)
    : main_(main_window), page_(page), pointer_(std::make_unique<Pointer>()) {}

QtMessages::~QtMessages() = default;

QString QtMessages::q(std::string_view bytes) const { return to_q(bytes, page_); }

std::string QtMessages::status_text() const {
  return status_ && status_->isVisible() ? from_q(status_->text(), page_) : std::string();
}

void QtMessages::status(std::string_view text, double seconds) {
  if (text.empty()) {
    if (status_) status_->hide();
    if (seconds > 0) QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    return;
  }
  if (!status_) {
    status_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    status_->setObjectName("ww");
    status_->setMargin(6);
    status_->setStyleSheet("background: #ffffe1; border: 1px solid #808080;");
  }
  status_->setText(q(text));
  status_->adjustSize();
  QRect area = main_ ? main_->geometry()
                     : (QGuiApplication::primaryScreen()
                            ? QGuiApplication::primaryScreen()->availableGeometry()
                            : QRect(0, 0, 1024, 768));
  status_->move(area.right() - status_->width() - 8, area.top() + 8);
  status_->show();
  status_->raise();
  if (seconds > 0) {
    wait_input(seconds);
    status_->hide();
  } else if (text.ends_with(lib::kPressAKey)) {
    // ww(-1): the base waits for the key through inkey.
  }
}

int QtMessages::question(std::string_view msg, std::string_view title, int top, bool large) {
  std::vector<std::string> rows = wrap_rows(nuda_unbreak(msg), 3, 39);
  ButtonDialog dlg(main_);
  dlg.setObjectName(large ? "nuda20" : "nuda");
  dlg.setWindowTitle(q(title));
  auto* layout = child<QVBoxLayout>(&dlg);
  auto* body = child<QHBoxLayout>();
  layout->addLayout(body);
  auto* icon = child<QLabel>(&dlg);
  icon->setPixmap(dlg.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  body->addWidget(icon, 0, Qt::AlignTop);
  auto* lines = child<QVBoxLayout>();
  body->addLayout(lines);
  for (size_t i = 0; i < rows.size(); ++i) {
    QLabel* l = row_label(&dlg, q(centred(rows[i], 40)), 40, large);
    l->setObjectName(QString("nuda_b%1").arg(i + 1));
    lines->addWidget(l);
  }
  auto* buttons = child<QHBoxLayout>();
  layout->addLayout(buttons);
  dlg.add_button(buttons, "&Nu", lib::kNuda_Nu, "nuda_nu");
  QPushButton* da = dlg.add_button(buttons, "&Da", lib::kNuda_Da, "nuda_da");
  da->setDefault(true);
  da->setFocus();
  centre_on_screen(dlg);
  if (top > 0) dlg.move(dlg.x(), top);
  dlg.pressed = lib::kNuda_Nu;
  dlg.exec();
  return dlg.pressed == lib::kNuda_Da ? lib::kNuda_Da : lib::kNuda_Nu;
}

int QtMessages::nuda(std::string_view msg, std::string_view title, int top) {
  return question(msg, title, top, false);
}

int QtMessages::nuda20(std::string_view msg, std::string_view title, int top) {
  return question(msg, title, top, true);
}

namespace {

void warning_window(QWidget* parent, const QString& name, const QString& caption,
                    const std::vector<QString>& rows, int columns) {
  ButtonDialog dlg(parent);
  dlg.setObjectName(name);
  dlg.setWindowTitle(caption);
  auto* layout = child<QVBoxLayout>(&dlg);
  for (const QString& r : rows) layout->addWidget(row_label(&dlg, r, columns, false));
  auto* buttons = child<QHBoxLayout>();
  layout->addLayout(buttons);
  QPushButton* ok = dlg.add_button(buttons, "&Ok", 1, (name + "_ok").toUtf8().constData());
  ok->setDefault(true);
  ok->setFocus();
  centre_on_screen(dlg);
  dlg.exec();
}

}  // namespace

void QtMessages::warn(std::string_view msg) {
  std::vector<QString> rows;
  for (const auto& r : wrap_rows(msg, 4, 40)) rows.push_back(q(centred(r, 40)));
  warning_window(main_, "warn4", QString(), rows, 40);
}

void QtMessages::gwarn(std::string_view msg) {
  std::vector<QString> rows;
  for (const auto& r : wrap_rows(msg, 3, 74)) rows.push_back(q(centred(r, 74)));
  warning_window(main_, "gwarn", " ATENTIE ! ", rows, 74);
}

int QtMessages::ster(int delnr) {
  ButtonDialog dlg(main_);
  dlg.setObjectName("ster");
  auto* layout = child<QVBoxLayout>(&dlg);
  auto* top = child<QHBoxLayout>();
  layout->addLayout(top);
  auto* icon = child<QLabel>(&dlg);
  icon->setPixmap(dlg.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  top->addWidget(icon);
  top->addWidget(child<QLabel>("Atentie!", &dlg));
  auto* count = child<QHBoxLayout>();
  layout->addLayout(count);
  count->addWidget(child<QLabel>("Se vor sterge ", &dlg));
  auto* n = child<QLabel>(QString("%1").arg(delnr, 6), &dlg);
  n->setObjectName("delnr");
  n->setFrameShape(QFrame::Box);
  count->addWidget(n);
  count->addWidget(child<QLabel>("pozitii,", &dlg));
  layout->addWidget(child<QLabel>("confirmati stergerea?", &dlg));
  auto* buttons = child<QHBoxLayout>();
  layout->addLayout(buttons);
  dlg.add_button(buttons, "&Da", 1, "ster_da");
  QPushButton* nu = dlg.add_button(buttons, "&Nu", 2, "ster_nu");
  nu->setDefault(true);
  nu->setFocus();
  centre_on_screen(dlg);
  dlg.exec();
  return dlg.pressed == lib::kSter_Da ? lib::kSter_Da : lib::kSter_Nu;
}

namespace {

int show_box(QWidget* parent, const BoxLayout& box, rt::CodePage page) {
  QMessageBox mb(parent);
  mb.setObjectName("msgbox");
  mb.setWindowTitle(to_q(box.caption, page));
  QString text = to_q(box.text, page);
  text.replace('\r', '\n');
  mb.setText(text);
  bool yes_no = box.style & kMbYesNo;
  int icon = box.style & (kMbIconStop | kMbIconQuestion | kMbIconInformation);
  mb.setIcon(icon == kMbIconStop       ? QMessageBox::Critical
             : icon == kMbIconQuestion ? QMessageBox::Question
                                       : QMessageBox::Information);
  if (yes_no) {
    mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    mb.setDefaultButton(box.style & kMbDefButton2 ? QMessageBox::No : QMessageBox::Yes);
    mb.setEscapeButton(QMessageBox::No);
  } else {
    mb.setStandardButtons(QMessageBox::Ok);
  }
  int r = mb.exec();
  if (!yes_no) return lib::kOk;
  return r == QMessageBox::Yes ? lib::kYes : lib::kNo;
}

TextWidth width_in(const QFont& font, rt::CodePage page) {
  QFontMetricsF m(font);
  double avg = std::max(1.0, m.averageCharWidth());
  return [m, avg, page](std::string_view s) { return m.horizontalAdvance(to_q(s, page)) / avg; };
}

}  // namespace

int QtMessages::msgbox(std::string_view title, const std::vector<std::string>& lines) {
  std::vector<std::string> ten(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 10));
  return show_box(main_, msgbox_layout(title, ten, width_in(QApplication::font(), page_)), page_);
}

int QtMessages::msgbox1(std::string_view title, const std::vector<std::string>& lines) {
  std::vector<std::string> ten(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 10));
  return show_box(main_, msgbox1_layout(title, ten, width_in(QApplication::font(), page_)), page_);
}

int QtMessages::yes_no_cancel(std::string_view title, std::string_view text) {
  QMessageBox mb(main_);
  mb.setObjectName("yes_no_cancel");
  mb.setWindowTitle(q(title));
  mb.setText(q(text));
  mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  int r = mb.exec();
  return r == QMessageBox::Yes ? lib::kYes : r == QMessageBox::No ? lib::kNo : lib::kCancel;
}

int QtMessages::okcancel(std::string_view title, std::string_view text) {
  QMessageBox mb(main_);
  mb.setObjectName("okcancel");
  mb.setWindowTitle(q(title));
  mb.setText(q(text));
  mb.setIcon(QMessageBox::Question);
  mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  mb.setDefaultButton(QMessageBox::Cancel);
  mb.setEscapeButton(QMessageBox::Cancel);
  return mb.exec() == QMessageBox::Ok ? lib::kOk : lib::kCancel;
}

void QtMessages::sayc(std::string_view msg) {
  if (progress_) {
    progress_->setText(q(msg));
    return;
  }
  status(msg, 0);
}

int QtMessages::inkey(std::optional<double> wait_seconds) {
  if (!wait_seconds) {
    QEventLoop loop;
    InputWatcher watch(loop);
    QCoreApplication::processEvents();
    return watch.key;
  }
  return wait_input(*wait_seconds);
}

std::string QtMessages::getfile(const lib::FileDialog& d) {
  QString filter;
  if (!d.extensions.empty()) {
    QString exts = q(d.extensions);
    QStringList parts = exts.split(';', Qt::SkipEmptyParts);
    for (QString& p : parts) p = "*." + p.trimmed();
    filter = parts.join(' ');
  }
  QString path = QFileDialog::getOpenFileName(main_, q(d.title.empty() ? d.text : d.title),
                                              q(d.folder), filter);
  return from_q(path, page_);
}

lib::PointerSurface& QtMessages::screen() { return *pointer_; }

}  // namespace ui
