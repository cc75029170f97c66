// shell::FailureDelay: slows down repeated wrong passwords. The first wrong answer costs
// nothing; each further one in a row waits twice as long as the one before (1 s, 2 s, 4 s ...),
// at most 30 s; a right answer starts the count again. The wait goes through a sleep function
// that tests replace.
#pragma once

#include <chrono>
#include <functional>

namespace shell {

class FailureDelay {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;
  static constexpr std::chrono::milliseconds kFirst{1000};
  static constexpr std::chrono::milliseconds kLongest{30000};

  // Without a function the thread sleeps.
  explicit FailureDelay(Sleep sleep = {});

  // A wrong password: waits as long as the count of failures in a row asks.
  void failed();
  void succeeded() { failures_ = 0; }
  int failures() const { return failures_; }
  // The wait the next failure would cost.
  std::chrono::milliseconds next_wait() const;

 private:
  Sleep sleep_;
  int failures_ = 0;
};

}  // namespace shell
