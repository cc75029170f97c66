/*
 * Runs the bulk transfer on the interface thread and shows its progress through a callback. The
 * constructor lists the catalogue's tables as waiting rows; start() then hooks itself in front of
 * the caller's progress function, redraws the changed row and the total at each call, and handles
 * waiting events. The buttons and Ctrl+Enter only clear go_, which the callback returns to the
 * transfer, so a stop takes effect at the next report and not in the middle of a step.
 */
#include "ui/structure/doxfer_window.h"

#include <fmt/format.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/structure/actstru_run_windows.h"

namespace ui {
namespace {

// The order must match the header labels and both cells arrays; kColumns comes last so that it
// equals the number of columns.
enum Column { kNcrt, kActiv, kFile, kRcc, kStatus, kTime, kLog, kColumns };

QColor progress_colour(const sql::XferTable& t) {
  // Tested first, so a failed table is red however many codes it has gathered. Only a log that
  // starts with "ERROR" counts, not one that has the word further on.
  if (t.log.rfind("ERROR", 0) == 0) return QColor(222, 0, 0);
  const size_t n = t.codes.size();
  if (n < 3) return QColor(144, 144, 144);
  if (n < 6) return QColor(122, 122, 122);
  if (n == 6) return QColor(88, 88, 88);
  return QColor(44, 44, 44);
}

}  // namespace

DoxferWindow::DoxferWindow(FormEnv env, sql::DoxferEnv transfer, QWidget* parent)
    : Frm(std::move(env), parent), transfer_(std::move(transfer)) {
  setObjectName("doxfer");
  setWindowTitle("TRANSFER DATE LA SQL-SERVER");
  auto* outer = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  files_ = new QTableWidget(this);
  files_->setColumnCount(kColumns);
  files_->setHorizontalHeaderLabels({"NCRT", "ACTIV", "FILE", "RCC", "STATUS", "TIME", "LOG"});
  files_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  files_->verticalHeader()->setDefaultSectionSize(14);
  pages->addTab(files_, "STARE FISIERE");
  outer->addWidget(pages);
  run_log_ = new QPlainTextEdit(this);
  run_log_->setReadOnly(true);
  run_log_->setToolTip("dublu-click: open");
  // Mouse events of a text edit arrive at its viewport, so a filter on the edit itself would not
  // see the double click.
  run_log_->viewport()->installEventFilter(this);
  outer->addWidget(run_log_);
  auto* buttons = new QHBoxLayout();
  ok_ = new Cmd(this);
  ok_->setText("&Ok");
  stop_ = new Cmd(this);
  stop_->setText("&Stop");
  buttons->addWidget(ok_);
  buttons->addWidget(stop_);
  outer->addLayout(buttons);
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] {
    // Closing during a run must also end the run, hence the flag before release().
    go_ = false;
    release();
  });
  QObject::connect(stop_, &QAbstractButton::clicked, this, [this] { go_ = false; });

  // The rows, from the catalogue, before anything runs.
  for (const sql::VZ_ACTSTRU& entry : transfer_.catalogue.items()) {
    sql::XferTable t;
    t.ali = rt::ascii_lower(entry.table);
    // ii counts from 1 and is the link between a report and its row: table ii sits in rows_[ii -
    // 1] and in grid row ii - 1.
    t.ii = static_cast<int>(rows_.size()) + 1;
    rows_.push_back(t);
  }
  // One row more than there are tables; the last one holds the total.
  files_->setRowCount(static_cast<int>(rows_.size()) + 1);
  for (const sql::XferTable& t : rows_) show_row(t);
  show_total();
}

const sql::DoxferResult& DoxferWindow::start() {
  if (started_) return result_;
  // Set before the transfer begins, because events are handled during the run and a second call
  // arriving then must not start another one.
  started_ = true;
  // The caller's function is copied before it is replaced, so that the new one can still call it.
  auto outer = transfer_.progress;
  transfer_.progress = [this, outer](const sql::XferTable& t) {
    // Stored before show_total(), which adds up rows_ and would otherwise lag one report behind.
    if (t.ii >= 1 && t.ii <= static_cast<int>(rows_.size())) rows_[t.ii - 1] = t;
    show_row(t);
    show_total();
    if (t.status == -1) {
      run_log_->appendPlainText(to_q("\r\n" + t.ali + ":\r\n" + t.log, env().code_page));
      run_log_->moveCursor(QTextCursor::End);
    }
    // Lets a waiting click or key press clear go_ before it is returned below; without it the
    // window would not react until the transfer ends.
    QApplication::processEvents();
    // The caller's function can end the run but not revive it, since go_ is never set back to
    // true.
    if (outer && !outer(t)) go_ = false;
    return go_;
  };
  result_ = sql::doxfer(transfer_);
  if (result_.status) {
    // The complete log replaces the entries appended along the way.
    run_log_->setPlainText(to_q(result_.log, env().code_page));
    run_log_->moveCursor(QTextCursor::End);
  } else {
    run_log_->setPlainText(to_q(result_.status.error().message, env().code_page));
  }
  if (messages()) messages()->ww(1, "Done...");
  return result_;
}

void DoxferWindow::show_row(const sql::XferTable& t) {
  const int r = t.ii - 1;
  // Refuses the total row too: with one table the grid has 2 rows, so ii 1 gives row 0 and passes,
  // while ii 2 gives row 1 and is dropped.
  if (r < 0 || r >= files_->rowCount() - 1) return;
  const QString cells[kColumns] = {
      QString::number(t.ii),           t.status == 4 ? QString::fromUtf8("\xC2\xB7") : QString(),
      QString::fromStdString(t.ali),   QString::number(t.rcc),
      QString::fromStdString(t.codes), QString::number(t.seconds, 'f', 3),
      to_q(t.log, env().code_page)};
  const QColor colour = progress_colour(t);
  for (int c = 0; c < kColumns; ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setForeground(colour);
    if (t.status == 4) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
    // The grid takes ownership of the new item and deletes the one it replaces.
    files_->setItem(r, c, item);
  }
}

void DoxferWindow::show_total() {
  long long rcc = 0;
  double seconds = 0;
  bool begun = false;
  for (const sql::XferTable& t : rows_) {
    rcc += t.rcc;
    seconds += t.seconds;
    // The total row gets its dot once some table has left status 0, and keeps it while that holds.
    begun = begun || t.status != 0;
  }
  const int r = files_->rowCount() - 1;
  const QString cells[kColumns] = {QString(),  begun ? QString::fromUtf8("\xC2\xB7") : QString(),
                                   "~ Total:", QString::number(rcc),
                                   QString(),  QString::number(seconds, 'f', 3),
                                   QString()};
  for (int c = 0; c < kColumns; ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    files_->setItem(r, c, item);
  }
}

void DoxferWindow::open_log() {
  // A second call closes the open log instead of opening another. The guarded pointer turns null
  // when that window is destroyed.
  if (log_window_) {
    log_window_->close();
    return;
  }
  const std::string path = transfer_.dpath + "acstruxlog.txt";
  {
    // The inner block closes the stream, so the text is on disk before the viewer opens the file;
    // binary mode keeps the line ends as they are.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << result_.log;
  }
  auto w = open_actstru_log(env(), path, 0, 0, this);
  if (w) {
    log_window_ = *w;
  } else if (messages()) {
    messages()->msgbox("Eroare", {w.error().message});
  }
}

void DoxferWindow::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      (e->modifiers() & Qt::ControlModifier)) {
    go_ = false;
    return;
  }
  Frm::keyPressEvent(e);
}

bool DoxferWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == run_log_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    open_log();
    // Swallows the event, so the edit does not also select the word under the mouse.
    return true;
  }
  return Frm::eventFilter(watched, e);
}

}  // namespace ui
