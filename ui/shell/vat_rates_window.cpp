/*
 * Fills a two-column table from the caller's rows and lets each spin box write its new rate
 * straight back into them, so there is no save step and Escape keeps what was changed. The window
 * holds references to the rows and the layout bytes: both must outlive it, and the vector must not
 * change size while it is open.
 */
#include "ui/shell/vat_rates_window.h"

#include <QHeaderView>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

VatRatesWindow::VatRatesWindow(std::vector<shell::VatRow>& rows, QByteArray& layout,
                               QWidget* parent)
    : QDialog(parent), rows_(rows), layout_(layout) {
  setObjectName("tvaini");
  setWindowTitle(to_q(shell::kVatListTitle));
  auto* box = new QVBoxLayout(this);
  table_ = new QTableWidget(static_cast<int>(rows_.size()), 2, this);
  table_->setObjectName("tvaini_list");
  table_->setHorizontalHeaderLabels({"nume", "valoare"});
  table_->verticalHeader()->hide();
  table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QString(10, 'W')));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    auto* name = new QTableWidgetItem(to_q(rows_[r].nume));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(r, 0, name);
    auto* rate = new QSpinBox(table_);
    rate->setObjectName(QString("valoare%1").arg(r + 1));
    rate->setRange(0, 99);
    rate->setValue(rows_[r].valoare);
    // Connected after setValue, so filling the box does not fire it. The captured r stays valid
    // because rows keep their places.
    QObject::connect(rate, &QSpinBox::valueChanged, this,
                     [this, r](int v) { rows_[r].valoare = v; });
    table_->setCellWidget(r, 1, rate);
  }
  box->addWidget(table_);
  if (!layout_.isEmpty()) restoreGeometry(layout_);
}

VatRatesWindow::~VatRatesWindow() { layout_ = saveGeometry(); }

void vat_rates_list(std::vector<shell::VatRow>& rows, QByteArray& layout, QWidget* parent) {
  VatRatesWindow w(rows, layout, parent);
  w.exec();
}

}  // namespace ui
