/*
 * Small routines that change the search switches, answer whether a field may be entered, or carry
 * a filter or a note between the state and its storage. The switches live in ArticleSearchState:
 * toggling `bkstz` alters no table by itself, so sfltstzero has to run afterwards for the new
 * filter to take effect. Failures of the table and header calls are handed back to the caller as a
 * status.
 */
#include "transactions/lookups/comtranz_hooks.h"

#include <cctype>

#include "runtime/value/ascii.h"

namespace trans {
namespace {

// The filter with every "<alias>." taken off (any case), for the table read without it.
std::string without_prefix(std::string_view filter, std::string_view alias) {
  // Matching is done on lower-cased copies while the output is taken from the original, so the
  // rest of the filter keeps its case.
  const std::string prefix = rt::ascii_lower(alias) + ".";
  const std::string lower = rt::ascii_lower(filter);
  std::string out;
  size_t i = 0;
  while (i < filter.size()) {
    // A prefix counts only at the start of a word. In "stoc.stoc <> 0" the first five characters
    // go, and the second "stoc" follows a dot and stays; in "mystoc.x" the match follows a letter,
    // so it stays as well.
    const bool at_word = i == 0 || !(std::isalnum(static_cast<unsigned char>(filter[i - 1])) ||
                                     filter[i - 1] == '_' || filter[i - 1] == '.');
    if (at_word && lower.compare(i, prefix.size(), prefix) == 0) {
      i += prefix.size();
      continue;
    }
    out += filter[i++];
  }
  return out;
}

}  // namespace

// The empty string means no filter, which is how the zero-stock rows come back after the switch is
// turned off.
std::string default_sforcl(bool bkstz) { return bkstz ? "stoc.stoc <> 0" : ""; }

// The filter lands on whichever work area is current, so the caller must select the articles
// first. An empty `sforcl` falls back to the default, and a `stnoskip` that is not open is passed
// over without an error.
rt::Status sfltstzero(rt::Session& session, const ArticleSearchState& search, const Sforcl& sforcl,
                      std::string_view stock_alias) {
  const std::string filter = sforcl ? sforcl(search.bkstz) : default_sforcl(search.bkstz);
  rt::WorkArea* articles = session.current();
  if (!articles) return rt::Error(rt::err::kNoTableInUse, "Nu este selectata tabela articolelor");
  if (auto f = articles->set_filter(filter); !f) return f;
  if (rt::WorkArea* st = session.area("stnoskip")) {
    if (auto f = st->set_filter(without_prefix(filter, stock_alias)); !f) return f;
  }
  return {};
}

void chbkstz(ArticleSearchState& search) { search.bkstz = !search.bkstz; }
void chksur(ArticleSearchState& search) { search.cautsur = search.cautsur == 0 ? 1 : 0; }

// The automatic kind is tested first, so it gets no meter dialog even when the options begin with
// "zov".
CantWhen cantwh(bool automatic_kind, std::string_view cspeci) {
  if (automatic_kind) return {false, false};
  return {true, rt::ascii_lower(cspeci).starts_with("zov")};
}

// The keys are bound only when the field is going to be entered; an empty callback still allows
// entry.
bool demawh(bool automatic_document, const std::function<void()>& bind_keys) {
  if (automatic_document) return false;
  if (bind_keys) bind_keys();
  return true;
}

bool notav(int lastkey, bool forced) {
  return lastkey == kKeyEnter || (forced && lastkey == kKeyTab);
}

// The header's note replaces the one in memory before the edit, so a failed read returns with the
// memory, the window and the header untouched. When the write fails, the edited text remains in
// `state.doc.notam`.
rt::Status txtv(State& state, HeaderNote& header, const std::function<void(std::string&)>& edit) {
  const bool stored = !state.doc.first;
  if (stored) {
    auto note = header.read();
    if (!note) return note.status();
    state.doc.notam = *note;
  }
  if (edit) edit(state.doc.notam);
  if (!stored) return {};
  return header.write(state.doc.notam);
}

}  // namespace trans
