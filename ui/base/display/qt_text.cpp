#include "ui/base/display/qt_text.h"

namespace ui {

QString to_q(std::string_view bytes, rt::CodePage page) {
  return QString::fromStdString(rt::cp::to_utf8(bytes, page));
}

std::string from_q(const QString& text, rt::CodePage page) {
  return rt::cp::from_utf8(text.toStdString(), page);
}

QString caption(std::string_view bytes, rt::CodePage page) {
  QString s = to_q(bytes, page);
  s.replace("&", "&&");
  s.replace("\\<", "&");
  return s;
}

}  // namespace ui
