/*
 * Checks the stock card's movements at two levels. The plain tests build rows by hand and run them
 * through group_movements, walk_card and card_header, comparing the results as the texts
 * card_number and card_net give. The fixture tests run read_key_range on real tables in a
 * temporary folder: SetUp fills them through a session of its own, closes it, then has CardOpening
 * open them in session_, whose areas, orders and relations the reads depend on. The last tests
 * check what a read leaves behind, in the related areas and in the lines table itself.
 */
#include "stockreports/card_movements/card_walk.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "stockreports/card_environment/card_opening.h"

namespace stock {
namespace {

// The parse result is dereferenced unchecked, so pass only literals that are valid numbers.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Every row has the management price 2.5, so a group's prun is 2.5 times its quantity unless a
// test changes a price. The other prices and dest stay 0.
CardMovement line(const char* kind, const char* qty, int day = 1, const char* form = "FA") {
  CardMovement m;
  m.fetr = kind;
  m.fldo = form;
  m.cant = dec(qty);
  m.prun = dec("2.5");
  m.data = *rt::Date::from_ymd(2026, 3, day);
  return m;
}

std::vector<std::string> balances(const std::vector<CardMovement>& rows) {
  std::vector<std::string> out;
  for (const CardMovement& m : rows) out.push_back(card_number(m.sold));
  return out;
}

// The expected texts must be in card_number's form, without trailing zeros; initial too, since it
// is both parsed as the opening stock and compared with stocini. sold has one entry per walked
// row, which after grouping means one per group.
struct WalkCase {
  const char* what;
  const char* initial;
  std::vector<CardMovement> rows;
  int mode;  // movements mode: above 1 groups first
  std::vector<std::string> sold;
  const char* in;
  const char* out;
  const char* final;
  const char* net;
};

// In the first case 10 + 5 = 15, 15 - 3 = 12, "rp" leaves 12 and 12 - 4 = 8; 5 in and 7 out give
// the net -2. The "rp" quantity is in neither total, so initial plus in minus out still equals the
// final stock.
TEST(CardWalk, EachRowCarriesItsBalanceAndTheTotalsFollow) {
  const WalkCase cases[] = {
      {"the card's example",
       "10",
       {line("re", "5", 1), line("va", "3", 2), line("rp", "7", 3), line("tso", "4", 4)},
       1,
       {"15", "12", "12", "8"},
       "5",
       "7",
       "8",
       "( -2 )"},
      {"more in than out",
       "0",
       {line("re", "5"), line("va", "2")},
       1,
       {"5", "3"},
       "5",
       "2",
       "3",
       "( +3 )"},
      {"as much in as out",
       "1",
       {line("ti", "2"), line("co", "2")},
       1,
       {"3", "1"},
       "2",
       "2",
       "1",
       "( 0 )"},
      {"no movement", "4", {}, 1, {}, "0", "0", "4", "( 0 )"},
      {"a negative balance",
       "1",
       {line("va", "3"), line("re", "1")},
       1,
       {"-2", "-1"},
       "1",
       "3",
       "-1",
       "( -2 )"},
      {"a removed sale counts nothing",
       "2",
       {line("VA", "5"), line("va", "1")},
       1,
       {"2", "1"},
       "0",
       "1",
       "1",
       "( -1 )"},
      {"a receipt of returnables is an entry",
       "0",
       {line("rer", "3"), line("tsk", "1")},
       1,
       {"3", "2"},
       "3",
       "1",
       "2",
       "( +2 )"},
      {"transfers and the kinds that leave it",
       "0",
       {line("tsi", "6"), line("tri", "1"), line("tsb", "1"), line("vr", "9"), line("tro", "9"),
        line("rx", "9"), line("to", "2")},
       1,
       {"6", "7", "8", "8", "8", "8", "6"},
       "8",
       "2",
       "6",
       "( +6 )"},
      {"mode 4: one row per kind, summed",
       "10",
       {line("va", "1", 1), line("re", "4", 2, "NR"), line("va", "2", 3, "BC"),
        line("re", "1", 4, "FA")},
       4,
       {"15", "12"},
       "5",
       "3",
       "12",
       "( +2 )"},
  };
  for (const WalkCase& c : cases) {
    // Groups come out in key order, not in the order of the rows: in the mode 4 case "re" precedes
    // "va" although a sale came first, so the balances are 10 + 5 = 15 and 15 - 3 = 12.
    std::vector<CardMovement> rows =
        c.mode > 1 ? group_movements(c.rows, c.mode) : std::vector<CardMovement>(c.rows);
    // walk_card writes each balance into the rows it is given, so it needs a changeable copy of
    // the case's rows, and balances can be read only after it.
    const CardTotals t = walk_card(rows, dec(c.initial));
    EXPECT_EQ(balances(rows), c.sold) << c.what;
    EXPECT_EQ(card_number(t.stocini), c.initial) << c.what;
    EXPECT_EQ(card_number(t.tintrat), c.in) << c.what;
    EXPECT_EQ(card_number(t.tiesit), c.out) << c.what;
    EXPECT_EQ(card_number(t.stocfinal), c.final) << c.what;
    EXPECT_EQ(card_net(t), c.net) << c.what;
  }
}

TEST(CardWalk, GroupedRowsSumQuantitiesCountLinesAndTurnPricesIntoValues) {
  std::vector<CardMovement> rows = {line("va", "1", 1), line("va", "2", 1, "BC"),
                                    line("va", "3", 1), line("va", "0.333", 2)};
  rows[3].prun = dec("1.5");  // 0.4995 rounds to 0.50
  // Two of the documents went to client 7, the others to 8 and 9.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].dest = i < 2 ? 7 : static_cast<long long>(6 + i);
  // The first group is the "BC" line in modes 2 and 3, because "BC" sorts before "FA": quantity 2,
  // value 2 x 2.5 = 5. Mode 4 ignores form and date and takes all four lines: 2.5 + 5 + 7.5 +
  // 0.4995 = 15.4995, rounded to 15.50 and shown as "15.5". Its destinations are 7, 7, 8 and 9, so
  // three partners.
  struct {
    int mode;
    size_t groups;
    const char* first_cant;
    int first_lines;
    const char* first_value;
    int first_partners;
  } cases[] = {{2, 3, "2", 1, "5", 1}, {3, 2, "2", 1, "5", 1}, {4, 1, "6.333", 4, "15.5", 3}};
  for (const auto& c : cases) {
    const std::vector<CardMovement> g = group_movements(rows, c.mode);
    // Stops the test on a wrong count, since g[0] is read next.
    ASSERT_EQ(g.size(), c.groups) << c.mode;
    EXPECT_EQ(card_number(g[0].cant), c.first_cant) << c.mode;
    EXPECT_EQ(g[0].lines, c.first_lines) << c.mode;
    EXPECT_EQ(card_number(g[0].prun), c.first_value) << c.mode;
    EXPECT_EQ(g[0].partners, c.first_partners) << c.mode;
  }
  // In mode 2 the third group is the line of day 2, the only one priced 1.5.
  EXPECT_EQ(card_number(group_movements(rows, 2)[2].prun), "0.5");
}

// A code that is not blank replaces the name altogether; without one, the two name parts are
// trimmed separately and joined by one space.
TEST(CardWalk, TheHeaderNamesTheCodeOrTheNameAndThePlaceInLowerCase) {
  CardTotals t;
  t.tintrat = 5;
  t.tiesit = 2;
  EXPECT_EQ(card_header({"A12 ", "SURUB", "M6", " DEPOZIT "}, t), "A12 / depozit  ( +3 )");
  EXPECT_EQ(card_header({"", "SURUB ", "M6 ", "#2"}, t), "SURUB M6 / #2  ( +3 )");
}

// A firm with article 100 in two places and its lines recorded out of date order.
class CardKeyRangeTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    folders_.set(data::FolderRole::dpath, root_ + "date");
    folders_.set(data::FolderRole::ppath, root_ + "firma");
    folders_.set(data::FolderRole::vzroot, root_);
    folders_.set(data::FolderRole::mdpath, root_ + "mdate");
    session_.set_outer(&vars_);
    const data::TableSetSwitches t = data::switches_for(profile_);
    sw_.tk = t.tk;
    sw_.tnk = t.tnk;
    sw_.k = t.k;
    sw_.nk = t.nk;
    sw_.k1 = t.k1;
    // Fills the tables through a session that ends with SetUp, so that session_ has only what
    // CardOpening opens in it.
    rt::Session s;
    rt::UseOptions u;
    u.in = 0;
    for (const char* table : {"fisdoc", "tran", "cli"})
      ASSERT_TRUE(s.use(root_ + "date/" + table + ".dbf", u)) << table;
    ASSERT_TRUE(s.insert_into(
        "cli", {{"codi", rt::Value::numeric(7)}, {"denu", rt::Value::character("CLIENT SAPTE")}}));
    // Within article 100 and place 1 the lines are recorded as days 20, 5 and 12, so neither
    // record order nor index order is date order. Article 101 is there to be left out. The
    // quantities of article 100 come to 10 + 4 - 2 - 3 = 9.
    const struct {
      const char* kind;
      int nrdo, day, artnr, lp;
      const char* qty;
    } lines[] = {
        {"va", 3, 20, 100, 1, "3"}, {"re", 1, 5, 100, 1, "10"},  {"re", 2, 10, 100, 2, "4"},
        {"va", 4, 20, 101, 1, "1"}, {"tso", 5, 12, 100, 1, "2"},
    };
    // Each line gets a header of its own. read_key_range seeks it by the kind's first two letters,
    // the form and the number right-aligned in seven places, so "tso" 5 is sought as "tsFA
    // 5".
    for (const auto& l : lines) {
      ASSERT_TRUE(
          s.insert_into("fisdoc", {{"fetr", rt::Value::character(l.kind)},
                                   {"fldo", rt::Value::character("FA")},
                                   {"nrdo", rt::Value::numeric(l.nrdo)},
                                   {"data", rt::Value::date(*rt::Date::from_ymd(2026, 3, l.day))},
                                   {"nota", rt::Value::character(l.nrdo == 1 ? "marfa" : "")},
                                   {"vali", rt::Value::logical(l.nrdo == 1)},
                                   {"listat", rt::Value::logical(l.nrdo == 2)},
                                   {"docuser", rt::Value::character(l.nrdo == 1 ? "ana" : "")},
                                   {"dest", rt::Value::numeric(l.nrdo == 3 ? 7 : 0)}}));
      ASSERT_TRUE(s.insert_into("tran", {{"fetr", rt::Value::character(l.kind)},
                                         {"fldo", rt::Value::character("FA")},
                                         {"nrdo", rt::Value::numeric(l.nrdo)},
                                         {"artnr", rt::Value::numeric(l.artnr)},
                                         {"tl", rt::Value::character("  ")},
                                         {"lp", rt::Value::numeric(l.lp)},
                                         {"cant", rt::Value::numeric(dec(l.qty))}}));
    }
    s.close_all();
    CardOpening c(session_, openers_, messages_, sw_, [] { return 0.0; });
    const rt::Status opened = c.sttr();
    // A fatal failure in SetUp keeps the test body from running on tables that did not open.
    ASSERT_TRUE(opened) << opened.error().message;
  }

  // A failed read is reported here and gives an empty list. It uses EXPECT because ASSERT cannot
  // return from a function that has a result.
  std::vector<std::pair<int, std::string>> read(const std::string& key) {
    auto rows = read_key_range(session_, "tran", sw_.nk, rt::Value::character(key));
    EXPECT_TRUE(rows) << (rows ? "" : rows.error().message);
    std::vector<std::pair<int, std::string>> out;
    if (rows)
      for (const CardMovement& m : *rows) out.emplace_back(m.data.day(), m.fetr);
    return out;
  }

  std::string root_;
  sql::Profile profile_;
  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  // Declared before session_, which holds a pointer to it, so it is destroyed after the session.
  rt::test::MapResolver vars_;
  rt::Session session_;
  // Built from session_, folders_ and messages_, so it has to be declared after them.
  data::TableOpeners openers_{session_, folders_, messages_};
  CardSwitches sw_;
};

TEST_F(CardKeyRangeTest, TheKeyOfEachLevelSelectsItsLinesInDateOrder) {
  using Rows = std::vector<std::pair<int, std::string>>;
  // The article over both places, then one place, then an article without lines.
  EXPECT_EQ(read("     100"), (Rows{{5, "re"}, {10, "re"}, {12, "tso"}, {20, "va"}}));
  // A longer key narrows the range to one place: the entry of day 10 lies in place 2 and drops
  // out.
  EXPECT_EQ(read("     100      1"), (Rows{{5, "re"}, {12, "tso"}, {20, "va"}}));
  // A key without lines is no error, just an empty list.
  EXPECT_EQ(read("     102"), Rows{});
}

// The card keeps its balances to itself: the shared lines are not written, so another station
// saves its edit of a listed line without a conflict.
// Each movement carries its document's note, flags, user and partner, and its line's key.
TEST_F(CardKeyRangeTest, EachMovementCarriesItsDocumentsNoteFlagsUserAndPartner) {
  auto rows = read_key_range(session_, "tran", sw_.nk, rt::Value::character("     100"));
  ASSERT_TRUE(rows);
  std::vector<std::string> seen;
  // Blank fields show as doubled separators: the place type is stored as two blanks and trimmed on
  // reading, hence "100//1", and a missing note leaves two spaces.
  for (const CardMovement& m : *rows)
    seen.push_back(fmt::format("{}{} {} {} {} {} {}/{}/{} {}", m.fetr, m.nrdo, m.nota, m.vali,
                               m.listat, m.docuser, m.artnr, m.tl, m.lp, m.dela_la));
  // The sale names its client through the header's destination.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "re1 marfa true false ana 100//1 ", "re2  false true  100//2 ",
                      "tso5  false false  100//1 ", "va3  false false  100//1 CLIENT SAPTE"}));
}

// Documents one after another with the same, another, no and again the first partner: each
// line names its own document's partner.
TEST_F(CardKeyRangeTest, EachLineNamesItsOwnDocumentsPartnerAsThePartnersAlternate) {
  ASSERT_TRUE(session_.insert_into(
      "cli", {{"codi", rt::Value::numeric(8)}, {"denu", rt::Value::character("CLIENT OPT")}}));
  // The repeated 7 has the same relation key, which HeaderRelations does not seek again. The 0
  // must clear the partner rather than keep the one before, and the 8 after it must be sought
  // anew, since the last key followed was 0.
  const int dests[] = {7, 7, 8, 0, 8, 7};
  for (int i = 0; i < 6; ++i) {
    // The dates rise with the numbers, so the sorted movements line up with dests one for one.
    ASSERT_TRUE(session_.insert_into(
        "fisdoc", {{"fetr", rt::Value::character("va")},
                   {"fldo", rt::Value::character("FA")},
                   {"nrdo", rt::Value::numeric(20 + i)},
                   {"data", rt::Value::date(*rt::Date::from_ymd(2026, 4, 1 + i))},
                   {"dest", rt::Value::numeric(dests[i])}}));
    ASSERT_TRUE(session_.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                              {"fldo", rt::Value::character("FA")},
                                              {"nrdo", rt::Value::numeric(20 + i)},
                                              {"artnr", rt::Value::numeric(103)},
                                              {"tl", rt::Value::character("  ")},
                                              {"lp", rt::Value::numeric(1)},
                                              {"cant", rt::Value::numeric(1)}}));
  }
  auto rows = read_key_range(session_, "tran", sw_.nk, rt::Value::character("     103"));
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::string> partners;
  for (const CardMovement& m : *rows) partners.push_back(m.dela_la);
  EXPECT_EQ(partners, (std::vector<std::string>{"CLIENT SAPTE", "CLIENT SAPTE", "CLIENT OPT", "",
                                                "CLIENT OPT", "CLIENT SAPTE"}));
}

// The walk seeks each line's document itself; the areas related to the lines are then put
// where the walk's last move leaves them, as after any walk of the lines.
TEST_F(CardKeyRangeTest, AfterTheCardTheLinesRelatedAreasFollowTheLastMove) {
  rt::WorkArea* lines = session_.area("tran");
  rt::WorkArea* headers = session_.area("fisdoc");
  // Without relations on the lines there would be nothing to follow.
  ASSERT_FALSE(lines->relations().empty());
  for (const char* key : {"     100", "     101", "     102"}) {
    // Puts the headers on a record first, so that finding them at the end afterwards is the work
    // of this read and not left from the previous key.
    ASSERT_TRUE(headers->go_top());
    (void)read(key);
    EXPECT_TRUE(lines->eof()) << key;
    // The walk's own seeks would leave the headers on the last line's document, or untouched for
    // article 102. Only follow_relations, called once the lines are at their end, moves them
    // there.
    EXPECT_TRUE(headers->eof()) << key;
  }
}

TEST_F(CardKeyRangeTest, ACardLeavesTheLinesAsTheyWereForTheOtherStations) {
  // Another station has begun editing the first line before the card is shown.
  rt::Session other;
  ASSERT_TRUE(other.use(root_ + "date/tran.dbf"));
  rt::WorkArea* t = other.area("tran");
  ASSERT_TRUE(t->set_buffering(rt::Buffering::OptimisticRow));
  // Record 1 is the sale of 3 from article 100, so the line being edited is one the card lists.
  ASSERT_TRUE(t->go(1));
  ASSERT_TRUE(t->replace({{"cant", rt::Value::numeric(dec("3.5"))}}));
  auto rows = read_key_range(session_, "tran", sw_.nk, rt::Value::character("     100"));
  ASSERT_TRUE(rows);
  std::vector<CardMovement> walked = *rows;
  walk_card(walked, 0);
  // The balances run 10, 14, 12, 9: the card still reads 3 for the sale, as the 3.5 waits in the
  // other session's buffer. With it the last balance would be 8.5.
  ASSERT_EQ(card_number(walked.back().sold), "9");
  auto saved = t->tableupdate(0, false);
  ASSERT_TRUE(saved) << saved.error().message;
  // The call can succeed and still answer false, so both are checked.
  EXPECT_TRUE(*saved);
  // A new session reads the stored records, free of what the other two hold. SetUp never fills
  // "sold", so a value there could only come from the card.
  rt::Session fresh;
  ASSERT_TRUE(fresh.use(root_ + "date/tran.dbf"));
  rt::WorkArea* f = fresh.area("tran");
  for (uint32_t r = 1; r <= f->reccount(); ++r) {
    ASSERT_TRUE(f->go(static_cast<int32_t>(r)));
    EXPECT_TRUE(f->value("sold")->number().is_zero()) << r;
  }
}

}  // namespace
}  // namespace stock
