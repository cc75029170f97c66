#include "data/entry_keys/incremental_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace data {
namespace {

struct Seeks {
  std::vector<std::string> keys;
  SeekStep step() {
    return [this](const std::string& k) { keys.push_back(k); };
  }
};

TEST(IncrementalSearch, TypedLettersGoInAsCapitalsAndSeekWithThePrefix) {
  Seeks seeks;
  SearchState s = start_search(6, "", "A");
  EXPECT_TRUE(ugras(s, 'p', seeks.step()));
  EXPECT_TRUE(ugras(s, '1', seeks.step()));
  EXPECT_EQ(s.buf, "P1    ");
  EXPECT_EQ(s.c, 2);
  EXPECT_EQ(seeks.keys, (std::vector<std::string>{"AP     ", "AP1    "}));
}

TEST(IncrementalSearch, TheCharacterPastTheLengthIsIgnored) {
  SearchState s = start_search(24, std::string(24, 'X'));
  ASSERT_EQ(s.c, 24);
  Seeks seeks;
  EXPECT_FALSE(ugras(s, 'Y', seeks.step()));
  EXPECT_EQ(s.buf, std::string(24, 'X'));
  EXPECT_EQ(s.c, 24);
  EXPECT_TRUE(seeks.keys.empty());
}

TEST(IncrementalSearch, BackspaceOnAnEmptyTextChangesNothing) {
  SearchState s = start_search(4, "");
  Seeks seeks;
  EXPECT_FALSE(bs(s, seeks.step()));
  EXPECT_EQ(s.buf, "    ");
  EXPECT_EQ(s.c, 0);
  EXPECT_TRUE(seeks.keys.empty());
}

TEST(IncrementalSearch, BackspaceBlanksTheLastCharacterAndSeeksAgain) {
  SearchState s = start_search(5, "ABC");
  Seeks seeks;
  EXPECT_TRUE(bs(s, seeks.step()));
  EXPECT_EQ(s.buf, "AB   ");
  EXPECT_EQ(s.c, 2);
  EXPECT_EQ(seeks.keys, (std::vector<std::string>{"AB   "}));
}

TEST(IncrementalSearch, AnInnerGapStopsTheSeekUntilTheTextIsWholeAgain) {
  // The text on the screen was edited: a character stands two places past the typed ones.
  SearchState s = start_search(6, "AB");
  s.buf = "AB X  ";
  Seeks seeks;
  EXPECT_FALSE(ugras(s, 'c', seeks.step()));
  EXPECT_EQ(s.buf, "ABCX  ");
  EXPECT_TRUE(seeks.keys.empty());
  EXPECT_TRUE(ugras(s, 'd', seeks.step()));
  EXPECT_EQ(seeks.keys, (std::vector<std::string>{"ABCD  "}));
}

TEST(IncrementalSearch, TypeAheadKeysAndExits) {
  SearchState s = start_search(4, "");
  KeyBindings keys;
  ugronkey(s, keys);
  EXPECT_TRUE(s.keres);
  EXPECT_EQ(keys.at("Q"), "ugras('Q')");
  EXPECT_EQ(keys.at("7"), "ugras('7')");
  EXPECT_EQ(keys.at("SPACEBAR"), "ugras(' ')");
  EXPECT_EQ(keys.at("'"), "ugras(\"'\")");
  EXPECT_EQ(keys.at("BACKSPACE"), "bs");
  EXPECT_EQ(keys.at("DEL"), "bs");
  EXPECT_EQ(keys.count("a"), 0u);  // letters come in as the capitals' keys

  KeyBindings tranonly = keys;
  bind_search_exits(tranonly, "tranonly");
  EXPECT_EQ(tranonly.count("CTRL+ENTER"), 0u);
  EXPECT_EQ(tranonly.at("ENTER"), "close");
  bind_search_exits(keys, "admin");
  EXPECT_EQ(keys.at("CTRL+ENTER"), "konkey");

  konkey(s, keys);
  EXPECT_FALSE(s.keres);
  EXPECT_TRUE(keys.empty());
}

TEST(IncrementalSearch, KeysRunTheirBindingsUntilCtrlEnterLeavesTheTypeAhead) {
  SearchState s = start_search(8, "CU");
  KeyBindings keys{{"F1", "help"}};
  ugronkey(s, keys);
  bind_search_exits(keys, "");
  Seeks seeks;
  struct Case {
    const char* key;
    SearchKey did;
    const char* buf;
  };
  const Case cases[] = {
      {"I", SearchKey::Ran, "CUI     "},
      {"SPACEBAR", SearchKey::Ran, "CUI     "},
      {"'", SearchKey::Ran, "CUI '   "},
      {"BACKSPACE", SearchKey::Ran, "CUI     "},
      {"DEL", SearchKey::Ran, "CUI     "},
      {"F1", SearchKey::Unbound, "CUI     "},
      {"F5", SearchKey::Unbound, "CUI     "},
      {"ENTER", SearchKey::Close, "CUI     "},
      {"RIGHTMOUSE", SearchKey::Close, "CUI     "},
      {"CTRL+ENTER", SearchKey::Ran, "CUI     "},
      {"E", SearchKey::Unbound, "CUI     "},
      {"ENTER", SearchKey::Unbound, "CUI     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search_key(s, keys, c.key, seeks.step()), c.did) << c.key;
    EXPECT_EQ(s.buf, c.buf) << c.key;
  }
  // A text ending in the typed blank is not sought: after the blank and after the backspace
  // that took the apostrophe away.
  EXPECT_EQ(seeks.keys, (std::vector<std::string>{"CUI     ", "CUI '   ", "CUI     "}));
  EXPECT_FALSE(s.keres);
}

}  // namespace
}  // namespace data
