#include "ui/stockreports/stock_list/offer_table_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "stockreports/stock_list/offer_selection.h"
#include "ui/base/display/qt_text.h"

namespace stockui {

namespace {

using ui::to_q;

struct Column {
  const char* field;
  const char* title;
  bool price;
};
constexpr Column kColumns[] = {{"dema", "Denumire", false},    {"cath", "Caracteristici", false},
                               {"den", "Grupa", false},        {"prva", "Pret vanz.", true},
                               {"prv1", "Pret vanz.1", true},  {"pcua", "Pret cu amanuntul", true},
                               {"prun", "Pret gestiune", true}};

QString cell_text(const rt::Value& v) {
  if (v.is_number()) return to_q(v.number().to_string(4));
  if (v.is_text()) return to_q(v.text()).trimmed();
  return {};
}

}  // namespace

OfferTableWindow::OfferTableWindow(rt::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("ofpbrw");
  setWindowTitle(to_q("Tabel"));
  auto* root = new QVBoxLayout(this);
  table_ = new QTableWidget(this);
  table_->setObjectName("grdOfp");
  table_->setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList titles;
  for (const Column& c : kColumns) titles << to_q(c.title);
  table_->setHorizontalHeaderLabels(titles);
  table_->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  auto* del = new QPushButton(to_q("Sterge"), this);
  del->setObjectName("cmdSterge");
  del->setAutoDefault(false);
  auto* print = new QPushButton(to_q("Listare"), this);
  print->setObjectName("cmdListare");
  print->setDefault(true);
  auto* cancel = new QPushButton(to_q("Renunta"), this);
  cancel->setObjectName("cmdRenunta");
  cancel->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(del);
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  connect(del, &QPushButton::clicked, this, [this] { toggle_deleted(table_->currentRow()); });
  connect(print, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(table_, &QTableWidget::cellChanged, this, &OfferTableWindow::take);
  fill();
  resize(900, 500);
}

void OfferTableWindow::fill() {
  rt::WorkArea* a = session_.area(stock::kOfferCursor);
  if (!a) return;
  filling_ = true;
  const int n = static_cast<int>(a->reccount());
  table_->setRowCount(n);
  for (int r = 0; r < n; ++r) {
    if (!a->go(r + 1)) break;
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
      auto v = a->value(kColumns[c].field);
      auto* item = new QTableWidgetItem(v ? cell_text(*v) : QString());
      if (!kColumns[c].price) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      item->setData(Qt::UserRole, a->deleted());
      if (a->deleted()) item->setForeground(Qt::gray);
      table_->setItem(r, c, item);
    }
  }
  filling_ = false;
  if (n > 0) table_->setCurrentCell(0, 0);
}

void OfferTableWindow::take(int row, int column) {
  if (filling_ || column < 0 || column >= static_cast<int>(std::size(kColumns))) return;
  rt::WorkArea* a = session_.area(stock::kOfferCursor);
  if (!a || !kColumns[column].price || !a->go(row + 1)) return;
  const std::string typed = ui::from_q(table_->item(row, column)->text().trimmed());
  const auto d = rt::Decimal::parse(typed);
  if (d && !(*d < rt::Decimal(0)))
    (void)a->replace({{kColumns[column].field, rt::Value::numeric(*d)}});
  // What was refused goes back to the stored value.
  auto v = a->value(kColumns[column].field);
  filling_ = true;
  table_->item(row, column)->setText(v ? cell_text(*v) : QString());
  filling_ = false;
}

void OfferTableWindow::toggle_deleted(int row) {
  rt::WorkArea* a = session_.area(stock::kOfferCursor);
  if (!a || row < 0 || row >= table_->rowCount() || !a->go(row + 1)) return;
  const bool was = a->deleted();
  rt::Scope one;
  one.kind = rt::Scope::Kind::Record;
  one.count = row + 1;
  if (was ? !a->recall(one) : !a->delete_records(one)) return;
  (void)a->go(row + 1);
  for (int c = 0; c < table_->columnCount(); ++c) {
    if (QTableWidgetItem* item = table_->item(row, c)) {
      item->setData(Qt::UserRole, a->deleted());
      item->setForeground(a->deleted() ? Qt::gray : table_->palette().text());
    }
  }
}

void OfferTableWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    toggle_deleted(table_->currentRow());
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace stockui
