// The edge between the firm's code-page bytes and Qt's text: every caption, value and message
// a window shows passes through here. Hot keys written "\<Ok" become Qt's "&Ok".
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/value/codepage.h"

class QObject;

namespace ui {

QString to_q(std::string_view bytes, rt::CodePage page = rt::CodePage::Cp1250);
std::string from_q(const QString& text, rt::CodePage page = rt::CodePage::Cp1250);

// A caption with the platform's hot-key mark "\<" turned into Qt's "&" (a literal "&" doubled).
QString caption(std::string_view bytes, rt::CodePage page = rt::CodePage::Cp1250);

// Creates a widget or object owned by its Qt parent, which deletes it with itself.
template <class T, class... Args>
T* child(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...).release();
}

}  // namespace ui
