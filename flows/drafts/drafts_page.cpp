/*
 * Connects the page's events to the draft functions and shows their errors as warnings. The
 * lookup's cursor links the two main steps: fill writes it and pick reads its current row, so a
 * fill must come first. The connection is requested anew for each use; without one, init does
 * nothing and fill warns.
 */
#include "flows/drafts/drafts_page.h"

namespace flows::drafts {

namespace {
constexpr std::string_view kNoServer = "Serverul nu raspunde: lista nu se poate citi.";
}

rt::odbc::Connection* DraftsPage::connection() { return s_.connection ? s_.connection() : nullptr; }

void DraftsPage::init() {
  rt::odbc::Connection* cn = connection();
  if (!cn) return;
  (void)chkdbc(s_.env, *cn, s_.dbc_path, s_.user_level);
}

bool DraftsPage::refilter(const Entering& entering, std::vector<QuickFilter> filters) {
  // Kept even if the fill fails, so a later fill applies the same filters.
  filters_ = std::move(filters);
  return fill(entering);
}

bool DraftsPage::fill(const Entering& entering) {
  rt::odbc::Connection* cn = connection();
  if (!cn) {
    s_.env.messages.warn(kNoServer);
    return false;
  }
  auto rows = draft_rows(*cn, entering, filters_);
  if (!rows) {
    s_.env.messages.warn(rows.error().message);
    return false;
  }
  if (rt::Status st = write_cursor(s_.env.session, *rows); !st.is_ok()) {
    s_.env.messages.warn(st.error().message);
    return false;
  }
  // Box 1 holds 0 when no draft is chosen, and the cursor then stays on its first row.
  const int64_t held = s_.frame.key(4).nr[1];
  if (held == 0) return true;
  for (size_t i = 0; i < rows->size(); ++i) {
    if ((*rows)[i].nrdo != held) continue;
    // Records count from 1: a match at index 2 is record 3.
    if (auto w = s_.env.session.find(kCursor)) (void)(*w)->go(static_cast<int32_t>(i + 1));
    break;
  }
  return true;
}

void DraftsPage::pick(const Entering& entering) {
  auto row = cursor_row(s_.env.session);
  if (!row) {
    s_.env.messages.warn(row.error().message);
    return;
  }
  KbreInput in{s_.frame, s_.host, s_.settings, s_.doccurent && s_.doccurent(),
               [this](const Link& draft) {
                 return sel(s_.env.session, s_.sqs, s_.env.messages, s_.folder, "reva_", draft);
               }};
  Source01 source;
  auto done = kbre(std::move(in), *row, entering, source);
  if (!done) {
    s_.env.messages.warn(done.error().message);
    return;
  }
  // Only a proposed draft becomes the source; after Clear or Show the engine's variables stay
  // untouched.
  if (*done == PickOutcome::Propose && s_.set_source) s_.set_source(source);
}

bool DraftsPage::delete_drafts() { return drafts::delete_drafts(s_.env, s_.user_level, s_.screen); }

}  // namespace flows::drafts
