// stock::MovementsConf (fisamag_conf2): the stock card's dialog of its movements mode. It
// works on its own copy of the mode: an option chosen ticks it (the ticked one stays ticked),
// "Implicit" goes back to the card's built-in mode, "Salvare" keeps the card's settings with
// the dialog's mode in the settings file and changes nothing else, and only "Ok" hands the
// mode to the card; any other way out hands nothing over.
#pragma once

#include <optional>

#include "stockreports/card_window/fisamag_state.h"

namespace stock {

inline constexpr int kMovementModes = 5;

class MovementsConf {
 public:
  explicit MovementsConf(const FisamagState& card) : pg2mode_(card.pg2mode) {}

  int pg2mode() const { return pg2mode_; }
  // The option boxes: `option` 0 to 4 becomes the ticked one; another number changes nothing.
  void choose(int option);
  void implicit();
  void ok() { ok_ = true; }
  // What the card receives when the dialog closes.
  std::optional<int> handed() const;
  // The settings "Salvare" writes: the card's, with the dialog's mode.
  FisamagState to_save(const FisamagState& card) const;

 private:
  int pg2mode_;
  bool ok_ = false;
};

}  // namespace stock
