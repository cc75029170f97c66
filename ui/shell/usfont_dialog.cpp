/*
 * Writes a QFont as a user's font string and asks for a new one in a modal dialog. ask_usfont
 * reads the current string through shell::session_font, and usfont_text writes the chosen font
 * back.
 */
#include "ui/shell/usfont_dialog.h"

#include <QFontDialog>

#include "shell/users/users_table.h"

namespace ui {

std::string usfont_text(const QFont& f) {
  const char* style = f.bold() ? (f.italic() ? "BI" : "B") : (f.italic() ? "I" : "N");
  return QString("%1,%2,%3").arg(f.family()).arg(f.pointSize()).arg(style).toStdString();
}

std::string ask_usfont(QWidget* parent, std::string_view current) {
  QFont start("Arial", 9);
  if (!current.empty()) {
    const shell::SessionFont s = shell::session_font(current);
    start = QFont(QString::fromStdString(s.name), static_cast<int>(s.size));
    start.setBold(s.style.find('B') != std::string::npos);
    start.setItalic(s.style.find('I') != std::string::npos);
  }
  QFontDialog d(start, parent);
  d.setObjectName("usfont_dialog");
  d.setOption(QFontDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted) return {};
  return usfont_text(d.selectedFont());
}

}  // namespace ui
