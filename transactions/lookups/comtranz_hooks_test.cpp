/*
 * Tests the hooks in two ways: the stock filter against real tables in a temporary folder, the
 * rest on plain values and a fake header note. The filter tests read back both the filter text and
 * the rows that remain visible, so a wrong prefix shows up in either.
 */
#include "transactions/lookups/comtranz_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

using rt::Value;

// Opens the stock table twice, as `stoc` and as `stnoskip`, so that one filter can be checked with
// and without its alias prefix.
class ZeroStockTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string folder = dir().string() + "/";
    test::make_tables(folder);
    test::open_tables(session, folder);
    // The second opening needs its own alias and a free area, because `stoc` is already open in
    // the session.
    rt::UseOptions o = rt::UseOptions::again_in_free_area("stnoskip", rt::dbf::OpenMode::Shared);
    ASSERT_TRUE(session.use(test::table_path(folder, "stoc"), o));
    // One article without stock and one with 3 pieces: the filter should hide 10 and leave 20.
    for (auto [artnr, qty] : {std::pair{10, 0}, {20, 3}}) {
      test::add_article(session, artnr);
      ASSERT_TRUE(session.insert_into(
          "stoc", {{"artnr", Value::numeric(artnr)}, {"stoc", Value::numeric(qty)}}));
    }
    ASSERT_TRUE(session.area("fmdc")->set_relation("artnr", "stoc"));
    ASSERT_TRUE(session.area("stoc")->set_order(""));
  }
  // Collects the article numbers that the area's filter lets through, from the top to the end; the
  // area is left at its end.
  std::vector<int> visible(const char* alias) {
    std::vector<int> out;
    rt::WorkArea* a = session.area(alias);
    EXPECT_TRUE(a->go_top());
    while (!a->eof()) {
      out.push_back(a->value("artnr")->number().to_int64());
      EXPECT_TRUE(a->skip(1));
    }
    return out;
  }
  rt::Session session;
};

// Runs the switch off, on and off again, since the last step must clear the filter that the second
// one set.
TEST_F(ZeroStockTest, HiddenZeroStocksFilterTheArticlesAndTheStockRows) {
  ArticleSearchState s;
  // sfltstzero filters the current area, so the test selects one before calling it.
  ASSERT_TRUE(session.select("stoc"));
  ASSERT_TRUE(sfltstzero(session, s));
  EXPECT_EQ(visible("stnoskip"), (std::vector<int>{10, 20}));
  chbkstz(s);
  ASSERT_TRUE(s.bkstz);
  ASSERT_TRUE(sfltstzero(session, s));
  EXPECT_EQ(session.area("stoc")->filter(), "stoc.stoc <> 0");
  EXPECT_EQ(session.area("stnoskip")->filter(), "stoc <> 0");  // the prefix taken off
  EXPECT_EQ(visible("stnoskip"), (std::vector<int>{20}));
  chbkstz(s);
  ASSERT_TRUE(sfltstzero(session, s));
  EXPECT_EQ(visible("stnoskip"), (std::vector<int>{10, 20}));
}

// The upper-case "STOC." is taken off whatever its case, while "mystoc." stays because its "stoc"
// does not begin a word.
TEST_F(ZeroStockTest, AFirmsOwnFilterKeepsWordsThatOnlyEndInTheAlias) {
  ArticleSearchState s{true, 0};
  ASSERT_TRUE(session.select("stoc"));
  ASSERT_TRUE(sfltstzero(session, s, [](bool) { return "STOC.stoc > 0 and mystoc.x = 1"; }));
  EXPECT_EQ(session.area("stnoskip")->filter(), "stoc > 0 and mystoc.x = 1");
}

// Two calls in a row show that `cautsur` returns to 0 and does not count upwards.
TEST(ComtranzHooks, SwitchesToggle) {
  ArticleSearchState s;
  chksur(s);
  EXPECT_EQ(s.cautsur, 1);
  chksur(s);
  EXPECT_EQ(s.cautsur, 0);
  State st;
  st.line.dema = "SURUB";
  EXPECT_EQ(dema(st), "SURUB");
}

// "ZOV" shows that case is ignored and "xzov" that the text must stand at the beginning; the last
// case shows that an automatic kind overrides the option.
TEST(ComtranzHooks, TheQuantityAndNameFieldsRefuseAutomaticDocuments) {
  struct Case {
    bool automatic;
    const char* cspeci;
    bool enter, meter;
  };
  for (const Case& c : std::vector<Case>{{false, "", true, false},
                                         {false, "zov1", true, true},
                                         {false, "ZOV", true, true},
                                         {false, "xzov", true, false},
                                         {true, "zov", false, false}}) {
    const CantWhen w = cantwh(c.automatic, c.cspeci);
    EXPECT_EQ(w.enter, c.enter) << c.cspeci;
    EXPECT_EQ(w.meter_dialog, c.meter) << c.cspeci;
  }
  // Counts the calls of the binding callback: a refused field must leave the count at 0, an
  // entered one makes it 1.
  int bound = 0;
  EXPECT_FALSE(demawh(true, [&] { ++bound; }));
  EXPECT_EQ(bound, 0);
  EXPECT_TRUE(demawh(false, [&] { ++bound; }));
  EXPECT_EQ(bound, 1);
}

// Tab counts only when forced, and another key such as 27 is refused even then.
TEST(ComtranzHooks, EnterOrAForcedTabMovesToTheArticle) {
  EXPECT_TRUE(notav(kKeyEnter));
  EXPECT_FALSE(notav(kKeyTab));
  EXPECT_TRUE(notav(kKeyTab, true));
  EXPECT_FALSE(notav(27, true));
}

// Keeps the note in memory and counts reads and writes, so a test can also prove that the header
// was left alone.
class FakeNote : public HeaderNote {
 public:
  rt::Result<std::string> read() override {
    ++reads;
    return stored;
  }
  rt::Status write(const std::string& n) override {
    stored = n;
    ++writes;
    return {};
  }
  std::string stored = "NOTA VECHE";
  int reads = 0, writes = 0;
};

// Memory and header start with different texts, which shows which of the two reaches the editor.
TEST(ComtranzHooks, TheLongNoteOfAStoredDocumentIsReadEditedAndWrittenBack) {
  State st;
  FakeNote header;
  st.doc.first = false;
  st.doc.notam = "in memorie";
  std::string shown;
  ASSERT_TRUE(txtv(st, header, [&](std::string& n) {
    shown = n;
    n += " + noua";
  }));
  EXPECT_EQ(shown, "NOTA VECHE");  // the header's note, not what memory held
  EXPECT_EQ(header.stored, "NOTA VECHE + noua");

  // `first` is left at its default here, and the zero count below holds only if that default marks
  // the document as new.
  State fresh;  // a new document has no header yet
  FakeNote none;
  ASSERT_TRUE(txtv(fresh, none, [](std::string& n) { n = "x"; }));
  EXPECT_EQ(fresh.doc.notam, "x");
  EXPECT_EQ(none.reads + none.writes, 0);
}

}  // namespace
}  // namespace trans
