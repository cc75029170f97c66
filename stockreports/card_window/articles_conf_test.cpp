/*
 * Checks ArticlesConf against a real FisamagState whose host records each rebuild as a line of
 * text. Card prepares a booted state with known settings, a test works on a dialog built from it,
 * and the assertions compare the dialog's values, the card's fields or the rebuild log. The
 * right-click test uses bare states without a host, as it looks at the dialog alone.
 */
#include "stockreports/card_window/articles_conf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace stock {
namespace {

// Counts the card's rebuilds of its articles list, and the switches it had at each.
class Rebuilds : public FisamagHost {
 public:
  // Set after construction, as the host exists before the card. It must be in place before the
  // first rebuild, because note reads through it.
  FisamagState* card = nullptr;
  std::vector<std::string> log;
  void coldrefresh() override { note("cold"); }
  void dorefresh(bool) override { note("do"); }

 private:
  void note(const char* what) {
    log.push_back(std::string(what) + " nstz=" + (card->nstz ? "1" : "0") + " fullnm=" +
                  (card->fullnm ? "1" : "0") + " demamode=" + std::to_string(card->demamode) +
                  " flt=" + std::to_string(card->flt_mode));
  }
};

// host is declared before st because st is built with its address. The log is emptied last, so it
// holds only what the test itself causes.
struct Card {
  Rebuilds host;
  FisamagState st{false, &host};
  explicit Card(int mode, bool fullnm = false) {
    host.card = &st;
    st.set_booted(true);
    st.apply_settings({{"pg1mode", rt::Value::numeric(mode)},
                       {"fullnm", rt::Value::logical(fullnm)},
                       {"demamode", rt::Value::numeric(3)}});
    st.rdwh = true;
    host.log.clear();
  }
};

// Every case starts at grouping 2 with fullnm on and nstz off. Option 3 with Ok gives one cold
// rebuild; 4 and -1 are refused by choose, so the grouping stays 2 and nothing is logged.
TEST(ArticlesConf, OnlyOkHandsTheValuesOverWithTheGroupingLast) {
  using Step = std::function<void(ArticlesConf&)>;
  const Step ok = [](ArticlesConf& c) { c.ok(); };
  auto choose = [](int n) { return Step([n](ArticlesConf& c) { c.choose(n); }); };
  const Step nstz = [](ArticlesConf& c) { c.set_nstz(true); };
  const Step implicit = [](ArticlesConf& c) { c.implicit(); };
  const struct {
    const char* what;
    std::vector<Step> steps;
    int pg1mode;
    std::vector<std::string> rebuilds;
  } cases[] = {
      // The card rebuilds once, by name, with the switches the dialog had.
      {"option 3 and Ok", {choose(3), ok}, 3, {"cold nstz=0 fullnm=1 demamode=3 flt=1"}},
      {"option 3 and the close box", {choose(3)}, 2, {}},
      {"only fara stocuri nule and Ok", {nstz, ok}, 2, {"do nstz=1 fullnm=1 demamode=3 flt=1"}},
      {"nothing changed and Ok", {ok}, 2, {}},
      {"Implicit then Ok", {implicit, ok}, 0, {"cold nstz=0 fullnm=0 demamode=1 flt=1"}},
      {"a number beyond the options", {choose(4), choose(-1), ok}, 2, {}},
  };
  for (const auto& c : cases) {
    Card card(2, true);
    ArticlesConf conf(card.st);
    for (const Step& s : c.steps) s(conf);
    conf.hand_over(card.st);
    EXPECT_EQ(card.st.pg1mode, c.pg1mode) << c.what;
    EXPECT_EQ(card.host.log, c.rebuilds) << c.what;
  }
}

TEST(ArticlesConf, ImplicitRestoresTheBuiltInDefaults) {
  Card card(2, true);
  card.st.set_nstz(true);
  card.st.set_flt_mode(2);
  // The code and place modes are moved to 0 and 3, away from the defaults 2 and 0 expected below,
  // so a reset that missed them would show.
  card.st.set_search_mode(CardField::kCodart, 0);
  card.st.set_search_mode(CardField::kLopa, 3);
  ArticlesConf conf(card.st);
  EXPECT_EQ(conf.values().pg1mode, 2);
  EXPECT_TRUE(conf.values().fullnm);
  conf.implicit();
  const FisamagState& v = conf.values();
  EXPECT_EQ(std::make_tuple(v.pg1mode, v.fullnm, v.nstz, v.flt_mode),
            std::make_tuple(0, false, false, 1));
  // The code search keeps its default mode 2; the name 1, the group and the place 0.
  EXPECT_EQ(std::make_tuple(v.demamode, v.codartmode, v.grupamode, v.lopamode),
            std::make_tuple(1, 2, 0, 0));
  EXPECT_EQ(conf.row_flt_mode(std::nullopt), 1);
  // The card itself keeps its values until Ok.
  EXPECT_EQ(card.st.lopamode, 3);
  EXPECT_TRUE(card.st.nstz);
}

TEST(ArticlesConf, TheTicksRightClickStepsTheFilteringMode) {
  using F = std::optional<CardField>;
  // The name row starts at 1 whatever flt_mode is: a click reaches 0, which is stepped past to 2,
  // then come 1 and 2 again. The filtering-mode row accepts the 0 and so gives 0, 2, 1.
  const struct {
    const char* what;
    int flt_mode;
    F row;
    std::vector<int> modes;  // the dialog's flt_mode after each right click
  } cases[] = {
      {"the filtering-mode row from 1", 1, std::nullopt, {0, 2, 1}},
      {"the name row, whatever the dialog's mode", 0, CardField::kDema, {2, 1, 2}},
      {"the group row", 2, CardField::kGrupa, {2, 1}},
      {"the place row", 1, CardField::kLopa, {2, 1}},
  };
  for (const auto& c : cases) {
    FisamagState card;
    card.flt_mode = c.flt_mode;
    ArticlesConf conf(card);
    std::vector<int> seen;
    for (size_t i = 0; i < c.modes.size(); ++i) {
      EXPECT_TRUE(conf.tick_right_click(c.row, false)) << c.what;
      seen.push_back(conf.values().flt_mode);
      // Whichever row was clicked, the filtering-mode row must show the dialog's new mode.
      EXPECT_EQ(conf.row_flt_mode(std::nullopt), conf.values().flt_mode) << c.what;
    }
    EXPECT_EQ(seen, c.modes) << c.what;
  }
  // A default card has flt_mode 1, and the two refused clicks must leave the dialog there.
  FisamagState card;
  ArticlesConf conf(card);
  EXPECT_FALSE(conf.tick_right_click(CardField::kDema, true)) << "a ticked row keeps its mode";
  EXPECT_FALSE(conf.tick_right_click(CardField::kCodart, false)) << "the code row has no tick";
  EXPECT_EQ(conf.values().flt_mode, 1);
}

}  // namespace
}  // namespace stock
