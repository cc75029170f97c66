/*
 * Drives the wait window with fake predicates, once ending by itself and once left through its
 * button.
 */
#include "ui/output/program_wait_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <chrono>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(ProgramWaitWindow, ClosesByItselfWhenTheProgramEnds) {
  test::app();
  ProgramWaitWindow w;
  int polls = 0;
  // The first call is the check made before any dialog exists. Calls two to four come from the
  // timer, and the fourth, 4 > 3, closes the dialog.
  EXPECT_TRUE(w.wait(output::kDorelvoWaiting, [&] { return ++polls > 3; }));
  EXPECT_GT(polls, 3);
}

TEST(ProgramWaitWindow, RenuntaStopsTheWaiting) {
  test::app();
  ProgramWaitWindow w;
  std::string title;
  test::when_modal_opens([&](QWidget& m) {
    title = m.windowTitle().toStdString();
    m.findChild<QPushButton*>("renunta")->click();
  });
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(w.wait(output::kDorelvoWaiting, [] { return false; }));
  EXPECT_EQ(title, output::kDorelvoWaiting);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

}  // namespace
}  // namespace ui
