/*
 * Builds small dbf tables in a temporary folder, runs the compaction and delete-key routines on
 * them, and reads the files back. The helpers write and read through sessions of their own, while
 * session_ plays the caller's window with its open aliases, orders, filters and relations. A
 * typical test creates the files first, opens some of them in session_, calls the routine, then
 * checks both the rows on disk and the state the caller gets back. The last test needs no files
 * and checks just the SQL text and the report lines.
 */
#include "data/maintenance/delete_marks.h"

#include <gtest/gtest.h>

#include <tuple>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

struct Line {
  std::string fetr, fldo;
  int nrdo;
  std::string k;
};

struct Header {
  std::string fetr, fldo;
  int nrdo;
  bool vali = false;
};

// The document key shared by headers and lines. With a three-character fetr, document iv/01/1
// gives "iv 01" followed by the number padded to seven places. Because of lower(), a row whose
// fetr was capitalised keeps the same key as before.
constexpr const char* kTk = "lower(fetr)+fldo+str(nrdo,7)";

class DeleteMarksTest : public tst::TempDirTest {
 protected:
  std::string dpath() { return dir().string() + "/"; }

  // Writes a line table in a session local to this helper, so a test can open the file afterwards
  // in session_. An ASSERT that fails in here ends just the helper; the calling test goes on.
  void lines(const std::string& name, const std::vector<Line>& rows) {
    rt::Session s;
    auto a = s.create_table(file(name + ".dbf"),
                            {{"fetr", 'C', 3}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"k", 'C', 10}});
    ASSERT_TRUE(a);
    for (const auto& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", Value::character(r.fetr)},
                                 {"fldo", Value::character(r.fldo)},
                                 {"nrdo", Value::numeric(r.nrdo)},
                                 {"k", Value::character(r.k)}}));
    }
    tag(**a, "ffn", kTk);
    tag(**a, "alp", "k");
  }

  // ft always starts as a copy of fetr, and dflag is not set by the rows given. kind_width sets
  // the width of both kind columns, so a test can make headers narrower than the three characters
  // used by the line tables.
  void headers(const std::vector<Header>& rows, int kind_width = 3) {
    rt::Session s;
    auto a = s.create_table(file("fisdoc.dbf"), {{"fetr", 'C', kind_width},
                                                 {"ft", 'C', kind_width},
                                                 {"fldo", 'C', 2},
                                                 {"nrdo", 'N', 7},
                                                 {"dflag", 'L', 1},
                                                 {"vali", 'L', 1}});
    ASSERT_TRUE(a);
    for (const auto& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", Value::character(r.fetr)},
                                 {"ft", Value::character(r.fetr)},
                                 {"fldo", Value::character(r.fldo)},
                                 {"nrdo", Value::numeric(r.nrdo)},
                                 {"vali", Value::logical(r.vali)}}));
    }
    tag(**a, "ffn", kTk);
  }

  // Each pair is the article key and its quantity. The table gets one tag, named k like its field,
  // which the relation and exist tests use.
  void stock(const std::vector<std::pair<std::string, int>>& rows) {
    rt::Session s;
    auto a = s.create_table(file("stoc.dbf"), {{"k", 'C', 10}, {"stoc", 'N', 10, 2}});
    ASSERT_TRUE(a);
    for (const auto& [k, q] : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"k", Value::character(k)}, {"stoc", Value::numeric(q)}}));
    }
    tag(**a, "k", "k");
  }

  static void tag(rt::WorkArea& a, const std::string& name, const std::string& expr) {
    rt::cdx::TagSpec t;
    t.tag = name;
    t.expression = expr;
    ASSERT_TRUE(a.index_on(t));
  }

  // Every row of a table: (values of `fields` joined by "|", deleted mark).
  std::vector<std::string> rows(const std::string& name, const std::string& fields) {
    // A fresh session reads what is in the file, not what session_ holds in memory. No order is
    // set, so the rows come in record order, and `fields` may be any expression giving one text
    // per row. A failed open is reported and gives an empty list.
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file(name + ".dbf"), o);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      // An evaluation error ends the scan and its status is dropped, so such a fault shows up as a
      // list that is too short.
      auto v = rt::evaluate(fields, s, s.settings());
      if (!v) return v.error();
      out.push_back(v->text() + ((*a)->deleted() ? "*" : ""));
      return true;
    });
    return out;
  }

  // Opens in shared mode, so that rows() can read the same file while session_ still has it open.
  void open(const std::string& name, const std::string& order, const std::string& alias = {}) {
    rt::UseOptions o;
    o.in = 0;
    o.alias = alias;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = order;
    ASSERT_TRUE(session_.use(file(name + ".dbf"), o));
  }

  // Looks for the text anywhere in the messages kept so far. A test that expects a particular call
  // to speak has to clear messages_ before it, or an earlier message could satisfy the check.
  bool said(std::string_view text) const {
    for (const auto& t : messages_.texts("ww"))
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  // Built from messages_, so it is declared after it.
  NetWait wait_{messages_};
};

// A and D are empty and have no line, so both go. B is empty too but a line names it, and C has
// stock 5; those two stay and the count is 2.
TEST_F(DeleteMarksTest, StockCompactionRemovesOnlyEmptyRowsWithoutLines) {
  stock({{"A", 0}, {"B", 0}, {"C", 5}, {"D", 0}});
  lines("tran", {{"iv", "01", 1, "B"}});
  Compaction c{session_, messages_, wait_, dpath()};
  auto n = stkmpkt(c, 1);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 2);
  EXPECT_EQ(rows("stoc", "trim(k)"), (std::vector<std::string>{"B", "C"}));
  // With no table open beforehand, the compaction must leave none open either.
  EXPECT_TRUE(session_.aused().empty());
}

// The caller has the line table open on row 2 in order ffn, and the compaction has to give it back
// that way. The stock table was not open, so it must not stay open. The tests pass 0 as the second
// argument where the caller has aliases open, and 1 where it has none.
TEST_F(DeleteMarksTest, StockCompactionInsideAWindowKeepsItsAliases) {
  stock({{"A", 0}, {"C", 5}});
  // Line Z names an article with no stock row; it must neither add to the count nor upset the run.
  // Just A, empty and without a line, is removed.
  lines("tran", {{"iv", "01", 1, "C"}, {"iv", "01", 2, "Z"}});
  open("tran", "ffn");
  ASSERT_TRUE(session_.current()->go(2));
  Compaction c{session_, messages_, wait_, dpath()};
  auto n = stkmpkt(c, 0);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 1);
  rt::WorkArea* t = session_.area("tran");
  ASSERT_NE(t, nullptr);
  // The tag was opened as "ffn" but the order is reported in capitals, as the aliases are.
  EXPECT_EQ(t->order(), "FFN");
  EXPECT_EQ(t->recno(), 2);
  EXPECT_FALSE(session_.used("stoc"));
}

// x (three headers, the first with lines), y without lines, z with import lines only,
// w with order lines.
class HeaderCompactionTest : public DeleteMarksTest {
 protected:
  void SetUp() override {
    // Records 1, 3 and 5 are the same document, record 2 has no line in any table, record 4 has
    // its line in tran_rx and record 6 has its line in ctran. A compaction should therefore drop
    // records 2, 3 and 5, which is the count of 3 the tests expect.
    headers({{"iv", "01", 1},
             {"iv", "01", 2},
             {"iv", "01", 1},
             {"rx", "01", 3},
             {"iv", "01", 1},
             {"cm", "01", 4}});
    lines("tran", {{"iv", "01", 1, "A"}});
    lines("ctran", {{"cm", "01", 4, "A"}});
    lines("tran_rx", {{"rx", "01", 3, "A"}});
  }
};

// The first header of the repeated document is the one kept, and a line in any of the three line
// tables is enough to save a header.
TEST_F(HeaderCompactionTest, LocalRemovesRepeatsAndHeadersWithoutLines) {
  Compaction c{session_, messages_, wait_, dpath()};
  auto n = fdkmpkt(c, 1, kTk);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 3);
  EXPECT_EQ(rows("fisdoc", "fetr+str(nrdo,1)"), (std::vector<std::string>{"iv 1", "rx 3", "cm 4"}));
}

// The header column is two characters wide and the line column three, so the plain keys differ by
// a blank: "va01" against "va 01", each followed by the number. The header va/1 must still find
// its line.
TEST_F(DeleteMarksTest, HeadersOfTwoLetterKindsKeepTheirLinesOfThreeLetterKinds) {
  headers({{"va", "01", 1}, {"re", "01", 2}}, 2);
  // The tsi line has the same fldo and number as header re/2 but another kind, so it must not save
  // that header.
  lines("tran", {{"va", "01", 1, "A"}, {"tsi", "01", 2, "A"}});
  Compaction c{session_, messages_, wait_, dpath()};
  auto n = fdkmpkt(c, 1, kTk);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 1);
  EXPECT_EQ(rows("fisdoc", "fetr+str(nrdo,1)"), (std::vector<std::string>{"va1"}));
}

// With the last Compaction field set to true no record leaves the file. The same three headers are
// picked, but they stay in place with fetr and ft in capitals and dflag set, and the count is
// still 3.
TEST_F(HeaderCompactionTest, NetworkFlagsAndCapitalisesWithoutPacking) {
  Compaction c{session_, messages_, wait_, dpath(), true};
  auto n = fdkmpkt(c, 1, kTk);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 3);
  // Six entries in record order: F marks records 2, 3 and 5, and the minus sign marks the rows
  // left alone.
  EXPECT_EQ(rows("fisdoc", "fetr+ft+str(nrdo,1)+iif(dflag,'F','-')"),
            (std::vector<std::string>{"iv iv 1-", "IV IV 2F", "IV IV 1F", "rx rx 3-", "IV IV 1F",
                                      "cm cm 4-"}));
}

TEST_F(HeaderCompactionTest, InsideTheWindowTheLineAliasIsPutBack) {
  open("fisdoc", "ffn");
  ASSERT_TRUE(session_.current()->set_filter("nrdo < 4"));
  // The alias tran now stands for ctran.dbf, which holds no line of iv/1. That header survives
  // just if the compaction looks in the real tran.dbf as well, and afterwards the alias has to
  // show the order lines again with its order, filter and relation.
  open("ctran", "alp", "tran");  // the window shows order lines
  ASSERT_TRUE(session_.current()->set_filter("nrdo = 4"));
  ASSERT_TRUE(session_.current()->set_relation(kTk, "fisdoc"));
  Compaction c{session_, messages_, wait_, dpath()};
  auto n = fdkmpkt(c, 0, kTk);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 3);
  rt::WorkArea* t = session_.area("tran");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->order(), "ALP");
  EXPECT_EQ(t->filter(), "nrdo = 4");
  ASSERT_EQ(t->relations().size(), 1u);
  // The line window was the selected one, so it must be selected again at the end.
  EXPECT_EQ(session_.alias(), "TRAN");
  rt::WorkArea* h = session_.area("fisdoc");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->filter(), "nrdo < 4");
  // The two aliases opened by the test and no more: tables opened along the way are closed.
  EXPECT_EQ(session_.aused().size(), 2u);
  EXPECT_EQ(rows("fisdoc", "fetr+str(nrdo,1)"), (std::vector<std::string>{"iv 1", "rx 3", "cm 4"}));
}

// The header file is open twice here, as fisdoc and as dfur. A pack needs the file to itself, so
// the second alias has to be closed for it and opened again in the same area.
TEST_F(HeaderCompactionTest, InVariantIgTheSecondHeaderAliasMakesWayForThePack) {
  {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto h = s.use(file("fisdoc.dbf"), o);
    ASSERT_TRUE(h);
    // The tag must exist beforehand, because dfur is expected to come back in order DCOD although
    // the test opens it with ffn.
    tag(**h, "dcod", "str(nrdo,7)");
  }
  open("fisdoc", "ffn");
  open("tran", "alp");
  rt::UseOptions o;
  o.in = 0;
  o.alias = "dfur";
  o.again = true;
  o.order = "ffn";
  auto d = session_.use(file("fisdoc.dbf"), o);
  ASSERT_TRUE(d);
  // The area number is noted before the run, since the pointer d may no longer be good once the
  // alias was closed and reopened.
  const int area = (*d)->number();
  ASSERT_TRUE(session_.select("tran"));
  Compaction c{session_, messages_, wait_, dpath()};
  c.variant = "ig";
  auto n = fdkmpkt(c, 0, kTk);
  ASSERT_TRUE(n) << n.error().number << " " << n.error().message;
  EXPECT_EQ(*n, 3);
  EXPECT_EQ(rows("fisdoc", "fetr+str(nrdo,1)"), (std::vector<std::string>{"iv 1", "rx 3", "cm 4"}));
  rt::WorkArea* dfur = session_.area("dfur");
  ASSERT_NE(dfur, nullptr);
  EXPECT_EQ(dfur->number(), area);
  EXPECT_EQ(dfur->order(), "DCOD");
  EXPECT_EQ(session_.alias(), "TRAN");
}

// The first call on A marks the row and the second takes the mark off again. Each check first goes
// to its row, so it does not depend on where the call leaves the record pointer.
TEST_F(DeleteMarksTest, CtrlTOnStockTogglesAndRefuses) {
  stock({{"A", 0}, {"B", 0}, {"C", 5}});
  lines("tran", {{"iv", "01", 1, "B"}});
  open("tran", "alp");
  open("stoc", "");
  DeleteGuards g{session_, messages_, {}};
  rt::WorkArea* st = session_.current();
  ASSERT_TRUE(st->go(1));
  auto r = ctrlt(g, "Materiale");
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  ASSERT_TRUE(st->go(1));
  EXPECT_TRUE(st->deleted());
  ASSERT_TRUE(ctrlt(g, "Materiale"));
  ASSERT_TRUE(st->go(1));
  EXPECT_FALSE(st->deleted());

  // Row 2 is empty but has a line, row 3 has no line but stock 5, so each is refused for one
  // reason alone. Clearing the messages in each round makes sure the text comes from that round.
  for (auto [row, text] : {std::pair{2, "Nu se sterge articolul daca are tranzactii."},
                           std::pair{3, "Nu se sterge articolul daca are stoc."}}) {
    ASSERT_TRUE(st->go(row));
    messages_.clear();
    auto refused = ctrlt(g, "Materiale");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(*refused);
    ASSERT_TRUE(st->go(row));
    EXPECT_FALSE(st->deleted());
    EXPECT_TRUE(said(text)) << row;
  }
  // A title that does not fit the stock window gives a plain false, not an error.
  auto other = ctrlt(g, "Parteneri");
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other);
}

TEST_F(DeleteMarksTest, AValidatedDocumentNeedsThePassword) {
  headers({{"iv", "01", 1, true}});
  lines("tran", {{"iv", "01", 1, "A"}});
  open("fisdoc", "");
  open("tran", "");
  bool allow = false;
  // The callback captures allow by reference, so changing the variable later changes the answer of
  // the same guards object.
  DeleteGuards g{session_, messages_, [&] { return allow; }};
  auto r = ctrlt(g, "Documentul_curent");
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_TRUE(said("Nu se sterge un document validat"));
  allow = true;
  // The permission now given, the mark is set on the line row, as tran is the selected table.
  r = ctrlt(g, "Tranzactii");
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  ASSERT_TRUE(session_.current()->go(1));
  EXPECT_TRUE(session_.current()->deleted());
}

// Document 1 has its lines in records 1 and 3, document 2 in record 2. A quick delete capitalises
// fetr in the lines of the current document and both kind columns of its header, and leaves
// document 2 as it was.
TEST_F(DeleteMarksTest, QuickDeleteCapitalisesTheDocument) {
  headers({{"iv", "01", 1}, {"iv", "01", 2}});
  lines("tran", {{"iv", "01", 1, "A"}, {"iv", "01", 2, "B"}, {"iv", "01", 1, "C"}});
  open("fisdoc", "");
  ASSERT_TRUE(session_.current()->go(1));
  open("tran", "");
  bool allow = false;
  int after = 0;
  DeleteGuards g{session_, messages_, [&] { return allow; }};
  auto r = ctrls(g, "Documentul_curent", [&] { ++after; });
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  // The refused call must have changed no line.
  EXPECT_EQ(rows("tran", "fetr+trim(k)"), (std::vector<std::string>{"iv A", "iv B", "iv C"}));
  allow = true;
  r = ctrls(g, "Documentul_curent", [&] { ++after; });
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  // Counted over both calls: the follow-up runs once, after the allowed delete, and not after the
  // refused one.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(rows("tran", "fetr+trim(k)"), (std::vector<std::string>{"IV A", "iv B", "IV C"}));
  EXPECT_EQ(rows("fisdoc", "fetr+ft"), (std::vector<std::string>{"IV IV ", "iv iv "}));
}

// The filter shows just rows with stock 0, yet C with stock 5 must be found, so the search has to
// look past the filter. Row, order and filter are then checked to be as before, for a hit and for
// a miss.
TEST_F(DeleteMarksTest, ExistKeepsTheAliasAsItWas) {
  stock({{"A", 0}, {"B", 0}, {"C", 5}});
  open("stoc", "");
  rt::WorkArea* st = session_.current();
  ASSERT_TRUE(st->set_filter("stoc = 0"));
  ASSERT_TRUE(st->go(2));
  for (auto [key, want] : {std::pair{"C", true}, std::pair{"Q", false}}) {
    auto r = exist(session_, "stoc", "k", Value::character(key));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, want) << key;
    EXPECT_EQ(st->recno(), 2);
    EXPECT_EQ(st->order(), "");
    EXPECT_EQ(st->filter(), "stoc = 0");
  }
  // An alias that is not open gives an error, which is different from the false of a missing key.
  EXPECT_FALSE(exist(session_, "nosuch", "k", Value::character("A")));
  // Tag names are matched without regard to case: the tag was made as "k".
  EXPECT_TRUE(tagex(session_, "stoc", "K"));
  EXPECT_FALSE(tagex(session_, "stoc", "lopa"));
}

// The first call hands back the relation's expression, so that a caller could set it again, and
// accepts the alias in capitals. The second finds no relation and gives an empty text, not an
// error.
TEST_F(DeleteMarksTest, ReloffGivesTheRemovedRelation) {
  stock({{"A", 0}});
  lines("tran", {{"iv", "01", 1, "A"}});
  open("stoc", "k");
  open("tran", "");
  ASSERT_TRUE(session_.current()->set_relation("k", "stoc"));
  auto r = reloff(session_, "tran", "STOC");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "k");
  EXPECT_TRUE(session_.current()->relations().empty());
  r = reloff(session_, "tran", "stoc");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "");
}

// The left join gives nulls for a stock row without lines. Testing artnr alone is enough, because
// a joined line has an artnr equal to the stock row's and so not null.
TEST(StockCompactionStatement, JoinsOnEveryKeyField) {
  EXPECT_EQ(stkmpkt_statement({"artnr", "tl", "lp"}),
            "delete stoc from stoc left join tran on tran.artnr = stoc.artnr and tran.tl = "
            "stoc.tl and tran.lp = stoc.lp where stoc.stoc = 0 and tran.artnr is null");
  // A count of 0 is reported with its time; -1 stands for failure and gives the one failure line
  // without a time.
  EXPECT_EQ(stkmpkt_report(0, 0.5), (std::vector<std::string>{"0 pozitii sterse", "in 0.50 sec"}));
  EXPECT_EQ(stkmpkt_report(-1, 0), (std::vector<std::string>{"operatie esuata.."}));
}

}  // namespace
}  // namespace data
