// For the kill tests of a line's step: a child process stopped with SIGKILL at the n-th fault
// point (LineIntent::set_fault_hook) of the work it runs.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "transactions/line_writer/line_intent.h"

namespace trans::test {

// The failures the running test has had so far (a child's own are those it adds).
inline int failures() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

inline int& points_left() {
  static int n = 0;
  return n;
}

// Runs `what` in a child process stopped at its `point`-th fault point; true when it was
// stopped there, false when it ended first (a failure of its own fails the test).
inline bool stopped_at(int point, const std::function<void()>& what) {
  const int failed = failures();
  const pid_t pid = fork();
  if (pid == 0) {
    points_left() = point;
    LineIntent::set_fault_hook([](std::string_view) {
      if (--points_left() == 0) raise(SIGKILL);
    });
    what();
    std::_Exit(failures() != failed ? 3 : 0);
  }
  int st = 0;
  EXPECT_EQ(waitpid(pid, &st, 0), pid);
  if (WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st;
  return false;
}

}  // namespace trans::test
