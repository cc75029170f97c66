#include "ui/nomenclatures/scripts/retusuri_window.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QPlainTextEdit* read_only_box(QWidget* parent, const char* name) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setReadOnly(true);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return t;
}

bool is_ctrl_enter(const QKeyEvent& k) {
  return (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) &&
         (k.modifiers() & Qt::ControlModifier);
}

}  // namespace

RetusuriWindow::RetusuriWindow(FormEnv env, nom::UserScripts& scripts,
                               nom::UserScripts::ConfigBrowse browse, QWidget* parent)
    : Frm(std::move(env), parent), scripts_(scripts), browse_(std::move(browse)) {
  setObjectName("retusuri");
  setWindowTitle(to_q(nom::kRetusuriTitle));
  // No window menu box: a title bar without the system menu and its close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  lst_ = new QListWidget(this);
  lst_->setObjectName("lst");
  layout->addWidget(lst_, 3);
  descr_ = read_only_box(this, "descr");
  layout->addWidget(descr_, 2);
  auto* buttons = new QHBoxLayout();
  QPushButton* start = button(this, "start", "Start");
  QPushButton* renunta = button(this, "renunta", "Renunta");
  QPushButton* config = button(this, "config", "Config");
  buttons->addWidget(start);
  buttons->addWidget(renunta);
  buttons->addWidget(config);
  layout->addLayout(buttons);
  cfgtxt_ = read_only_box(this, "cfgtxt");
  cfgtxt_->setStatusTip(to_q(nom::kCfgtxtStatus));
  cfgtxt_->setToolTip(to_q(nom::kCfgtxtStatus));
  layout->addWidget(cfgtxt_, 1);
  log_ = button(this, "log", "log");
  layout->addWidget(log_, 0, Qt::AlignRight);
  resize(420, 460);

  connect(start, &QPushButton::clicked, this, [this] { start_click(); });
  connect(renunta, &QPushButton::clicked, this, [this] { reject(); });
  connect(config, &QPushButton::clicked, this, [this] { config_click(); });
  connect(log_, &QPushButton::clicked, this, [this] { log_click(); });
  connect(lst_, &QListWidget::currentRowChanged, this, [this](int row) { row_changed(row); });
  connect(lst_, &QListWidget::itemDoubleClicked, this, [this] { start_click(); });
  lst_->installEventFilter(this);
  lst_->viewport()->installEventFilter(this);
  cfgtxt_->viewport()->installEventFilter(this);
  fill();
  lst_->setFocus();
}

void RetusuriWindow::fill() {
  const int32_t at = scripts_.recno();
  auto rows = scripts_.rows();
  if (!rows) {
    if (messages()) messages()->warn(rows.error().message);
    return;
  }
  recnos_.clear();
  const QSignalBlocker quiet(lst_);
  lst_->clear();
  int current = rows->empty() ? -1 : 0;
  for (const nom::ScriptRow& r : *rows) {
    if (r.recno == at) current = static_cast<int>(recnos_.size());
    recnos_.push_back(r.recno);
    lst_->addItem(to_q(r.name));
  }
  lst_->setCurrentRow(current);
  if (current >= 0) (void)scripts_.go(recnos_[static_cast<size_t>(current)]);
  show_row();
}

void RetusuriWindow::row_changed(int row) {
  if (row < 0 || row >= static_cast<int>(recnos_.size())) return;
  if (rt::Status s = scripts_.go(recnos_[static_cast<size_t>(row)]); !s) {
    if (messages()) messages()->warn(s.error().message);
  }
  show_row();
}

void RetusuriWindow::show_row() {
  descr_->setPlainText(to_q(scripts_.descr()));
  cfgtxt_->setPlainText(to_q(scripts_.cfgtxt()));
  log_->setEnabled(scripts_.has_log());
}

void RetusuriWindow::start_click() {
  if (recnos_.empty()) return;
  scripts_.start();
  show_row();
}

void RetusuriWindow::config_click() {
  if (recnos_.empty() || !scripts_.has_config()) return;
  scripts_.config(browse_);
  show_row();
}

void RetusuriWindow::log_click() {
  if (!recnos_.empty()) scripts_.log();
}

bool RetusuriWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lst_) {
    if (e->type() == QEvent::FocusIn) {
      scripts_.enter();
      // The window system hands the focus over before the press that took it arrives.
      focused_by_press_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
    }
    if (e->type() == QEvent::KeyPress && is_ctrl_enter(*static_cast<QKeyEvent*>(e))) {
      start_click();
      return true;
    }
  } else if (watched == lst_->viewport()) {
    // A right click while the list has the focus: the row under the pointer becomes current
    // as the list takes the press, then the list gets Ctrl+Enter. A press that gave the list
    // the focus found it without.
    if (e->type() == QEvent::MouseButtonPress) {
      const bool had_focus = lst_->hasFocus() && !focused_by_press_;
      focused_by_press_ = false;
      if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && had_focus) {
        QCoreApplication::postEvent(
            lst_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier));
      }
    }
  } else if (watched == cfgtxt_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    config_click();
    return true;
  }
  return Frm::eventFilter(watched, e);
}

nom::UserScripts::ConfigBrowse retusuri_browse(FormEnv env, rt::Session& session,
                                               const grid::HostRegistry& hosts, QWidget* parent) {
  return [env = std::move(env), &session, &hosts, parent](std::string_view alias,
                                                          std::string_view title) {
    rt::WorkArea* area = session.area(alias);
    if (!area) return false;
    std::string every;
    for (const rt::FieldInfo& f : area->afields()) {
      if (!every.empty()) every += ",";
      every += rt::ascii_lower(f.name);
    }
    grid::Wbr1 w(env, session, hosts, std::string(alias), {}, parent);
    if (!w.init("<" + every + ">")) return false;
    w.p.title = std::string(title);
    w.setWindowTitle(to_q(title));
    return w.show_modal();
  };
}

}  // namespace ui
