#include "ui/stockreports/balance_windows/name_card_browse.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "stockreports/name_cards/name_cards.h"
#include "ui/base/display/qt_text.h"

namespace stockui {

namespace {

constexpr const char* kColumns = "(dema,data,fetr,fldo,nrdo,extern,cant,sold)";

}  // namespace

std::string name_card_key_label(const QKeyEvent& e) {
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
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, c);
}

NameCardBrowse::NameCardBrowse(ui::FormEnv env, rt::Session& session,
                               const grid::HostRegistry& hosts, data::SearchState& search,
                               data::KeyBindings& keys, data::SeekStep seek, QWidget* parent)
    : grid::Wbr1(std::move(env), session, hosts, stock::name_cards_text::kCursor, {}, parent),
      search_(search),
      keys_(keys),
      seek_(std::move(seek)) {
  onins = 0;
  noclose_on_rclick = true;
}

void NameCardBrowse::t_rclick(int /*column*/) {
  if (data::search_key(search_, keys_, "RIGHTMOUSE", seek_) == data::SearchKey::Close) ok_click();
}

bool NameCardBrowse::preview_key(QKeyEvent& e) {
  if (!grd1().editing()) {
    if (const std::string label = name_card_key_label(e); !label.empty()) {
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

NameCardSearch::NameCardSearch(ui::FormEnv env, rt::Session& session,
                               const grid::HostRegistry& hosts, QLineEdit& box, QWidget& dialog,
                               std::string wb)
    : env_(std::move(env)),
      session_(session),
      hosts_(hosts),
      box_(box),
      dialog_(dialog),
      wb_(std::move(wb)) {}

void NameCardSearch::show(const std::string& /*obj*/, const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  box_.setText(ui::to_q(end == std::string::npos ? std::string() : text.substr(0, end + 1)));
}

void NameCardSearch::browker(const std::string& wk, int /*ro*/, int /*co*/,
                             const std::string& /*bkp*/, data::KeyBindings& keys) {
  shown_ = false;
  NameCardBrowse w(env_, session_, hosts_, state, keys,
                   data::table_seek(session_, stock::name_cards_text::kCursor, *this, {}, wb_, wk),
                   &dialog_);
  if (!w.init(std::string(kColumns) + "|.title='" + wk + "'")) return;
  browse_ = &w;
  (void)w.show_modal();
  browse_ = nullptr;
  shown_ = true;
}

void NameCardSearch::activate(const std::string& /*name*/) {
  if (!browse_) dialog_.activateWindow();
}

void NameCardSearch::to_front(const std::string& /*name*/) {
  if (!browse_) return;
  // Past the last name the browse stays on the last row, as it opens there.
  if (rt::WorkArea* a = session_.area(stock::name_cards_text::kCursor); a && a->eof())
    (void)a->go_bottom();
  browse_->grd1().sync_to_pointer();
  browse_->raise();
  browse_->activateWindow();
}

}  // namespace stockui
