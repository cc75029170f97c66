/*
 * Checks the recalculation against a small firm whose tables are written to a temporary folder
 * before each test. A test picks a session folder and a date through input(), runs recalc_stocx or
 * calstocx, and reads the resulting stocx back with rows_of. The cases cover quantities at
 * successive dates, the tags, the caller's open tables, progress, separate session folders and the
 * dialog's answers. The expected numbers depend on the fixture's lines together with those added
 * in stock_firm, so a change to either shifts them.
 */
#include "stockreports/stock_list/stock_at_date.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "stockreports/stock_balance/balance_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

using test::FxHeader;
using test::FxLine;
using test::FxStock;

// The balance firm with a row of zero stock (105) and, on the 25th, an issue of each other
// kind on article 102 and lines of kinds that move no stock.
test::BalanceFirm stock_firm() {
  test::BalanceFirm f;
  // No line refers to this article, which makes it the one row that progress must not count and
  // that keeps 0 at every date.
  f.stock.push_back({105, 1, "1", "0", "0"});
  // These headers carry the latest date of the firm, so the 25th is the first day on which stoc is
  // simply copied.
  for (const FxHeader& h :
       std::initializer_list<FxHeader>{{"co", "BC", 1, "2026-01-25", 1, 1, "", ""},
                                       {"to", "PV", 1, "2026-01-25", 1, 1, "", ""},
                                       {"ts", "TK", 1, "2026-01-25", 1, 2, "", ""},
                                       {"cc", "CD", 1, "2026-01-25", 1, 1, "", ""},
                                       {"rx", "FE", 1, "2026-01-25", 1, 1, "", ""},
                                       {"rp", "RP", 1, "2026-01-25", 1, 1, "", ""},
                                       {"tr", "TR", 2, "2026-01-25", 1, 1, "", ""}})
    f.headers.push_back(h);
  // The kinds that count have quantities 1, 2 and 3, the others 5 each. Article 102 must therefore
  // go from 7 to 13, and a kind wrongly counted would shift it by 5. The kinds "tsk" and "tro"
  // also differ from their headers' "ts" and "tr", which tries the match on two letters.
  for (const FxLine& l : std::initializer_list<FxLine>{{"co", "BC", 1, 1, 102, 1, "1", "1", "0"},
                                                       {"to", "PV", 1, 1, 102, 1, "2", "1", "0"},
                                                       {"tsk", "TK", 1, 1, 102, 1, "3", "1", "0"},
                                                       {"cc", "CD", 1, 1, 102, 1, "5", "1", "0"},
                                                       {"rx", "FE", 1, 1, 102, 1, "5", "1", "0"},
                                                       {"rp", "RP", 1, 1, 102, 1, "5", "1", "0"},
                                                       {"tro", "TR", 2, 1, 102, 1, "5", "1", "0"}})
    f.lines.push_back(l);
  return f;
}

rt::Date day(const char* ymd) { return test::d(ymd).date(); }

class Recorder : public StocxProgress {
 public:
  void start(uint32_t total) override { this->total = total; }
  // The text is copied because the view may point to a temporary string that ends with the call.
  void step(uint32_t done, uint32_t total, std::string_view text) override {
    steps.push_back({done, total, std::string(text)});
  }
  void finish() override { finished = true; }
  struct Step {
    uint32_t done, total;
    std::string text;
  };
  // Starts at -1 so that a start() with a total of 0 can be told from no start() at all.
  int64_t total = -1;
  std::vector<Step> steps;
  bool finished = false;
};

class StockAtDate : public tst::TempDirTest {
 protected:
  void SetUp() override {
    data_ = dir().string() + "/data/";
    std::filesystem::create_directories(data_);
    // The fixture is given the folder without its trailing separator, while data_ keeps it for the
    // recalculation, which appends table names directly.
    test::write_local(stock_firm(), data_.substr(0, data_.size() - 1), s_);
    // Leaves the session with nothing open, so that later checks on aliases see only what the test
    // and the recalculation opened.
    s_.close_all();
  }
  // The returned path ends with a separator because stocx_path only appends the file name.
  std::string session_folder(const char* name) {
    const std::string p = dir().string() + "/" + name + "/";
    std::filesystem::create_directories(p);
    return p;
  }
  // The rows of a stocx: artnr/lp/prun -> quantity, in physical order.
  std::vector<std::pair<std::string, std::string>> rows_of(const std::string& spath) {
    // A session of its own reads what is on disk and leaves the work areas of s_ alone.
    rt::Session s;
    rt::UseOptions o;
    o.alias = "x";
    auto w = s.use(stocx_path(spath), o);
    EXPECT_TRUE(w) << (w ? "" : w.error().message);
    std::vector<std::pair<std::string, std::string>> out;
    // EXPECT_TRUE does not stop the function, so this return keeps a failed opening from being
    // dereferenced below.
    if (!w) return out;
    for (auto st = (*w)->go_top(); st && !(*w)->eof(); st = (*w)->skip(1)) {
      const std::string key = (*w)->value("artnr")->number().to_string(0) + "/" +
                              (*w)->value("lp")->number().to_string(0) + "@" +
                              (*w)->value("prun")->number().to_string(1);
      out.push_back({key, (*w)->value("stoc")->number().to_string(0)});
    }
    return out;
  }
  StocxInput input(const std::string& spath, const char* ymd) {
    StocxInput in;
    in.dpath = data_;
    in.spath = spath;
    in.datx = day(ymd);
    return in;
  }

  rt::Session s_;
  std::string data_;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

TEST_F(StockAtDate, QuantityAtTheEndOfTheChosenDay) {
  struct Case {
    const char* label;
    const char* datx;
    bool copied;
    Rows rows;  // in stoc's order: 100/1, 100/2, 101, 102, 103, 104@2, 104@4, 105
  };
  // After the two copied cases the dates run backwards, so each case undoes a little more than the
  // one before. Row 100/1 shows it: 9 at present, 11 once the transfer of 2 is undone, 14 without
  // the sale of 3, and 10 without the receipt of 4.
  const Case cases[] = {
      {"on the latest document: stoc as it is, zero and negative rows kept",
       "2026-01-25",
       true,
       {{"100/1@2.5", "9"},
        {"100/2@2.5", "2"},
        {"101/1@3.0", "15"},
        {"102/1@1.0", "7"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "-1"},
        {"105/1@1.0", "0"}}},
      {"after it likewise",
       "2026-03-01",
       true,
       {{"100/1@2.5", "9"},
        {"100/2@2.5", "2"},
        {"101/1@3.0", "15"},
        {"102/1@1.0", "7"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "-1"},
        {"105/1@1.0", "0"}}},
      // co, to and tsk of the 25th are added back; cc, rx, rp, tro change nothing.
      {"the day before the other issues",
       "2026-01-24",
       false,
       {{"100/1@2.5", "9"},
        {"100/2@2.5", "2"},
        {"101/1@3.0", "15"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "-1"},
        {"105/1@1.0", "0"}}},
      // rer of the 15th is a receipt: out; vr, tp and the removed VA stay out of it.
      {"before the receipt of returnables",
       "2026-01-14",
       false,
       {{"100/1@2.5", "9"},
        {"100/2@2.5", "2"},
        {"101/1@3.0", "5"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "-1"},
        {"105/1@1.0", "0"}}},
      // The transfer of the 12th: tso added back, tsi taken out (a zero row stays).
      {"before the transfer",
       "2026-01-11",
       false,
       {{"100/1@2.5", "11"},
        {"100/2@2.5", "0"},
        {"101/1@3.0", "5"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "-1"},
        {"105/1@1.0", "0"}}},
      {"before the sale",
       "2026-01-09",
       false,
       {{"100/1@2.5", "14"},
        {"100/2@2.5", "0"},
        {"101/1@3.0", "5"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "0"},
        {"105/1@1.0", "0"}}},
      {"a receipt on the chosen day stays",
       "2026-01-05",
       false,
       {{"100/1@2.5", "14"},
        {"100/2@2.5", "0"},
        {"101/1@3.0", "5"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "1"},
        {"104/1@4.0", "0"},
        {"105/1@1.0", "0"}}},
      {"one of the next day is taken out",
       "2026-01-04",
       false,
       {{"100/1@2.5", "10"},
        {"100/2@2.5", "0"},
        {"101/1@3.0", "5"},
        {"102/1@1.0", "13"},
        {"103/1@3.5", "4"},
        {"104/1@2.0", "0"},
        {"104/1@4.0", "0"},
        {"105/1@1.0", "0"}}},
  };
  // One folder serves all the cases, so each run also has to replace the stocx left by the
  // previous one.
  const std::string sp = session_folder("s1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = recalc_stocx(s_, input(sp, c.datx));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->copied, c.copied);
    // The count stays the same at every date: rows that come out 0 or negative are written too.
    EXPECT_EQ(r->rows, 8u);
    EXPECT_EQ(rows_of(sp), c.rows);
    // Checked after every case, so both the copying and the calculating path are covered.
    for (const char* alias : {"_sx_stoc", "_sx_tran", "_sx_fisdoc", "_sx_fismat", "_sx_stocx"})
      EXPECT_FALSE(s_.used(alias)) << alias;
  }
}

TEST_F(StockAtDate, StocxHasTheTagsOfStocAndTheCallersTablesStayOpen) {
  const std::string sp = session_folder("s1");
  rt::UseOptions o;
  // Stands for a table of the caller, opened in the same session before the recalculation.
  o.alias = "mine";
  o.in = 0;
  ASSERT_TRUE(s_.use(data_ + "lopa.dbf", o));
  ASSERT_TRUE(recalc_stocx(s_, input(sp, "2026-01-11")));
  EXPECT_TRUE(s_.used("mine"));
  // Being still open is not enough: the caller's area must also be the selected one again after
  // the recalculation used areas of its own.
  EXPECT_EQ(s_.alias(), "MINE");
  rt::Session s;
  rt::UseOptions x;
  x.alias = "stocx";
  auto w = s.use(stocx_path(sp), x);
  ASSERT_TRUE(w);
  auto tags = (*w)->tag_descriptions();
  ASSERT_TRUE(tags);
  ASSERT_FALSE(tags->empty());
  EXPECT_EQ((*tags)[0].name, "ALP");
  // The name is given in lower case although the tag is listed as "ALP", as with the default nk of
  // the input.
  ASSERT_TRUE((*w)->set_order("alp"));
  // The sought text is the article padded to 8 places followed by lp padded to 7, so a hit shows
  // that the rebuilt tag orders by the same key.
  auto found = (*w)->seek(rt::Value::character("     100      2"));
  ASSERT_TRUE(found);
  EXPECT_TRUE(*found);
  // On the 11th the transfer that brought 2 pieces to this row is still to come, so 2 - 2 leaves
  // 0.
  EXPECT_EQ((*w)->value("stoc")->number().to_string(0), "0");
}

TEST_F(StockAtDate, ProgressCountsOnlyTheKeysWithLines) {
  const std::string sp = session_folder("s1");
  Recorder p;
  ASSERT_TRUE(recalc_stocx(s_, input(sp, "2026-01-11"), &p));
  // 100/1, 100/2, 101, 102, 103, 104@2, 104@4 have lines; 105 has none.
  EXPECT_EQ(p.total, 7);
  // An assertion and not an expectation, since the steps are indexed up to 6 right after it.
  ASSERT_EQ(p.steps.size(), 7u);
  // The name fills 8 of the 30 places, so 22 blanks come before the separator.
  EXPECT_EQ(p.steps[0].text, "SURUB M8                       | 1 / 7");
  EXPECT_EQ(p.steps[6].done, 7u);
  EXPECT_TRUE(p.finished);
  // Copied: no progress at all.
  Recorder none;
  // This day is after the latest document, so stoc is copied and the recorder keeps its initial
  // values.
  ASSERT_TRUE(recalc_stocx(s_, input(sp, "2026-02-01"), &none));
  EXPECT_EQ(none.total, -1);
  EXPECT_TRUE(none.steps.empty());
}

TEST_F(StockAtDate, TwoSessionsAtTwoDatesKeepTheirOwnStocx) {
  const std::string a = session_folder("slot1"), b = session_folder("slot2");
  ASSERT_TRUE(recalc_stocx(s_, input(a, "2026-01-04")));
  ASSERT_TRUE(recalc_stocx(s_, input(b, "2026-01-25")));
  // Read after both runs: had they shared one file, this row would show the 9 of the second run
  // and not its own 10.
  EXPECT_EQ(rows_of(a)[0].second, "10");
  EXPECT_EQ(rows_of(b)[0].second, "9");
  // The shared data folder must stay free of a stocx, whichever session ran.
  EXPECT_FALSE(std::filesystem::exists(data_ + "stocx.dbf"));
}

TEST_F(StockAtDate, RenuntaComputesNothing) {
  const std::string sp = session_folder("s1");
  CalstocxRun run{false, input(sp, "2026-01-04")};
  // Changes the date and then cancels. The result is a success holding false, so cancelling is not
  // reported as an error.
  auto r = calstocx(s_, run, [](rt::Date& d) {
    d = day("2026-01-09");
    return 2;
  });
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_FALSE(std::filesystem::exists(stocx_path(sp)));
  // The same run is used again, now with the answer that starts it.
  auto started = calstocx(s_, run, [](rt::Date& d) {
    d = day("2026-01-09");
    return 1;
  });
  ASSERT_TRUE(started);
  EXPECT_TRUE(*started);
  EXPECT_EQ(run.input.datx, day("2026-01-09"));
  // 14 is the quantity on the 9th, the date set by the dialog; the 4th given at first would have
  // produced 10.
  EXPECT_EQ(rows_of(sp)[0].second, "14");
  // On the server nothing is written here.
  const std::string other = session_folder("s2");
  // With issqs set, calstocx answers true after the dialog without calling recalc_stocx, hence no
  // file in this folder.
  CalstocxRun server{true, input(other, "2026-01-04")};
  auto on_server = calstocx(s_, server, [](rt::Date&) { return 1; });
  ASSERT_TRUE(on_server);
  EXPECT_TRUE(*on_server);
  EXPECT_FALSE(std::filesystem::exists(stocx_path(other)));
}

TEST(StocxProgressText, PaddedOrCutToThirty) {
  // Outer blanks go before the two parts are joined, leaving 6 characters to be padded with 24
  // blanks.
  EXPECT_EQ(stocx_progress_text(" CUI ", "50 ", 3, 12), "CUI 50                         | 3 / 12");
  // The first part has 25 characters and the joining blank makes 26, which leaves room for 4
  // letters of the second.
  EXPECT_EQ(stocx_progress_text("SURUB AUTOFILETANT CU CAP", "HEXAGONAL 8X120", 1, 1),
            "SURUB AUTOFILETANT CU CAP HEXA | 1 / 1");
}

}  // namespace
}  // namespace stock
