// The command console's history: the last 25 lines typed, 70 characters each, kept as a ring.
// A new line goes after the newest one and, once 25 are held, takes the place of the oldest;
// the arrow keys walk from the newest line back to the oldest and forward again to an empty
// line. A recalled line that is run again (edited or not) replaces the line it was recalled
// from instead of adding one. The history lives with its console and is not kept.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

class ConsoleHistory {
 public:
  static constexpr size_t kSlots = 25;
  static constexpr size_t kWidth = 70;

  // The text the next prompt starts with: empty after a line ran, else the recalled line.
  std::string prompt() const;
  // Up arrow: one line older (the oldest stays); down arrow: one newer, then the empty line.
  void up();
  void down();
  // Enter: keeps the line (cut to kWidth) and leaves the next prompt empty.
  void enter(std::string_view line);

  size_t size() const { return count_; }
  // The held lines, oldest first.
  std::string line(size_t i) const;

 private:
  // The line `back` steps behind the newest (1 the newest).
  std::string& behind(size_t back);
  const std::string& behind(size_t back) const;

  std::array<std::string, kSlots> slots_;
  size_t next_ = 0;    // where the next new line goes
  size_t count_ = 0;   // lines held
  size_t recall_ = 0;  // 0: the empty prompt; n: the line n steps behind the newest
};

}  // namespace shell
