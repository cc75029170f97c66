/*
 * Provides a modal list that returns the index of the chosen entry, and two small text helpers for
 * the dialogs that use it. position_of() gives the row a list starts on, and title_line() the
 * framed title.
 */
#include "ui/stockreports/balance_windows/pick_list.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/display/qt_text.h"

namespace stockui {

std::optional<int> pick_list(QWidget* parent, const char* name, const QString& title,
                             const std::vector<QString>& entries, int start) {
  // With nothing to choose from no dialog opens, and the caller sees the same result as after Esc.
  if (entries.empty()) return std::nullopt;
  QDialog d(parent);
  d.setObjectName(name);
  d.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  list->setObjectName(QString(name) + "_list");
  for (const QString& e : entries) list->addItem(e);
  layout->addWidget(list);
  // A start outside the entries falls back to the first row.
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

QString title_line(const std::string& title) {
  const int width = 37, len = static_cast<int>(title.size());
  // The odd position goes to the right: a title of 20 gets 8 lines before it and 9 after. A title
  // of 37 or more gets none.
  const int left = std::max(0, (width - len) / 2), right = std::max(0, width - len - left);
  return QString(left, QChar(0x2500)) + ui::to_q(title) + QString(right, QChar(0x2500));
}

int position_of(const std::vector<std::string>& names, const std::string& typed) {
  // An empty typed text begins every name and so gives 0, the same answer as no match.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].starts_with(typed)) return static_cast<int>(i);
  return 0;
}

}  // namespace stockui
