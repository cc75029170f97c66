// stockui::NameCardSearch: the type-ahead search of the name box of the stock cards per
// article name (data::keres), with its browse "FiseMagazie-vizualizare" over totden.
//
// While the browse is open the keys bound by the search run there (data::search_key): a typed
// character or a backspace changes the search text, shows it in the name box and stands the
// browse on the nearest name at or after it; Ctrl+Enter leaves the type-ahead, the browse
// staying open for ordinary movement; Enter or a right click closes it on the row it stands
// on. Keys without a binding keep the browse's own use (Esc closes it as well). The dialog is
// not activated while the browse is open, so the keys stay with the browse; it is when the
// browse closes.
#pragma once

#include <QPointer>
#include <string>

#include "data/entry_keys/search_browse.h"
#include "ui/lists/typeahead_browse.h"

class QLineEdit;

namespace stockui {

// BROWKER of the card browse: totden read-only, no row added, the keys of the search first.
class NameCardBrowse : public ui::TypeaheadBrowse {
 public:
  NameCardBrowse(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 data::SearchState& search, data::KeyBindings& keys, data::SeekStep seek,
                 QWidget* parent);

  void on_ins() override {}
};

class NameCardSearch : public data::SearchScreen {
 public:
  // `box`: the name box the search text shows in; `dialog`: the window named `wb`.
  NameCardSearch(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 QLineEdit& box, QWidget& dialog, std::string wb);

  // Whether the last browse could be shown.
  bool shown() const { return shown_; }
  data::SearchState state;

  std::string current_field() override { return "dema"; }
  void show(const std::string& obj, const std::string& text) override;
  void browker(const std::string& wk, int ro, int co, const std::string& bkp,
               data::KeyBindings& keys) override;
  bool window_exists(const std::string& name) override { return name == wb_; }
  void activate(const std::string& name) override;
  void to_front(const std::string& name) override;

 private:
  ui::FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  QLineEdit& box_;
  QWidget& dialog_;
  std::string wb_;
  QPointer<NameCardBrowse> browse_;
  bool shown_ = false;
};

}  // namespace stockui
