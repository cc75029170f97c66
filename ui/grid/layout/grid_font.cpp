/*
 * Starts from the widget's current font, so an empty name or a size not above zero keeps that
 * part, while bold and italic are set either way.
 */
#include "ui/grid/layout/grid_font.h"

#include <QFont>

#include "runtime/value/ascii.h"

namespace grid {

void setuserfont(QWidget& object, const shell::SessionFont& font) {
  QFont f = object.font();
  if (!font.name.empty()) f.setFamily(QString::fromStdString(font.name));
  if (font.size > 0) f.setPointSize(font.size);
  const std::string style = rt::ascii_upper(font.style);
  f.setBold(style.find('B') != std::string::npos);
  f.setItalic(style.find('I') != std::string::npos);
  object.setFont(f);
}

}  // namespace grid
