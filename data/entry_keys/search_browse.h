// The browse windows of the type-ahead search and of the plain picker browse, over the
// selected table in its current order. The windows themselves are the calling module's
// (browker); this file keeps the key bindings around them and the seek of every key.
//
// keres: the caller's bindings are saved and cleared (F1 stays bound to help and F12 to its
// global action), the type-ahead keys are bound, Ctrl+Enter leaves the type-ahead mode unless
// the user is of type "tranonly", Enter and the right mouse button close the window; the start
// text is shown in the screen object of the field being read; when the window closes, wb (or
// the screen) is activated and the caller's bindings come back.
//
// ekeres: Enter and the right mouse button close the window; in "Felul document" Ctrl+Enter
// runs eekeres; afterwards wb (or the screen, when wb is "screen" or gone) is activated and the
// Enter and mouse bindings are released.
#pragma once

#include <string>
#include <string_view>

#include "data/entry_keys/incremental_search.h"
#include "runtime/session/session.h"

namespace data {

// What the search needs of the screen.
class SearchScreen {
 public:
  virtual ~SearchScreen() = default;
  virtual std::string current_field() = 0;  // the input variable being read, without "m."
  virtual void show(const std::string& obj, const std::string& text) = 0;
  // The calling module's browse window wk at ro, co with the saved layout bkp; returns when it
  // closes. The bindings in force are `keys`.
  virtual void browker(const std::string& wk, int ro, int co, const std::string& bkp,
                       KeyBindings& keys) = 0;
  virtual bool window_exists(const std::string& name) = 0;
  virtual void activate(const std::string& name) = 0;  // "screen": the main window
  virtual void to_front(const std::string& name) = 0;
};

struct KeresArgs {
  int ro = 0, co = 0;
  size_t lbuf = 0;
  std::string pbuf, buf, wk, wb, bkp;
  std::string user_type;
};

// kobj: the trimmed object name of the first row of the screen map shgw whose get is
// "m.<f>", empty when none or without a map. shgw's pointer and the selected area stay.
std::string kobj(rt::Session& session, std::string_view f);

// The show-and-seek step of a search over the browsed alias: activates wb, shows the text in
// the field's object, seeks (nearest row when there is no exact match) and brings wk back.
SeekStep table_seek(rt::Session& session, std::string alias, SearchScreen& screen, std::string obj,
                    std::string wb, std::string wk);

// keres and ekeres. `state` is the search the key actions work on during the browse.
void keres(rt::Session& session, SearchScreen& screen, const KeresArgs& a, SearchState& state,
           KeyBindings& keys);
void ekeres(SearchScreen& screen, const std::string& wk, const std::string& wb,
            const std::string& bkp, KeyBindings& keys);

}  // namespace data
