/*
 * Does the ring's index arithmetic: the arrows move only recall_, and enter either overwrites the
 * recalled slot or fills next_ and advances it.
 */
#include "shell/console/console_history.h"

namespace shell {

std::string& ConsoleHistory::behind(size_t back) {
  // kSlots is added first because size_t cannot go below zero: next_ 0 and back 1 give slot 24.
  return slots_[(next_ + kSlots - back) % kSlots];
}

const std::string& ConsoleHistory::behind(size_t back) const {
  return slots_[(next_ + kSlots - back) % kSlots];
}

std::string ConsoleHistory::prompt() const {
  return recall_ == 0 ? std::string() : behind(recall_);
}

void ConsoleHistory::up() {
  if (recall_ < count_) ++recall_;
}

void ConsoleHistory::down() {
  if (recall_ > 0) --recall_;
}

void ConsoleHistory::enter(std::string_view line) {
  std::string kept(line.substr(0, kWidth));
  if (recall_ > 0) {
    behind(recall_) = std::move(kept);
  } else {
    slots_[next_] = std::move(kept);
    next_ = (next_ + 1) % kSlots;
    if (count_ < kSlots) ++count_;
  }
  recall_ = 0;
}

std::string ConsoleHistory::line(size_t i) const {
  if (i >= count_) return {};
  return behind(count_ - i);
}

}  // namespace shell
