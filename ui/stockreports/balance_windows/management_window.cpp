#include "ui/stockreports/balance_windows/management_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/output/listing_window.h"
#include "ui/stockreports/balance_windows/pick_list.h"

namespace stockui {

namespace {

QLineEdit* make_box(QWidget* parent, const char* name, int width) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMinimumWidth(width);
  return b;
}

}  // namespace

ManagementWindow::ManagementWindow(stock::ManagementReport& report, ManagementWindowDeps deps,
                                   QWidget* parent)
    : QDialog(parent), r_(report), deps_(std::move(deps)) {
  setObjectName(r_.global() ? "dt" : "dtlp");
  setWindowTitle(ui::to_q(stock::report_text::kTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  auto row_of = [&](const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    column->addLayout(row);
    return row;
  };
  if (!r_.global()) {
    lopa_ = make_box(this, "txtLopa", 240);
    row_of("Gestiune:")->addWidget(lopa_);
    lopa_->installEventFilter(this);
  }
  dat1_ = make_box(this, "txtDat1", 90);
  dat2_ = make_box(this, "txtDat2", 90);
  auto* period = row_of("Perioada:");
  period->addWidget(dat1_);
  period->addWidget(new QLabel("-", this));
  period->addWidget(dat2_);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"OK", "Renunta"};
  const char* names[] = {"pbOk", "pbRenunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(names[i]);
    b->setAutoDefault(false);
    if (i == 0) b->setDefault(true);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { dtlppbv(i + 1); });
  }
  column->addLayout(buttons);
  refresh();
}

void ManagementWindow::refresh() {
  if (lopa_) lopa_->setText(ui::to_q(r_.place.lopa));
  dat1_->setText(ui::to_q(ui::box_date_text(r_.dat1)));
  dat2_->setText(ui::to_q(ui::box_date_text(r_.dat2)));
}

bool ManagementWindow::take_dates() {
  for (auto [box, to] : {std::pair{dat1_, &r_.dat1}, std::pair{dat2_, &r_.dat2}}) {
    const auto d = ui::box_date_of(ui::from_q(box->text()));
    if (!d) {
      if (deps_.messages) deps_.messages->ww(3, "Data nu este corecta: " + ui::from_q(box->text()));
      box->setFocus();
      return false;
    }
    *to = *d;
  }
  return true;
}

bool ManagementWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != lopa_) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      on_entry_ = ui::from_q(lopa_->text());
      break;
    case QEvent::FocusOut:
      if (ui::from_q(lopa_->text()) != on_entry_) lookup();
      break;
    case QEvent::ContextMenu:
      lookup();
      return true;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->modifiers() & Qt::ControlModifier) &&
          (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        lookup();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

void ManagementWindow::lookup() {
  std::vector<PickEntry> entries;
  int start = 0;
  const auto typed = r_.place_starting(lib::trimmed(ui::from_q(lopa_->text())));
  const QColor outside(44, 88, 144);
  for (size_t i = 0; i < r_.places().size(); ++i) {
    const stock::BalancePlace& p = r_.places()[i];
    if (typed && p.tl == typed->tl && p.lp == typed->lp) start = static_cast<int>(i);
    char code[16];
    std::snprintf(code, sizeof code, "%5lld", static_cast<long long>(p.lp));
    entries.push_back({ui::to_q(p.lopa + "  " + code + "  " + p.tl),
                       p.tl.empty() ? std::nullopt : std::optional<QColor>(outside)});
  }
  if (auto i = pick_list(this, "frmgklp", stock::report_text::kPlaceCaption, entries, start))
    r_.place = r_.places()[*i];
  on_entry_ = r_.place.lopa;
  refresh();
  activateWindow();
}

void ManagementWindow::dtlppbv(int button) {
  if (button == 2) {
    done(QDialog::Rejected);
    return;
  }
  if (!take_dates() || !deps_.messages) return;
  output::LisCaller caller;
  caller.rpath = deps_.rpath;
  caller.repof = r_.repof();
  caller.range = r_.range();
  caller.msg = "Listare...";
  caller.lla = 1;
  caller.alias = stock::report_text::kCursor;
  output::Lis lis(caller, deps_.report, *deps_.messages);
  ui::LisWindow w(lis, this);
  w.exec();
}

}  // namespace stockui
