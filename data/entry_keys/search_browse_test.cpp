#include "data/entry_keys/search_browse.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class FakeScreen : public SearchScreen {
 public:
  std::string field = "dema";
  std::vector<std::string> log;
  std::vector<std::string> windows = {"wtrand"};
  std::function<void(KeyBindings&)> during;
  KeyBindings seen;

  std::string current_field() override { return field; }
  void show(const std::string& obj, const std::string& text) override {
    log.push_back("show " + obj + "=" + text);
  }
  void browker(const std::string& wk, int, int, const std::string&, KeyBindings& keys) override {
    log.push_back("browse " + wk);
    seen = keys;
    if (during) during(keys);
  }
  bool window_exists(const std::string& name) override {
    for (const auto& w : windows)
      if (w == name) return true;
    return false;
  }
  void activate(const std::string& name) override { log.push_back("activate " + name); }
  void to_front(const std::string& name) override { log.push_back("front " + name); }
};

class SearchBrowse : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto m = s_.create_cursor("shgw", "get C(20), obj C(20)");
    ASSERT_TRUE(m);
    for (auto [g, o] : {std::pair{"m.artnr", "txtArt"}, {"m.dema", " txtDema "}})
      ASSERT_TRUE(
          s_.insert_into("shgw", {{"get", Value::character(g)}, {"obj", Value::character(o)}}));
    auto t = s_.create_table(dir().string() + "/fma.dbf", {{"dema", 'C', 10}});
    ASSERT_TRUE(t);
    for (const char* d : {"BETON", "CIMENT", "CUIE", "VAR"})
      ASSERT_TRUE(s_.insert_into("fma", {{"dema", Value::character(d)}}));
    rt::cdx::TagSpec tag;
    tag.expression = "dema";
    tag.tag = "dema";
    ASSERT_TRUE((*t)->index_on(tag));
    fma_ = *t;
  }
  rt::Session s_;
  rt::WorkArea* fma_ = nullptr;
};

TEST_F(SearchBrowse, TheFieldsObjectComesFromTheScreenMapAndItsPointerStays) {
  rt::WorkArea* map = s_.area("shgw");
  ASSERT_TRUE(map->go(1));
  EXPECT_EQ(kobj(s_, "dema"), "txtDema");
  EXPECT_EQ(kobj(s_, "dem"), "");
  EXPECT_EQ(map->recno(), 1);
  ASSERT_TRUE(s_.close("shgw"));
  EXPECT_EQ(kobj(s_, "dema"), "");
}

TEST_F(SearchBrowse, TypingSeeksTheNearestRowAndTheCallersKeysComeBack) {
  FakeScreen screen;
  KeyBindings keys{{"F12", "global"}, {"F5", "refresh"}};
  SearchState state;
  screen.during = [&](KeyBindings&) {
    SeekStep seek = table_seek(s_, "fma", screen, "txtDema", "wtrand", "Articole");
    ugras(state, 'c', seek);
    ugras(state, 'u', seek);
  };
  KeresArgs a;
  a.lbuf = 10;
  a.wk = "Articole";
  a.wb = "wtrand";
  keres(s_, screen, a, state, keys);
  EXPECT_EQ(fma_->value("dema")->text(), "CUIE      ");
  EXPECT_EQ(screen.seen.at("F12"), "global");
  EXPECT_EQ(screen.seen.at("F1"), "help");
  EXPECT_EQ(screen.seen.count("F5"), 0u);
  EXPECT_EQ(screen.seen.at("CTRL+ENTER"), "konkey");
  EXPECT_EQ(screen.log.front(), "show txtDema=          ");
  EXPECT_EQ(screen.log.back(), "activate wtrand");
  EXPECT_EQ(keys, (KeyBindings{{"F12", "global"}, {"F5", "refresh"}}));
  EXPECT_FALSE(state.keres);

  // Between keys the nearest row: "CX" stands before "VAR".
  SeekStep seek = table_seek(s_, "fma", screen, "txtDema", "gone", "Articole");
  SearchState next = start_search(10, "C");
  ugras(next, 'x', seek);
  EXPECT_EQ(fma_->value("dema")->text(), "VAR       ");
  EXPECT_EQ(screen.log[screen.log.size() - 3], "activate screen");
}

TEST_F(SearchBrowse, ATranonlyUserCannotLeaveTheTypeAhead) {
  FakeScreen screen;
  KeyBindings keys;
  SearchState state;
  KeresArgs a;
  a.lbuf = 4;
  a.user_type = "tranonly";
  keres(s_, screen, a, state, keys);
  EXPECT_EQ(screen.seen.count("CTRL+ENTER"), 0u);
  EXPECT_EQ(screen.seen.at("ENTER"), "close");
}

TEST_F(SearchBrowse, ThePlainBrowseOfTheFormPickerLetsCtrlEnterUnlockIt) {
  FakeScreen screen;
  KeyBindings keys;
  ekeres(screen, "Felul document", "screen", "fetr", keys);
  EXPECT_EQ(screen.seen.at("CTRL+ENTER"), "eekeres");
  EXPECT_EQ(screen.seen.at("ENTER"), "close");
  EXPECT_EQ(keys.count("ENTER"), 0u);
  EXPECT_EQ(keys.count("RIGHTMOUSE"), 0u);
  EXPECT_EQ(screen.log.back(), "activate screen");
  KeyBindings other;
  ekeres(screen, "Articole", "wtrand", "fma", other);
  EXPECT_EQ(screen.seen.count("CTRL+ENTER"), 0u);
  EXPECT_EQ(screen.log.back(), "activate wtrand");
}

}  // namespace
}  // namespace data
