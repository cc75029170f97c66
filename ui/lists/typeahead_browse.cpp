/*
 * Turns key presses and right clicks in a browse into label lookups in the search's bindings.
 * preview_key names the key with typeahead_key_label and hands the label to data::search_key; the
 * answer decides whether the window closes, the key is used up, or Wbr1 gets it.
 */
#include "ui/lists/typeahead_browse.h"

#include <QKeyEvent>

namespace ui {

std::string typeahead_key_label(const QKeyEvent& e) {
  // Shift and the keypad flag are masked out here, so a 7 from the keypad is still "7"; Shift is
  // tested apart, for Enter.
  const Qt::KeyboardModifiers mods =
      e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  const int key = e.key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (shift) return {};
    if (mods == Qt::ControlModifier) return "CTRL+ENTER";
    return mods == Qt::NoModifier ? "ENTER" : "";
  }
  if (mods != Qt::NoModifier) return {};
  switch (key) {
    case Qt::Key_Backspace:
      return "BACKSPACE";
    case Qt::Key_Delete:
      return "DEL";
    case Qt::Key_Space:
      return "SPACEBAR";
    default:
      break;
  }
  const QString text = e.text();
  if (text.size() != 1) return {};
  const char16_t ch = text.at(0).unicode();
  if (ch <= u' ' || ch > u'~') return {};
  char c = static_cast<char>(ch);
  // Letters share one binding in both cases: 'q' is 113 - 97 + 65 = 81, 'Q'.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, c);
}

TypeaheadBrowse::TypeaheadBrowse(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                                 std::string alias, data::SearchState& search,
                                 data::KeyBindings& keys, data::SeekStep seek, QWidget* parent)
    : grid::Wbr1(std::move(env), session, hosts, std::move(alias), {}, parent),
      search_(search),
      keys_(keys),
      seek_(std::move(seek)) {
  noclose_on_rclick = true;
}

// Only Close acts here; after Ran or Unbound the window stays open.
void TypeaheadBrowse::t_rclick(int /*column*/) {
  if (data::search_key(search_, keys_, "RIGHTMOUSE", seek_) == data::SearchKey::Close) ok_click();
}

bool TypeaheadBrowse::preview_key(QKeyEvent& e) {
  if (!grd1().editing()) {
    // An empty label skips the lookup and, like Unbound, falls through to Wbr1.
    if (const std::string label = typeahead_key_label(e); !label.empty()) {
      switch (data::search_key(search_, keys_, label, seek_)) {
        case data::SearchKey::Close:
          ok_click();
          return true;
        case data::SearchKey::Ran:
          return true;
        case data::SearchKey::Unbound:
          break;
      }
    }
  }
  return grid::Wbr1::preview_key(e);
}

}  // namespace ui
