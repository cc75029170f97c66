// The browse of a type-ahead search (data::keres): a Wbr1 over a table in which the keys bound
// by the search run before the window's own.
//
// A typed character or a backspace changes the search text and runs the search's seek step
// (which stands the table on the nearest row and shows the text); Ctrl+Enter leaves the
// type-ahead, the browse staying open for ordinary movement; Enter or a right click closes it
// on the row it stands on, as "Ok". Keys without a binding keep the browse's own use (Esc
// closes it without a choice). Nothing is run while a cell is being edited.
#pragma once

#include <string>

#include "data/entry_keys/incremental_search.h"
#include "ui/grid/windows/browse_window.h"

class QKeyEvent;

namespace ui {

// The name a key press has in the binding tables ("A" for a and A, "7", "SPACEBAR",
// "BACKSPACE", "DEL", "ENTER", "CTRL+ENTER", a punctuation character); empty for others.
std::string typeahead_key_label(const QKeyEvent& e);

class TypeaheadBrowse : public grid::Wbr1 {
 public:
  // `alias` empty: the selected work area. `search` and `keys` outlive the window.
  TypeaheadBrowse(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                  std::string alias, data::SearchState& search, data::KeyBindings& keys,
                  data::SeekStep seek = {}, QWidget* parent = nullptr);

  // The seek step of every key that changes the search text.
  void set_seek(data::SeekStep seek) { seek_ = std::move(seek); }
  void t_rclick(int column) override;

 protected:
  bool preview_key(QKeyEvent& e) override;

 private:
  data::SearchState& search_;
  data::KeyBindings& keys_;
  data::SeekStep seek_;
};

}  // namespace ui
