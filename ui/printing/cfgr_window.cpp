/*
 * Edits the port map in a table that serves as the working copy. Adding and deleting rows touch
 * the table alone; save_click builds a fresh map from the cells, saves it, and only then replaces
 * the caller's map. cfgr loads a map of its own for this and opens no window when the load fails.
 */
#include "ui/printing/cfgr_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

QPushButton* add_button(QWidget* parent, QHBoxLayout* row, const char* name, const char* text) {
  auto* b = child<QPushButton>(caption(text), parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them while
  // the user works in the table.
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

// A freshly inserted row has no items until something is put in its cells, so a missing item reads
// as an empty string.
std::string cell(const QTableWidget* t, int row, int col) {
  const QTableWidgetItem* item = t->item(row, col);
  return item ? from_q(item->text()) : std::string();
}

}  // namespace

CfgrWindow::CfgrWindow(printing::PortMap& map, std::string folder, lib::Messages& messages,
                       QWidget* parent)
    : QDialog(parent), map_(map), folder_(std::move(folder)), messages_(messages) {
  setObjectName("cfgr");
  setWindowTitle(to_q(printing::kCfgrCaption));
  auto* layout = child<QVBoxLayout>(this);
  table_ = child<QTableWidget>(static_cast<int>(map.rows.size()), 2, this);
  table_->setObjectName("porturi");
  table_->setHorizontalHeaderLabels({"port", "destinatie"});
  table_->horizontalHeader()->setStretchLastSection(true);
  for (size_t i = 0; i < map.rows.size(); ++i) {
    const int r = static_cast<int>(i);
    table_->setItem(r, 0, child<QTableWidgetItem>(to_q(map.rows[i].port)));
    table_->setItem(r, 1, child<QTableWidgetItem>(to_q(map.rows[i].target)));
  }
  layout->addWidget(table_);
  auto* row = child<QHBoxLayout>();
  QPushButton* add = add_button(this, row, "adauga", "\\<Adauga");
  QPushButton* del = add_button(this, row, "sterge", "S\\<terge");
  QPushButton* save = add_button(this, row, "salvare", "\\<Salvare");
  QPushButton* cancel = add_button(this, row, "renunta", "\\<Renunta");
  layout->addLayout(row);
  connect(add, &QPushButton::clicked, this, [this] {
    table_->insertRow(table_->rowCount());
    table_->setCurrentCell(table_->rowCount() - 1, 0);
  });
  connect(del, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no cell is current, and then there is nothing to remove.
    if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
  });
  connect(save, &QPushButton::clicked, this, [this] { save_click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* CfgrWindow::button(const char* name) const { return findChild<QPushButton*>(name); }

void CfgrWindow::save_click() {
  printing::PortMap edited;
  // Each row is passed on in table order, empty ones included; the checking is left to
  // PortMap::save.
  for (int r = 0; r < table_->rowCount(); ++r)
    edited.rows.push_back({cell(table_, r, 0), cell(table_, r, 1)});
  if (rt::Status st = edited.save(folder_); !st) {
    messages_.msgbox("-!!!- ", {st.error().message});
    return;
  }
  // Reached only after a successful save, so a refused edit leaves the caller's map unchanged
  // while the table keeps what was typed.
  map_ = std::move(edited);
  accept();
}

void cfgr(const std::string& folder, lib::Messages& messages, QWidget* parent) {
  auto map = printing::PortMap::load(folder);
  if (!map) {
    messages.msgbox("-!!!- ", {map.error().message});
    return;
  }
  CfgrWindow w(*map, folder, messages, parent);
  w.exec();
}

}  // namespace ui
