/*
 * Plays the dialog's steps in order on a conf built from a card, then compares what is handed over
 * with what stays ticked; a second test checks the settings to be saved.
 */
#include "stockreports/card_window/movements_conf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace stock {
namespace {

TEST(MovementsConf, OnlyOkHandsTheChosenModeOver) {
  using Step = std::function<void(MovementsConf&)>;
  const Step ok = [](MovementsConf& c) { c.ok(); };
  auto choose = [](int n) { return Step([n](MovementsConf& c) { c.choose(n); }); };
  const Step implicit = [](MovementsConf& c) { c.implicit(); };
  const struct {
    const char* what;
    int card;
    std::vector<Step> steps;
    std::optional<int> handed;
    // The ticked mode is checked apart from the handed one: after option 4 and the close box, 4 is
    // shown and nothing is handed.
    int shown;
  } cases[] = {
      {"option 4 and Ok", 1, {choose(4), ok}, 4, 4},
      {"option 4 and the close box", 1, {choose(4)}, std::nullopt, 4},
      {"Implicit then Ok", 3, {implicit, ok}, 1, 1},
      {"the ticked option again", 2, {choose(2), ok}, 2, 2},
      {"a number beyond the options", 2, {choose(5), choose(-1), ok}, 2, 2},
  };
  for (const auto& c : cases) {
    FisamagState card;
    card.pg2mode = c.card;
    MovementsConf conf(card);
    for (const Step& s : c.steps) s(conf);
    EXPECT_EQ(conf.handed(), c.handed) << c.what;
    EXPECT_EQ(conf.pg2mode(), c.shown) << c.what;
  }
}

TEST(MovementsConf, SavingKeepsTheCardsSettingsWithTheDialogsMode) {
  FisamagState card;
  card.pg1mode = 2;
  card.fullnm = true;
  card.pg2mode = 1;
  MovementsConf conf(card);
  conf.choose(3);
  const FisamagState saved = conf.to_save(card);
  EXPECT_EQ(saved.pg2mode, 3);
  EXPECT_EQ(saved.pg1mode, 2);
  EXPECT_TRUE(saved.fullnm);
  // The dialog was at 3 when to_save() ran, yet the card still holds 1, because the mode is set on
  // a copy.
  EXPECT_EQ(card.pg2mode, 1);
}

}  // namespace
}  // namespace stock
