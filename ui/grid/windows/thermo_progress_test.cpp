/*
 * Checks the registered progress display against live thermometer windows, found by scanning the
 * application's widgets. One test lets a numbering loop drive it, with a wrapper noting what the
 * window shows after each step; the other calls step() by hand and destroys the parent in between.
 * The fixture puts the earlier default maker back afterwards, so the global setting does not leak
 * into other tests.
 */
#include "ui/grid/windows/thermo_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <vector>

#include "lib/browse/default_progress.h"
#include "lib/browse/grid_colours.h"
#include "lib/messages/scripted_messages.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

std::vector<ui::Thermo*> thermos() {
  std::vector<ui::Thermo*> out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* t = dynamic_cast<ui::Thermo*>(w)) out.push_back(t);
  return out;
}

// What a thermometer window showed at one step.
struct Seen {
  bool visible = false;
  QString title;
  int maximum = 0;
  int value = 0;
};

// Forwards to the thermometer display and notes the window after each step.
class Watch : public lib::ProgressDisplay {
 public:
  Watch(std::unique_ptr<lib::ProgressDisplay> inner, std::vector<Seen>& seen)
      : inner_(std::move(inner)), seen_(seen) {}
  void step(uint32_t done, uint32_t total) override {
    inner_->step(done, total);
    const auto t = thermos();
    // Anything but one window is noted as an empty entry, so the entry count still matches the
    // steps and the visibility check fails.
    if (t.size() != 1) {
      seen_.push_back({});
      return;
    }
    const auto* bar = t[0]->findChild<QProgressBar*>();
    seen_.push_back({t[0]->isVisible(), t[0]->windowTitle(), bar->maximum(), bar->value()});
  }

 private:
  std::unique_ptr<lib::ProgressDisplay> inner_;
  std::vector<Seen>& seen_;
};

class ThermoProgress : public ::testing::Test {
 protected:
  ThermoProgress() {
    ui::test::app();
    previous_ = lib::set_default_progress({});
  }
  ~ThermoProgress() override { lib::set_default_progress(std::move(previous_)); }

 private:
  lib::ProgressMaker previous_;
};

TEST_F(ThermoProgress, NumberingWithoutACallbackCountsInTheThermometerWindow) {
  QWidget main_window;
  register_thermo_progress(&main_window);
  // Setting a new maker returns the old one, which takes the thermometer maker out so that the
  // wrapper below can call it.
  lib::ProgressMaker thermo = lib::set_default_progress({});
  std::vector<Seen> seen;
  lib::set_default_progress([&](std::string_view caption, uint32_t total) {
    return std::make_unique<Watch>(thermo(caption, total), seen);
  });
  rt::Session s;
  lib::ScriptedMessages msgs;
  ASSERT_TRUE(s.create_cursor("t", "k C(2), nr N(4)").is_ok());
  for (const char* k : {"a", "a", "b", "b"})
    ASSERT_TRUE(s.insert_into("t", {{"k", rt::Value::character(k)}}).is_ok());
  auto r = lib::nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // Four rows give steps of 25 percent, each past the whole-percent filter, so none is skipped.
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].visible) << i;
    EXPECT_EQ(seen[i].title, QString(lib::kNrgReady.data()));
    EXPECT_EQ(seen[i].maximum, 4);
    EXPECT_EQ(seen[i].value, static_cast<int>(i) + 1);
  }
  // The window goes with the loop.
  EXPECT_TRUE(thermos().empty());
}

TEST_F(ThermoProgress, ALongLoopRepaintsPerPercentAndAGoneParentIsNoHarm) {
  auto main_window = std::make_unique<QWidget>();
  register_thermo_progress(main_window.get());
  auto d = lib::default_progress("numarare", 1000);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(thermos().size(), 1u);
  ui::Thermo* t = thermos()[0];
  d->step(5, 1000);
  EXPECT_EQ(t->iprogress(), 0);  // still under one percent
  // 10 * 100 / 1000 is 1, a new percent; the bar is given the record count, not the percent.
  d->step(10, 1000);
  EXPECT_EQ(t->iprogress(), 10);
  d->step(1000, 1000);
  EXPECT_EQ(t->iprogress(), 1000);
  // The parent takes its window with it; the display that outlives both does nothing.
  main_window.reset();
  EXPECT_TRUE(thermos().empty());
  // A step with done equal to total passes the percent filter, so it is the null check on the
  // window that makes this do nothing.
  d->step(1000, 1000);
  d.reset();

  // Once the parent is gone new windows stand on their own.
  auto again = lib::default_progress("x", 2);
  ASSERT_EQ(thermos().size(), 1u);
  EXPECT_EQ(thermos()[0]->parentWidget(), nullptr);
  again.reset();
  EXPECT_TRUE(thermos().empty());
}

}  // namespace
}  // namespace grid
