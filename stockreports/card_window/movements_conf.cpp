/*
 * Ticks, resets and gives out the dialog's own mode; a number outside the options is dropped
 * without a message.
 */
#include "stockreports/card_window/movements_conf.h"

namespace stock {

void MovementsConf::choose(int option) {
  if (option >= 0 && option < kMovementModes) pg2mode_ = option;
}

// A fresh FisamagState supplies the built-in mode, so that default is kept in one place.
void MovementsConf::implicit() { pg2mode_ = FisamagState().pg2mode; }

std::optional<int> MovementsConf::handed() const {
  if (!ok_) return std::nullopt;
  return pg2mode_;
}

FisamagState MovementsConf::to_save(const FisamagState& card) const {
  FisamagState saved(card);
  saved.set_host(nullptr);
  saved.pg2mode = pg2mode_;
  return saved;
}

}  // namespace stock
