// stock::ArticlesConf (fisamag_conf): the stock card's dialog of its articles page: the
// grouping (pg1mode), the complete nomenclature (fullnm), no zero stocks (nstz), the search
// mode of each of the four lookup fields and the filtering mode (flt_mode). It works on its
// own copy of the card's settings: an option chosen ticks it (the ticked one stays ticked),
// "Implicit" goes back to the card's built-in settings, "Salvare" writes the dialog's values
// to the settings file and changes nothing else, and only "Ok" hands the values to the card,
// in the order the card needs them (the grouping last, so that it rebuilds once with the
// switches already set); any other way out hands nothing over.
//
// The filtering-mode row and the name, group and place rows each keep a filtering mode of
// their own: the first starts at the dialog's flt_mode, the others at 1. A right click on a
// row's tick while the tick is off steps that row's mode down with wrap-around (1, 0, 2, 1)
// and makes it the dialog's flt_mode; on the three lookup rows a 0 is stepped past, so they
// alternate between 2 and 1.
#pragma once

#include <array>
#include <optional>

#include "stockreports/card_window/fisamag_state.h"

namespace stock {

inline constexpr int kArticleModes = 4;

// The filtering-mode box's text for a mode; empty for a mode that is not 0, 1 or 2.
const char* flt_mode_text(int mode);

class ArticlesConf {
 public:
  explicit ArticlesConf(const FisamagState& card);
  ArticlesConf(const ArticlesConf&) = delete;
  ArticlesConf& operator=(const ArticlesConf&) = delete;

  // The dialog's copy of the card's settings.
  const FisamagState& values() const { return v_; }

  // The option boxes: `option` 0 to 3 becomes the ticked one; another number changes nothing.
  void choose(int option);
  void set_fullnm(bool on) { v_.fullnm = on; }
  void set_nstz(bool on) { v_.nstz = on; }
  // A click on a lookup row's mode label (a double click to leave mode 0): 0, 1, 2, 3, 0.
  void step_search_mode(CardField f, bool double_click);
  // A right click on the tick of the filtering-mode row (`f` empty) or of the name, group or
  // place row, with the tick's state; false when nothing changed.
  bool tick_right_click(std::optional<CardField> f, bool ticked);
  int row_flt_mode(std::optional<CardField> f) const;
  void implicit();
  void ok() { ok_ = true; }
  bool handed() const { return ok_; }
  // "Ok" taken: the values into the card, nstz, fullnm, the four search modes and flt_mode
  // first, pg1mode last. Nothing without "Ok".
  void hand_over(FisamagState& card) const;

 private:
  FisamagState v_;
  std::array<int, 4> row_modes_{};  // the filtering-mode row, then name, group, place
  bool ok_ = false;
};

}  // namespace stock
