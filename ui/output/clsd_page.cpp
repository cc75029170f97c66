#include "ui/output/clsd_page.h"

#include <QLabel>
#include <QLineEdit>

namespace ui {

QWidget* ClsdPage::find(std::string_view name) const {
  const QString n = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  for (QWidget* w : page_.findChildren<QWidget*>()) {
    if (w->objectName().compare(n, Qt::CaseInsensitive) != 0) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w)) return w;
  }
  return nullptr;
}

std::optional<bool> ClsdPage::box_empty(std::string_view name) const {
  auto* edit = qobject_cast<QLineEdit*>(find(name));
  if (!edit) return std::nullopt;
  const QString text = edit->text().trimmed();
  if (text.isEmpty()) return true;
  bool number = false;
  const double v = QString(text).remove(' ').replace(',', '.').toDouble(&number);
  return number && v == 0;
}

void ClsdPage::set_box_color(std::string_view name, output::Rgb color) {
  QWidget* w = find(name);
  if (!w) return;
  QPalette p = w->palette();
  const QColor c(color.r, color.g, color.b);
  p.setColor(qobject_cast<QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText, c);
  w->setPalette(p);
}

}  // namespace ui
