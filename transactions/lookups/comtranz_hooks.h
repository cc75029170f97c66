// The field hooks and small routines of the document window's host program that the lookup
// boxes, the line page and the text-style screens' bindings call by name.
//
// - sfltstzero: the article search's stock filter (built by `sforcl` from `bkstz`) on the
//   selected article alias and, with the stock-row alias prefix taken off, on `stnoskip`; an
//   empty filter clears both.
// - chbkstz toggles `bkstz` (zero-stock rows hidden or shown in the article search); chksur
//   toggles `cautsur` between 0 and 1 (searching inside the characteristics of the name);
//   `dema` is the fixed part of such a search: the line's article name.
// - cantwh: the quantity field is not entered on automatic kinds; with the firm's special
//   options beginning with "zov" its right click and Ctrl+Enter open the meter-index dialog.
// - demawh: the article name field is not entered while the document is automatic; otherwise
//   its lookup keys and Ins (the quick article definition) are bound.
// - notav: after Enter (or Tab, when forced) the focus goes to the article field.
// - txtv: the long note of the document: a stored document's `notam` is read from its header,
//   edited in the note window, and written back; a new document's note is only edited.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"

namespace trans {

// The article search switches of the session.
struct ArticleSearchState {
  bool bkstz = false;  // zero-stock rows hidden
  int cautsur = 0;     // 1: search inside the characteristics
};

// sforcl: the stock filter of the article search for `bkstz`.
using Sforcl = std::function<std::string(bool bkstz)>;
// The filter used when the firm gives none: the stock rows other than 0 while they hide.
std::string default_sforcl(bool bkstz);

rt::Status sfltstzero(rt::Session& session, const ArticleSearchState& search,
                      const Sforcl& sforcl = default_sforcl, std::string_view stock_alias = "stoc");
void chbkstz(ArticleSearchState& search);
void chksur(ArticleSearchState& search);
inline const std::string& dema(const State& state) { return state.line.dema; }

struct CantWhen {
  bool enter = true;          // the field may be entered
  bool meter_dialog = false;  // bind right click and Ctrl+Enter to the meter-index dialog
};
CantWhen cantwh(bool automatic_kind, std::string_view cspeci);
bool demawh(bool automatic_document, const std::function<void()>& bind_keys);

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyTab = 9;
bool notav(int lastkey, bool forced = false);

// The long note of the document's stored header.
class HeaderNote {
 public:
  virtual ~HeaderNote() = default;
  virtual rt::Result<std::string> read() = 0;
  virtual rt::Status write(const std::string& notam) = 0;
};
// `edit` shows the note window over the text; the note is written back after it.
rt::Status txtv(State& state, HeaderNote& header, const std::function<void(std::string&)>& edit);

}  // namespace trans
