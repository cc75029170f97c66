#include "ui/base/display/qt_text.h"

#include <algorithm>

namespace ui {

QString to_q(std::string_view bytes, rt::CodePage page) {
  // Printable ASCII is the same in every code page: most cells of a grid are only that.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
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
