/*
 * Runs the type-ahead search for an article name in a modal browse and mirrors the search text in
 * the name box of the owning dialog. browker() builds the browse on the stack and blocks until it
 * closes; meanwhile browse_ points to it, and activate() and to_front() use that pointer to decide
 * which window comes forward. shown() tells afterwards whether the browse could be opened.
 */
#include "ui/stockreports/balance_windows/name_card_browse.h"

#include <QLineEdit>

#include "stockreports/name_cards/name_cards.h"
#include "ui/base/display/qt_text.h"

namespace stockui {

namespace {

constexpr const char* kColumns = "(dema,data,fetr,fldo,nrdo,extern,cant,sold)";

}  // namespace

NameCardBrowse::NameCardBrowse(ui::FormEnv env, rt::Session& session,
                               const grid::HostRegistry& hosts, data::SearchState& search,
                               data::KeyBindings& keys, data::SeekStep seek, QWidget* parent)
    : ui::TypeaheadBrowse(std::move(env), session, hosts, stock::name_cards_text::kCursor, search,
                          keys, std::move(seek), parent) {
  onins = 0;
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
  // Blanks at the end are not shown: "CUIE " has its last other character at 3, so 4 characters
  // are kept. A text of blanks alone shows as empty.
  const size_t end = text.find_last_not_of(' ');
  box_.setText(ui::to_q(end == std::string::npos ? std::string() : text.substr(0, end + 1)));
}

void NameCardSearch::browker(const std::string& wk, int /*ro*/, int /*co*/,
                             const std::string& /*bkp*/, data::KeyBindings& keys) {
  // Cleared first, so that a browse that fails to initialise does not keep the result of an
  // earlier one.
  shown_ = false;
  NameCardBrowse w(env_, session_, hosts_, state, keys,
                   data::table_seek(session_, stock::name_cards_text::kCursor, *this, {}, wb_, wk),
                   &dialog_);
  if (!w.init(std::string(kColumns) + "|.title='" + wk + "'")) return;
  browse_ = &w;
  (void)w.show_modal();
  // w ends with this call; from here activate() may bring the dialog forward again.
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
  // A seek moves only the work area's pointer; the grid has to be told to follow it.
  browse_->grd1().sync_to_pointer();
  browse_->raise();
  browse_->activateWindow();
}

}  // namespace stockui
