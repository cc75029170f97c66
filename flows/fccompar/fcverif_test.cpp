/*
 * Tests the check at two levels: verify alone on documents built in memory, and the whole path
 * through read_lines and fcverif on local tables in a temporary directory. The fixture builds one
 * chain with deliberate differences, and its tests either expect those differences or even them
 * out first. Scripted messages stand in for the user's box, so a test compares its title and lines
 * as one text. Record numbers follow the order of insertion in SetUp, and some tests rely on them.
 */
#include "flows/fccompar/fcverif.h"

#include <gtest/gtest.h>

#include "flows/fccompar/test_check_box.h"
#include "flows/local_chain.h"
#include "flows/test_local_tables.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/table_indexes.h"
#include "testing/temp_dir.h"

namespace flows::fccompar {
namespace {

using test::check_box;
using test::kComparable;

// Articles and currencies are paired by position; an article without a currency at its position
// gets EUR, so cases about articles raise no currency message.
VerDoc doc(const char* fldo, int64_t nrdo, std::vector<int64_t> articles,
           std::vector<std::string> currencies = {}) {
  VerDoc d{"fc", fldo, nrdo, {}};
  for (size_t i = 0; i < articles.size(); ++i)
    d.lines.push_back({articles[i], i < currencies.size() ? currencies[i] : "EUR"});
  return d;
}

const Link kKey{"fc", "OF", 12};

TEST(Fcverif, TheCasesOfTheCheck) {
  struct Case {
    const char* what;
    std::vector<VerDoc> docs;
    std::vector<std::string> messages;
  };
  // In the first case 5 lines hold 2 distinct articles, hence 3. In the order case CD14 has
  // articles 1, 3, 4 against 1, 2 in OF12, hence 2 extra; it is not compared with OF13, and CD15
  // adds nothing because its only article is in the key offer. The document without lines has no
  // currency at all, which is not reported either.
  const std::vector<Case> cases = {
      {"one article on two lines and another on three",
       {doc("OF", 12, {1, 1, 2, 2, 2})},
       {"3 \xab"
        "ARTNR\xbb dublat(e) la : [OF12]"}},
      {"two currencies and an empty one counted",
       {doc("OF", 12, {1, 2, 3}, {"EUR", "", "EUR"}), doc("OF", 13, {1, 2, 3}, {"EUR", "USD", ""})},
       {"2 \xab"
        "VALUTA\xbb diferite la : [OF12]",
        "3 \xab"
        "VALUTA\xbb diferite la : [OF13]"}},
      {"an extra article only one way",
       {doc("OF", 12, {1, 2, 3}), doc("OF", 13, {1, 2})},
       {"  1 plus(uri) la : [OF12] fata de [OF13]"}},
      {"an order against the key offer only",
       {doc("OF", 12, {1, 2}), doc("OF", 13, {1, 2, 3}), doc("CD", 14, {1, 3, 4}),
        doc("CD", 15, {1})},
       {"  1 plus(uri) la : [OF13] fata de [OF12]", "  2 plus(uri) la : [CD14] fata de [OF12]"}},
      {"one offer and no order", {doc("OF", 12, {1, 2})}, {}},
      {"no documents", {}, {"Nu exista documente"}},
      {"a document without lines",
       {doc("OF", 12, {1, 2}), doc("OF", 13, {})},
       {"  2 plus(uri) la : [OF12] fata de [OF13]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(verify(c.docs, kKey), c.messages) << c.what;
}

TEST(Fcverif, TheThermometerCountsThePairsOutOfTheSquare) {
  const std::vector<VerDoc> docs = {doc("OF", 12, {1}), doc("OF", 13, {1}), doc("CD", 14, {1})};
  std::vector<std::pair<uint32_t, uint32_t>> steps;
  verify(docs, kKey, [&steps](uint32_t done, uint32_t total) { steps.emplace_back(done, total); });
  // 12 against 13, 13 against 12, the order against 12; then completed.
  const std::vector<std::pair<uint32_t, uint32_t>> want = {{1, 9}, {2, 9}, {3, 9}, {9, 9}};
  EXPECT_EQ(steps, want);
}

// A chain of the kind fc on local tables: headers in fisdoc, the lines in the currency-order
// lines table with the lines' currency, open as tran the way the engine keeps it.
class LocalFcChain : public ::testing::Test {
 protected:
  void SetUp() override {
    // The helper's own fatal assertions only leave the helper, so this wrapper is what stops SetUp
    // when opening the table fails.
    ASSERT_NO_FATAL_FAILURE(flows::test::open_local_tables(session_, dir_, {{"fisdoc", "fisdoc"}}));
    // The kind is three positions wide here, so the two-letter "fc" is found only if read_lines
    // pads its seek key.
    ASSERT_TRUE(session_.create_table(dir_.file("ftran.dbf"),
                                      {{"artnr", 'N', 8, 0},
                                       {"fetr", 'C', 3, 0},
                                       {"fldo", 'C', 2, 0},
                                       {"nrdo", 'N', 7, 0},
                                       {"No", 'N', 4, 0},
                                       {"valuta", 'C', 3, 0}},
                                      "tran"));
    rt::cdx::TagSpec tnk;
    // Kind, form and number come first, so a seek on these three lands on the document's first
    // line; the line number then orders the lines within it.
    tnk.expression = "fetr+fldo+str(nrdo,7)+str(No,4)";
    tnk.tag = "ffn";
    ASSERT_TRUE(session_.area("tran")->index_on(tnk));
    header("OF", 12);
    header("OF", 13);
    header("CD", 14);
    // These become records 1 to 8. Offer 12 holds articles 1, 2, 3; offer 13 has 1 and 2 live in
    // USD; order 14 has 1 and 5. So offer 12 has one article more than offer 13, and order 14 has
    // one that offer 12 lacks.
    line("fc", "OF", 12, 1, 1, "EUR");
    line("fc", "OF", 12, 2, 2, "EUR");
    line("fc", "OF", 12, 3, 3, "EUR");
    line("fc", "OF", 13, 1, 1, "USD");
    line("fc", "OF", 13, 2, 2, "USD");
    line("FC", "OF", 13, 3, 3, "USD");  // marked deleted: not a line of offer 13
    line("fc", "CD", 14, 1, 1, "EUR");
    line("fc", "CD", 14, 2, 5, "EUR");
  }
  // Every header, that of offer 12 included, names OF 12 in ft, fd and nd; this common reference
  // ties the three documents into one chain.
  void header(const char* fldo, int nrdo) {
    ASSERT_TRUE(session_.insert_into("fisdoc", {{"fetr", rt::Value::character("fc")},
                                                {"fldo", rt::Value::character(fldo)},
                                                {"nrdo", rt::Value::numeric(nrdo)},
                                                {"ft", rt::Value::character("fc")},
                                                {"fd", rt::Value::character("OF")},
                                                {"nd", rt::Value::numeric(12)}}));
  }
  void line(const char* fetr, const char* fldo, int nrdo, int no, int artnr, const char* vta) {
    ASSERT_TRUE(session_.insert_into("tran", {{"fetr", rt::Value::character(fetr)},
                                              {"fldo", rt::Value::character(fldo)},
                                              {"nrdo", rt::Value::numeric(nrdo)},
                                              {"no", rt::Value::numeric(no)},
                                              {"artnr", rt::Value::numeric(artnr)},
                                              {"valuta", rt::Value::character(vta)}}));
  }
  tst::TempDir dir_;
  rt::Session session_;
};

TEST_F(LocalFcChain, ReadsTheLiveLinesOfEachDocumentAndPutsTheTableBack) {
  rt::WorkArea* t = session_.area("tran");
  // No order and record 2 is a state that the reading must disturb, so the last two checks prove
  // it was put back.
  ASSERT_TRUE(t->set_order(""));
  ASSERT_TRUE(t->go(2));
  // Offer 99 has no lines and must still yield an entry, an empty one. Offer 13 comes first to
  // show that the result follows the request, not the table.
  const std::vector<ChainDoc> docs = {
      {"fc", "OF", 13, {}}, {"fc", "CD", 14, {}}, {"fc", "OF", 99, {}}};
  auto read = read_lines(session_, docs);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->size(), 3u);
  // The line of kind "FC" is left out because the kind is compared with regard to case.
  EXPECT_EQ((*read)[0].lines.size(), 2u);
  EXPECT_EQ((*read)[0].lines[1].valuta, "USD");
  EXPECT_EQ((*read)[1].lines[1].artnr, 5);
  EXPECT_TRUE((*read)[2].lines.empty());
  EXPECT_EQ(t->order(), "");
  EXPECT_EQ(t->recno(), 2);
}

TEST_F(LocalFcChain, FcverifRefreshesTheChainAndShowsOneBox) {
  LocalChain source(session_);
  Dflow key(2, source);
  key.key = Link{"fc", "OF", 12}.key();  // the page read the chain before 13 and 14 were made
  lib::ScriptedMessages messages;
  ASSERT_TRUE(fcverif(key, session_, messages));
  // Only the key was set above, so three documents here show that fcverif filled the chain itself.
  ASSERT_EQ(key.a.size(), 3u);
  EXPECT_EQ(check_box(messages),
            " Exista incompatibilitati! |"
            "  1 plus(uri) la : [OF12] fata de [OF13]\n"
            "  1 plus(uri) la : [CD14] fata de [OF12]\n"
            "\\l\n"
            " Pot apare erori la comparare");
}

TEST_F(LocalFcChain, ComparableDocumentsAndAPageWithoutAChain) {
  // Makes all three documents hold articles 1, 2, 3: offer 13 gains 3, order 14 gains 2, and
  // record 8, the order's line with article 5, is changed to 3. Offer 13 stays in USD while the
  // others are in EUR, which is no fault for the check, as currencies are counted within one
  // document only.
  line("fc", "OF", 13, 4, 3, "USD");
  line("fc", "CD", 14, 3, 2, "EUR");
  ASSERT_TRUE(session_.area("tran")->go(8));
  ASSERT_TRUE(session_.area("tran")->replace({{"artnr", rt::Value::numeric(3)}}));
  LocalChain source(session_);
  Dflow key(2, source);
  key.key = Link{"fc", "OF", 12}.key();
  lib::ScriptedMessages messages;
  ASSERT_TRUE(fcverif(key, session_, messages));
  EXPECT_EQ(check_box(messages), kComparable);

  // An empty key skips the refresh and leaves no documents, so the lines table is not even looked
  // up; the message about missing documents still leads to the box of incompatibilities.
  Dflow none(2, source);
  messages.clear();
  ASSERT_TRUE(fcverif(none, session_, messages));
  EXPECT_EQ(check_box(messages),
            " Exista incompatibilitati! |Nu exista documente\n\\l\n Pot apare erori la comparare");
}

TEST_F(LocalFcChain, AnOfferInNoChainIsCheckedAlone) {
  // The fields ft, fd and nd are left out, so this offer refers to no key document and belongs to
  // no chain.
  ASSERT_TRUE(session_.insert_into("fisdoc", {{"fetr", rt::Value::character("fc")},
                                              {"fldo", rt::Value::character("OF")},
                                              {"nrdo", rt::Value::numeric(20)}}));
  // Article 7 on two lines gives one duplicate, 2 lines less 1 distinct article. With a single
  // document there is no pair to compare, so this is the only finding.
  line("fc", "OF", 20, 1, 7, "EUR");
  line("fc", "OF", 20, 2, 7, "EUR");
  LocalChain source(session_);
  Dflow key(2, source);
  ASSERT_TRUE(key.chkfirstkey(20));
  lib::ScriptedMessages messages;
  ASSERT_TRUE(fcverif(key, session_, messages));
  EXPECT_EQ(key.key, Link({"fc", "OF", 20}).key()) << "the offer stays the page's key";
  EXPECT_EQ(check_box(messages),
            " Exista incompatibilitati! |"
            "1 \xab"
            "ARTNR\xbb dublat(e) la : [OF20]\n\\l\n Pot apare erori la comparare");
}

TEST(FcverifLines, TheFirmsCurrencyOrderLinesWithoutACurrencyFieldReadAsOneCurrency) {
  tst::TempDir dir;
  rt::Session session;
  ASSERT_NO_FATAL_FAILURE(flows::test::open_local_tables(session, dir, {{"ftran", "tran"}}));
  for (int artnr : {4, 4, 6}) {
    ASSERT_TRUE(session.insert_into("tran", {{"fetr", rt::Value::character("fc")},
                                             {"fldo", rt::Value::character("OF")},
                                             {"nrdo", rt::Value::numeric(3)},
                                             {"artnr", rt::Value::numeric(artnr)}}));
  }
  // The three lines come back with the same empty currency, which counts as one value and gives no
  // currency message. Articles 4, 4, 6 leave 3 - 2 = 1 duplicate as the sole result.
  auto read = read_lines(session, {{"fc", "OF", 3, {}}});
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ((*read)[0].lines.size(), 3u);
  EXPECT_EQ(verify(*read, {"fc", "OF", 3}),
            (std::vector<std::string>{"1 \xab"
                                      "ARTNR\xbb dublat(e) la : [OF3]"}));
}

}  // namespace
}  // namespace flows::fccompar
