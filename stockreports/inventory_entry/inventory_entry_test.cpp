/*
 * Runs InventoryEntry against real dbf tables in a temporary folder. The fixture writes a small
 * firm to disk, entry() builds the object from the fixture's fields, and a typical test calls
 * open(), start(), count() and finish() in that order. Results are checked twice over: in the rows
 * the entry holds in memory, and in the stock, line and header tables reread from disk through
 * rows(). Scripted messages take the place of the user, so refusals are checked by the text they
 * show.
 */
#include "stockreports/inventory_entry/inventory_entry.h"

#include <gtest/gtest.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"

namespace stock {
namespace {

// The result is dereferenced unchecked, so the three numbers must form a real calendar date.
rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }
rt::Value num(const char* s) { return rt::Value::numeric(dec(s)); }
rt::Value chr(const char* s) { return rt::Value::character(s); }

// Character fields come back from a dbf table padded with blanks to their full width, so "BO"
// compares equal to a stored text only once the padding is gone.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A firm with three stock rows (article 1 at 2.50 x 10, article 2 at 4 x 0, article 3 at 1 x 5
// in place 2), their articles at 19% VAT, the clients "ALFA" and "VANZARI CASA", and the sale
// forms FA (numbers 1 to 100) and BO.
class InventoryTest : public tst::TempDirTest {
 protected:
  // The data tables lie under date/ and the table of document forms under firma/, which is why the
  // two forms go through insert_at() with a full path and the rest through insert().
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    dpath_ = root_ + "date/";
    // The first element names the tuple type, and the braced rows after it are converted to it.
    // Values stay text so that "2.50" reaches Decimal exactly, without passing through a double.
    for (const auto& [a, lp, prun, stoc] :
         {std::tuple{"1", "1", "2.50", "10"}, {"2", "1", "4", "0"}, {"3", "2", "1", "5"}}) {
      insert("stoc", {{"artnr", num(a)},
                      {"lp", num(lp)},
                      {"prun", num(prun)},
                      {"stoc", num(stoc)},
                      {"tl", chr(" ")}});
      insert("fismat", {{"artnr", num(a)}, {"dema", chr("ART")}, {"tva", num("19")}});
    }
    insert("lopa", {{"lp", num("1")}, {"lopa", chr("MAGAZIN")}});
    insert("cli", {{"codi", num("4")}, {"denu", chr("ALFA")}});
    insert("cli", {{"codi", num("9")}, {"denu", chr("VANZARI CASA")}});
    insert_at(root_ + "firma/fetr.dbf", {{"cdetr", chr("va")},
                                         {"cdotr", chr("FA")},
                                         {"dotr", chr("FACTURA")},
                                         {"nr1", num("1")},
                                         {"nr2", num("100")},
                                         {"tipd", chr(" ")}});
    insert_at(root_ + "firma/fetr.dbf",
              {{"cdetr", chr("va")}, {"cdotr", chr("BO")}, {"dotr", chr("BON")}});
  }

  // Each row is written through a session of its own that ends with the call, so session_ keeps
  // its work areas and a test can also write between two steps of an entry, as another station
  // would.
  void insert_at(const std::string& path, const rt::NameValues& row) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    o.alias = "t";
    auto a = s.use(path, o);
    // A failed ASSERT leaves this helper but not the test that called it; the failure is recorded
    // and the test runs on.
    ASSERT_TRUE(a) << path << ": " << a.error().message;
    ASSERT_TRUE(s.insert_into("t", row)) << path;
  }
  void insert(const std::string& table, const rt::NameValues& row) {
    insert_at(dpath_ + table + ".dbf", row);
  }
  // The note "VECHE" marks a header that was there before the entry, so a test can tell a note
  // loaded from the table from one the entry composed.
  void header(const char* fetr, const char* fldo, int nrdo, rt::Date d) {
    insert("fisdoc", {{"fetr", chr(fetr)},
                      {"fldo", chr(fldo)},
                      {"nrdo", rt::Value::numeric(nrdo)},
                      {"data", rt::Value::date(d)},
                      {"nota", chr("VECHE")}});
  }
  // No sale price is given, so a line written here reads back from lines() with a price of 0 until
  // the entry sets one.
  void line(const char* fldo, int nrdo, const char* artnr, const char* prun, const char* cant,
            const char* lp = "1") {
    insert("tran", {{"fetr", chr("va")},
                    {"fldo", chr(fldo)},
                    {"nrdo", rt::Value::numeric(nrdo)},
                    {"artnr", num(artnr)},
                    {"lp", num(lp)},
                    {"prun", num(prun)},
                    {"cant", num(cant)},
                    {"tl", chr(" ")}});
  }

  // The entry of this session, or of another one with its own tables and messages.
  std::unique_ptr<InventoryEntry> entry(data::NetworkStatus* status = nullptr,
                                        rt::Session* session = nullptr,
                                        lib::Messages* messages = nullptr) {
    // The fixture's fields are handed over at this point, so a test must set bkstz_, doctvm_,
    // after_stock_step_ and panes_ before it calls entry(); a later change to them does not reach
    // the entry.
    InventoryDeps d;
    d.session = session ? session : &session_;
    d.messages = messages ? messages : &messages_;
    d.dpath = dpath_;
    d.kinds_path = root_ + "firma/fetr.dbf";
    d.slot = root_ + "slot/";
    d.status = status;
    d.bkstz = bkstz_;
    d.doctvm = doctvm_;
    // A fixed day keeps the proposed date and note the same on every run: 10 February 2026 leads
    // to 28.02.2026.
    d.today = day(2026, 2, 10);
    d.after_stock_step = after_stock_step_;
    d.panes = panes_;
    return std::make_unique<InventoryEntry>(std::move(d));
  }

  // Rows of a table as (field values) by name, deleted ones marked.
  std::vector<std::map<std::string, rt::Value>> rows(const std::string& path) {
    std::vector<std::map<std::string, rt::Value>> out;
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
    EXPECT_TRUE(t);
    // Record numbers in a dbf table start at 1 and the last one equals the count, hence the <=.
    for (uint32_t r = 1; r <= (*t)->record_count(); ++r) {
      rt::dbf::Record rec;
      EXPECT_TRUE((*t)->read(r, rec));
      std::map<std::string, rt::Value> row;
      // The star keeps this key apart from the field names. Deleted records are returned too, and
      // each caller decides whether to skip them.
      row["*deleted"] = rt::Value::logical(rec.deleted());
      // Names are stored in lower case, so lookups must be in lower case as well; operator[] with
      // a misspelt name would add a default value instead of failing.
      for (size_t i = 0; i < (*t)->field_count(); ++i)
        row[rt::ascii_lower((*t)->field(i).name)] = *(*t)->value(rec, i);
      out.push_back(std::move(row));
    }
    return out;
  }
  // The stock per article.
  std::map<int, rt::Decimal> stock() {
    // One value is kept per article, so a second row of the same article would replace the first.
    // The fixture gives each article a single row.
    std::map<int, rt::Decimal> out;
    for (auto& r : rows(dpath_ + "stoc.dbf"))
      out[static_cast<int>(r["artnr"].number().to_int64())] = r["stoc"].number();
    return out;
  }
  // The document lines as (kind, form, number, article, quantity, sale price).
  std::vector<std::tuple<std::string, std::string, int, int, rt::Decimal, rt::Decimal>> lines() {
    std::vector<std::tuple<std::string, std::string, int, int, rt::Decimal, rt::Decimal>> out;
    for (auto& r : rows(dpath_ + "tran.dbf")) {
      // Deleted records are dropped here, but a line whose kind was turned to capitals is still
      // listed, which the merge test relies on.
      if (r["*deleted"].logical()) continue;
      out.emplace_back(trimmed(r["fetr"].text()), trimmed(r["fldo"].text()),
                       static_cast<int>(r["nrdo"].number().to_int64()),
                       static_cast<int>(r["artnr"].number().to_int64()), r["cant"].number(),
                       r["prva"].number());
    }
    return out;
  }
  // The headers come in the physical order of the table, so expected lists must name them in the
  // order they were inserted.
  std::vector<std::tuple<std::string, std::string, int>> headers() {
    std::vector<std::tuple<std::string, std::string, int>> out;
    for (auto& r : rows(dpath_ + "fisdoc.dbf")) {
      if (r["*deleted"].logical()) continue;
      out.emplace_back(trimmed(r["fetr"].text()), trimmed(r["fldo"].text()),
                       static_cast<int>(r["nrdo"].number().to_int64()));
    }
    return out;
  }
  // Tests look a row up by article so that they do not depend on the order in which the entry
  // lists its rows.
  size_t row_of(const InventoryEntry& e, int artnr) {
    for (size_t i = 0; i < e.rows().size(); ++i)
      if (e.rows()[i].artnr == rt::Decimal(artnr)) return i;
    // ADD_FAILURE does not stop the test, so a value is still needed; SIZE_MAX cannot be mistaken
    // for a real position.
    ADD_FAILURE() << "no row of article " << artnr;
    return SIZE_MAX;
  }

  std::string root_, dpath_;
  sql::Profile profile_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  // When true, articles whose book stock is zero are left out of the rows to count.
  bool bkstz_ = false;
  // The forms whose prices include VAT; with the list empty, the sale price is the management
  // price divided by the VAT factor.
  std::vector<std::string> doctvm_;
  // Lets a test make the write fail once the stock has been changed; when empty, it has no effect.
  std::function<rt::Status()> after_stock_step_;
  // Not owned: the object a test points this to must outlive the entry, so it is declared before
  // it.
  CalcPanes* panes_ = nullptr;
};

TEST_F(InventoryTest, ANetworkInstallationOrTheServerIsRefused) {
  // Each flag is tried with the other one off, which shows that either is enough for the refusal.
  for (auto [nwork, issqs] : {std::pair{true, false}, {false, true}}) {
    // No path is filled in, so the refusal has to be settled in the constructor, before a table
    // could be opened.
    InventoryDeps d;
    d.session = &session_;
    d.messages = &messages_;
    d.nwork = nwork;
    d.issqs = issqs;
    InventoryEntry e(std::move(d));
    EXPECT_TRUE(e.refused());
    EXPECT_EQ(messages_.texts("ww").back(),
              std::string(kInventoryNetwork) + std::string(lib::kPressAKey));
  }
}

// With no sale to continue or to number from, the proposal falls back to the form BO and number 1,
// though FA comes first in the table of forms.
TEST_F(InventoryTest, WithoutAnyDocumentTheProposalIsBO1AtTheMonthsEnd) {
  auto e = entry();
  ASSERT_TRUE(e->open());
  const InventoryDocument& d = e->document();
  EXPECT_TRUE(d.newd);
  EXPECT_EQ(d.fldo, "BO");
  EXPECT_EQ(d.nrdo, rt::Decimal(1));
  EXPECT_EQ(d.data, day(2026, 2, 28));
  EXPECT_EQ(d.nota, "Pe baza inventarului din data de 28.02.2026");
  // Client 9 is "VANZARI CASA"; client 4, "ALFA", comes first in the table but is not the one
  // proposed.
  EXPECT_EQ(d.dest, rt::Decimal(9));
}

TEST_F(InventoryTest, AnEarlierLatestSaleGivesANewDocumentOfItsForm) {
  header("va", "FA", 5, day(2026, 1, 10));
  // The receipt of 20 January is later than the sale of 10 January, so sale 5 can no longer be
  // continued and the next number, 6, is proposed.
  header("re", "NR", 1, day(2026, 1, 20));
  auto e = entry();
  ASSERT_TRUE(e->open());
  EXPECT_TRUE(e->document().newd);
  EXPECT_EQ(e->document().fldo, "FA");
  EXPECT_EQ(e->document().nrdo, rt::Decimal(6));
  // dat2() is the date of the latest document of either kind, here the receipt, and not that of
  // the latest sale.
  EXPECT_EQ(e->dat2(), day(2026, 1, 20));
  // A date before the latest document is refused and the old one comes back.
  e->document().data = day(2026, 1, 19);
  // datav() is given the value the field had before the edit, which is what it puts back on a
  // refusal.
  EXPECT_FALSE(e->datav(day(2026, 2, 28)));
  EXPECT_EQ(e->document().data, day(2026, 2, 28));
  // The day of the latest document itself is still allowed; the limit is inclusive.
  e->document().data = day(2026, 1, 20);
  EXPECT_TRUE(e->datav(day(2026, 2, 28)));
}

TEST_F(InventoryTest, TheLatestSaleIsContinuedWithItsLinesAddedBackToTheBookStock) {
  header("va", "FA", 5, day(2026, 1, 20));
  line("FA", 5, "1", "2.50", "3");
  // Records the calls in order, so that one comparison checks both the texts and their sequence,
  // with "open" first and "close" last.
  struct Panes : CalcPanes {
    void open() override { said.push_back("open"); }
    void material(const std::string& t) override { said.push_back("M:" + t); }
    void transaction(const std::string& t) override { said.push_back("T:" + t); }
    void close() override { said.push_back("close"); }
    std::vector<std::string> said;
  } panes;
  panes_ = &panes;
  auto e = entry();
  ASSERT_TRUE(e->open());
  EXPECT_FALSE(e->document().newd);
  EXPECT_EQ(e->document().nrdo, rt::Decimal(5));
  EXPECT_EQ(e->document().nota, "VECHE");
  // start() and count() return a Result holding a bool: the Result tells whether an error
  // occurred, the bool whether the step was carried out. The star therefore checks the bool, and a
  // refusal is a false without an error.
  ASSERT_TRUE(*e->start());
  // Each stock row's article, and under article 1 the sale's line added back.
  EXPECT_EQ(panes.said,
            (std::vector<std::string>{"open", "M:       1 ART  ", "T:va       5     3",
                                      "M:       2 ART  ", "M:       3 ART  ", "close"}));
  const CountRow& r = e->rows()[row_of(*e, 1)];
  // The present stock of 10 plus the 3 already sold on this document gives a book stock of 13,
  // while stoca stays at the 10 stored in the table.
  EXPECT_EQ(r.stoc, dec("13"));
  EXPECT_EQ(r.stoca, dec("10"));
  // Counting 11 of the 13 books a shortage of 2 on the same line.
  ASSERT_TRUE(*e->count(row_of(*e, 1), dec("11")));
  ASSERT_TRUE(e->finish());
  // The line of 3 became a line of 2, so the stored stock goes from 10 to 13 - 2 = 11, the counted
  // quantity.
  EXPECT_EQ(stock()[1], dec("11"));
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(std::get<4>(lines()[0]), dec("2"));
}

TEST_F(InventoryTest, ShortageAndSurplusBecomeLinesAndSetTheStock) {
  // Puts BO among the forms with VAT in their prices, so the line keeps the price 2.50 undivided.
  doctvm_ = {"BO"};
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  ASSERT_TRUE(*e->count(row_of(*e, 1), dec("6")));  // 4 short
  ASSERT_TRUE(*e->count(row_of(*e, 3), dec("8")));  // 3 over
  // Counted again, the row's own line takes the new difference.
  ASSERT_TRUE(*e->count(row_of(*e, 1), dec("7")));  // 3 short
  ASSERT_TRUE(e->finish());
  // Article 2 was not counted, so it keeps its 0 and gets no line.
  EXPECT_EQ(stock(), (std::map<int, rt::Decimal>{{1, dec("7")}, {2, dec("0")}, {3, dec("8")}}));
  // BO keeps prices with VAT: the sale price is the management price.
  using L = std::tuple<std::string, std::string, int, int, rt::Decimal, rt::Decimal>;
  // The quantity is book stock less counted stock: 10 - 7 = 3 for the shortage and 5 - 8 = -3 for
  // the surplus, so a surplus is a sale line with a negative quantity. The first count of 6 leaves
  // no trace.
  EXPECT_EQ(lines(), (std::vector<L>{{"va", "BO", 1, 1, dec("3"), dec("2.5")},
                                     {"va", "BO", 1, 3, dec("-3"), dec("1")}}));
  EXPECT_EQ(headers(), (std::vector<std::tuple<std::string, std::string, int>>{{"va", "BO", 1}}));
}

TEST_F(InventoryTest, AFormWithoutVatInItsPricesDividesTheManagementPrice) {
  // As in the earlier test, the later receipt forces a new document, so the form FA is taken over
  // with number 6. FA is not in doctvm_, which makes its prices exclude VAT.
  header("va", "FA", 5, day(2026, 1, 10));
  header("re", "NR", 1, day(2026, 1, 20));
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  ASSERT_TRUE(*e->count(row_of(*e, 1), dec("9")));
  ASSERT_TRUE(e->finish());
  ASSERT_EQ(lines().size(), 1u);
  // 2.50 / 1.19 = 2.10084..., as the four decimals of the field keep it
  EXPECT_EQ(std::get<5>(lines()[0]), dec("2.1008"));
  // The number was taken as the entry takes it: the form's last number is 6 now.
  for (auto& k : rows(root_ + "firma/fetr.dbf"))
    if (trimmed(k["cdotr"].text()) == "FA") {
      EXPECT_EQ(k["trmx"].number(), rt::Decimal(6));
    }
}

// The lines are read between start() and finish(), which shows that start() does the merging.
TEST_F(InventoryTest, TwoLinesOfOneKeyAreMergedIntoTheFirst) {
  header("va", "FA", 5, day(2026, 1, 20));
  line("FA", 5, "1", "2.50", "2");
  line("FA", 5, "1", "2.50", "1");
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  using L = std::tuple<std::string, std::string, int, int, rt::Decimal, rt::Decimal>;
  // The first line takes 2 + 1 = 3. The second is not deleted: it keeps its quantity, but its kind
  // in capitals takes it out of the stock computations.
  EXPECT_EQ(lines(), (std::vector<L>{{"va", "FA", 5, 1, dec("3"), dec("0")},
                                     {"VA", "FA", 5, 1, dec("1"), dec("0")}}));
  // 10 + 3 = 13; had the line in capitals been added back as well, this would be 14.
  EXPECT_EQ(e->rows()[row_of(*e, 1)].stoc, dec("13"));
  ASSERT_TRUE(e->finish());
}

TEST_F(InventoryTest, ZeroBookStockIsHiddenWhenTheFirmSaysSo) {
  bkstz_ = true;
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  std::vector<int> shown;
  for (const CountRow& r : e->rows()) shown.push_back(static_cast<int>(r.artnr.to_int64()));
  // Article 2 has a stock of 0 and is left out, which moves article 3 up to the second position.
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  // Place 1 is an own place by its name; place 2 has none.
  EXPECT_EQ(e->rows()[0].locpas, "MAGAZIN");
  EXPECT_EQ(e->rows()[1].locpas, "[2]");
  ASSERT_TRUE(e->finish());
}

// None of the headers here has lines, so finish() cannot go by missing lines alone: it has to
// remove the one this entry added and leave FA 9 in place.
TEST_F(InventoryTest, StartWithNoRowCountedRemovesOnlyTheNewHeader) {
  header("va", "FA", 5, day(2026, 1, 10));
  header("va", "FA", 9, day(2026, 1, 1));  // another station's header without lines yet
  header("re", "NR", 1, day(2026, 1, 20));
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  // The three headers from above and the one start() wrote for the new document.
  EXPECT_EQ(headers().size(), 4u);
  ASSERT_TRUE(e->finish());
  EXPECT_EQ(headers(), (std::vector<std::tuple<std::string, std::string, int>>{
                           {"va", "FA", 5}, {"va", "FA", 9}, {"re", "NR", 1}}));
}

TEST_F(InventoryTest, ANumberTakenMeanwhileIsRefusedAtStart) {
  auto e = entry();
  ASSERT_TRUE(e->open());
  // Written after open() has proposed BO 1 and before start() takes it, so start() must check the
  // number against the table again.
  header("va", "BO", 1, day(2026, 2, 1));  // another station's sale took BO 1
  auto started = e->start();
  ASSERT_TRUE(started);
  EXPECT_FALSE(*started);
  EXPECT_EQ(messages_.texts("ww").back(),
            std::string(kDocumentNotAllowed) + std::string(lib::kPressAKey));
  // The one header is the other station's: the refusal came before the entry wrote its own.
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_TRUE(lines().empty());
}

TEST_F(InventoryTest, TheDialogNeverSwitchesToAnotherExistingDocument) {
  header("va", "FA", 5, day(2026, 1, 20));
  header("va", "FA", 3, day(2026, 1, 2));
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_FALSE(e->document().newd);
  // Number 3 exists, but it is not the document the entry was opened on, so it is refused and the
  // 5 passed as the old value returns.
  e->document().nrdo = rt::Decimal(3);
  EXPECT_FALSE(e->nrdov(rt::Decimal(5)));
  EXPECT_EQ(e->document().nrdo, rt::Decimal(5));
  // Number 7 is free, so it is accepted and turns the document into a new one.
  e->document().nrdo = rt::Decimal(7);
  EXPECT_TRUE(e->nrdov(rt::Decimal(5)));
  EXPECT_TRUE(e->document().newd);
  // Going back to the document the entry was opened on is allowed; it counts as existing again and
  // its old note returns.
  e->document().nrdo = rt::Decimal(5);
  EXPECT_TRUE(e->nrdov(rt::Decimal(7)));
  EXPECT_FALSE(e->document().newd);
  EXPECT_EQ(e->document().nota, "VECHE");
  ASSERT_TRUE(e->finish());
}

TEST_F(InventoryTest, ASecondSessionIsRefusedWhileTheFirstCounts) {
  lib::ScriptedMessages m1, m2;
  rt::Session s1, s2;
  // Both sides share a station name and differ in the number. These objects are declared before
  // the entries that hold pointers to them, so they are destroyed after them.
  data::NetworkStatus first(s1, m1, {"STATIA#ion", 1});
  data::NetworkStatus second(s2, m2, {"STATIA#ion", 2});
  auto a = entry(&first);
  ASSERT_TRUE(a->open());
  ASSERT_TRUE(*a->start());
  rt::Session other_session;
  auto b = entry(&second, &other_session, &m2);
  // Opening is still allowed while the first one counts; the refusal comes at start().
  ASSERT_TRUE(b->open());
  auto started = b->start();
  ASSERT_TRUE(started);
  EXPECT_FALSE(*started);
  ASSERT_FALSE(m2.texts("ww").empty());
  EXPECT_NE(m2.texts("ww").back().find("INVENTAR"), std::string::npos) << m2.texts("ww").back();
  // finish() must also succeed on an entry whose start() was refused.
  ASSERT_TRUE(b->finish());
  ASSERT_TRUE(a->finish());
  // Once the first is done the folder is free again.
  ASSERT_TRUE(second.read(dpath_));
  EXPECT_EQ(second.last().stare, "");
}

TEST_F(InventoryTest, AFailureAfterTheStockStepLeavesTheRowAsItWas) {
  // The hook reports an error at the point where the stock has been changed, so the count has to
  // undo that change.
  after_stock_step_ = [] { return rt::Status(rt::Error(rt::err::kRecordInUse, "scriere oprita")); };
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  auto counted = e->count(row_of(*e, 1), dec("4"));
  ASSERT_TRUE(counted);
  // The error does not come out as an error of count(): the Result is good and its bool is false.
  EXPECT_FALSE(*counted);
  EXPECT_EQ(e->rows()[row_of(*e, 1)].stoca, dec("10"));
  ASSERT_TRUE(e->finish());
  // Reread from disk: the stored stock is back at 10 too, not just the row in memory.
  EXPECT_EQ(stock()[1], dec("10"));
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(headers().empty());  // the new header went with the count that wrote nothing
}

TEST_F(InventoryTest, TheWorkTableAndItsStructureAreInTheSessionFolder) {
  auto e = entry();
  ASSERT_TRUE(e->open());
  ASSERT_TRUE(*e->start());
  ASSERT_TRUE(e->finish());
  auto work = rows(root_ + "slot/_iinv.dbf");
  // bkstz_ is false here, so article 2 with its stock of 0 is in the work table as well. The table
  // outlives finish().
  ASSERT_EQ(work.size(), 3u);
  rt::Session s;
  // Opened through a session, since rows() reads bare records and gives no index tags.
  auto iinv = s.use(root_ + "slot/_iinv.dbf");
  ASSERT_TRUE(iinv) << iinv.error().message;
  EXPECT_EQ((*iinv)->tags(), std::vector<std::string>{"PRUN"});
  EXPECT_EQ(work[0]["stoca"].number(), dec("10"));
  bool described = false;
  // _stii.dbf holds one field name per row in field_name; finding "stoca" shows that the structure
  // describes the work table.
  for (auto& r : rows(root_ + "slot/_stii.dbf"))
    described = described || trimmed(r["field_name"].text()) == "stoca";
  EXPECT_TRUE(described);
}

}  // namespace
}  // namespace stock
