#include "ui/stockreports/balance_windows/pick_list.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace stockui {

std::optional<int> pick_list(QWidget* parent, const char* name, const QString& title,
                             const std::vector<QString>& entries, int start) {
  if (entries.empty()) return std::nullopt;
  QDialog d(parent);
  d.setObjectName(name);
  d.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  list->setObjectName(QString(name) + "_list");
  for (const QString& e : entries) list->addItem(e);
  layout->addWidget(list);
  list->setCurrentRow(start >= 0 && start < static_cast<int>(entries.size()) ? start : 0);
  std::optional<int> chosen;
  QObject::connect(list, &QListWidget::itemActivated, &d, [&](QListWidgetItem* item) {
    chosen = list->row(item);
    d.accept();
  });
  d.resize(360, 260);
  list->setFocus();
  d.exec();
  return chosen;
}

}  // namespace stockui
