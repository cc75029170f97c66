/*
 * Checks the number-range procedures on DBF tables in a temporary folder, with scripted answers in
 * place of a user. The tests fill the kind table through kinds(), the document headers through
 * headers() and the running document through document(), then call the procedures with r_. Where
 * typed numbers are checked, eplaja runs first, because it builds the cursor of ranges that the
 * checks read. The cursor mine is kept selected, so a procedure that leaves another work area
 * selected is noticed.
 */
#include "data/kind_rules/number_ranges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

// One row of the kind table. The two flags come last with defaults, so that a plain range needs
// five values; both bounds belong to the range.
struct KindRow {
  const char* cdetr;
  const char* cdotr;
  const char* tipd;
  int nr1, nr2;
  bool aut = false;
  bool astazi = false;
};

// One document header. The defaults describe a document in the blank range type without a payment:
// flpl is blank and nrpl is 0.
struct Header {
  const char* fetr;
  const char* fldo;
  int nrdo;
  const char* tipd = " ";
  const char* flpl = "  ";
  int nrpl = 0;
  const char* tipi = " ";
};

class NumberRangesTest : public tst::TempDirTest {
 protected:
  // Both folder roles point to the same temporary folder, so the kind table, the print
  // configuration and the headers are found side by side. Each table is closed after its creation,
  // which leaves the opening to the code under test.
  void SetUp() override {
    folders_.set(FolderRole::ppath, dir().string());
    folders_.set(FolderRole::dpath, dir().string());
    auto k = s_.create_table(file("fetr.dbf"), {{"cdetr", 'C', 3},
                                                {"cdotr", 'C', 2},
                                                {"aut", 'L'},
                                                {"tipd", 'C', 1},
                                                {"nr1", 'N', 7},
                                                {"nr2", 'N', 7},
                                                {"vldat", 'L'},
                                                {"astazi", 'L'},
                                                {"tampon", 'L'}});
    ASSERT_TRUE(k);
    ASSERT_TRUE(s_.close("fetr"));
    auto c = s_.create_table(file("confdrs.dbf"),
                             {{"fldo", 'C', 2}, {"tipd", 'C', 1}, {"mxpoz", 'N', 3}});
    ASSERT_TRUE(c);
    // FA has one row for the blank range type and one for B, so a test can tell whether the range
    // type takes part in the lookup: 20 against 30.
    for (auto [fo, tp, mx] : {std::tuple{"FA", " ", 20}, {"FA", "B", 30}, {"AV", " ", 12}}) {
      ASSERT_TRUE((*c)->append_blank());
      ASSERT_TRUE((*c)->replace({{"fldo", Value::character(fo)},
                                 {"tipd", Value::character(tp)},
                                 {"mxpoz", Value::numeric(mx)}}));
    }
    ASSERT_TRUE(s_.close("confdrs"));
    auto h = s_.create_table(file("fisdoc.dbf"), {{"fetr", 'C', 2},
                                                  {"fldo", 'C', 2},
                                                  {"nrdo", 'N', 7},
                                                  {"tipd", 'C', 1},
                                                  {"flpl", 'C', 2},
                                                  {"nrpl", 'N', 7},
                                                  {"tipi", 'C', 1}});
    ASSERT_TRUE(h);
    ASSERT_TRUE(s_.close("fisdoc"));
    // The work area that stands for the caller's; the tests compare the selected alias with MINE
    // after the calls.
    ASSERT_TRUE(s_.create_cursor("mine", "x N(1)"));
  }

  // Appends rows, so a second call would add to the ranges already there. The table is closed and
  // mine selected again, which leaves the session as the procedures expect it.
  void kinds(std::initializer_list<KindRow> rows) {
    rt::UseOptions o;
    o.alias = "fetr";
    o.in = 0;
    auto a = s_.use(file("fetr.dbf"), o);
    ASSERT_TRUE(a);
    for (const KindRow& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"cdetr", Value::character(r.cdetr)},
                                 {"cdotr", Value::character(r.cdotr)},
                                 {"tipd", Value::character(r.tipd)},
                                 {"nr1", Value::numeric(r.nr1)},
                                 {"nr2", Value::numeric(r.nr2)},
                                 {"aut", Value::logical(r.aut)},
                                 {"astazi", Value::logical(r.astazi)}}));
    }
    ASSERT_TRUE(s_.close("fetr"));
    ASSERT_TRUE(s_.select("mine"));
  }
  void headers(std::initializer_list<Header> rows) {
    // The procedures leave fisdoc open under the alias fdmx. It is closed before the rows are
    // added, so the next call opens the table afresh.
    if (s_.used("fdmx")) {
      ASSERT_TRUE(s_.close("fdmx"));
    }
    rt::UseOptions o;
    o.alias = "fisdoc";
    o.in = 0;
    auto a = s_.use(file("fisdoc.dbf"), o);
    ASSERT_TRUE(a);
    for (const Header& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", Value::character(r.fetr)},
                                 {"fldo", Value::character(r.fldo)},
                                 {"nrdo", Value::numeric(r.nrdo)},
                                 {"tipd", Value::character(r.tipd)},
                                 {"flpl", Value::character(r.flpl)},
                                 {"nrpl", Value::numeric(r.nrpl)},
                                 {"tipi", Value::character(r.tipi)}}));
    }
    ASSERT_TRUE(s_.close("fisdoc"));
    ASSERT_TRUE(s_.select("mine"));
  }
  // Sets the four values a check starts from and leaves the rest of doc_ alone, such as the firm
  // header ranges or the result of the last eplaja.
  void document(const char* fetr, const char* fldo, int nrdo, const char* tipd = " ") {
    doc_.fetr = fetr;
    doc_.fldo = fldo;
    doc_.nrdo = Decimal(nrdo);
    doc_.tipd = tipd;
  }

  rt::Session s_;
  FolderRoles folders_;
  lib::ScriptedMessages m_;
  TableOpeners openers_{s_, folders_, m_};
  DocumentNumbers doc_;
  int refreshed_ = 0;
  // The null SQL environment selects the local tables, and the empty nrdonext means no automatic
  // numbering until a test supplies one. The references need the members above to be constructed
  // first.
  NumberRanges r_{s_, m_, openers_, doc_, nullptr, {}, [this] { ++refreshed_; }};
};

TEST_F(NumberRangesTest, ATypedNumberIsCheckedAgainstTheRangesOfItsKind) {
  kinds({{"va ", "FA", "A", 1, 500},
         {"va ", "FA", "B", 501, 900},
         {"va ", "FA", " ", 1, 9999, true},  // automatic: no range
         {"va ", "BO", " ", 1, 99},
         {"to ", "AV", " ", 1, 50},
         {"re ", "NI", " ", 1, 100},
         {"re ", "FA", "C", 200, 300},
         {"ti ", "NI", " ", 1, 10}});
  // Delivery notes are also checked against the firm header, so it gets the same 1 to 50 as the
  // kind row of to.
  doc_.nrav1 = Decimal(1);
  doc_.nrav2 = Decimal(50);
  struct Row {
    const char* fetr;
    const char* fldo;
    const char* tipd;
    int nrdo;
    int answer;  // to the question, when one is asked
    bool result;
    const char* tipd_after;
    const char* question;  // empty: none asked
  };
  // For 700 the type A (1 to 500) does not fit, so the type becomes B (501 to 900), also when the
  // document was marked i before. 950 fits neither, and the question names the range of the
  // current type A; Nu keeps A, Da sets i. The automatic row 1 to 9999 would hold 950, so the
  // question also proves that this row is left out.
  const Row rows[] = {
      {"va", "FA", "A", 100, 0, true, "A", ""},
      {"va", "FA", "A", 700, 0, true, "B", ""},  // the range that holds it
      {"va", "FA", "i", 700, 0, true, "B", ""},
      {"va", "FA", "A", 950, lib::kNuda_Nu, false, "A",
       "Numarul documentului intre 1 si 500 Doriti sa continuati cu acest numar?"},
      {"va", "FA", "A", 950, lib::kNuda_Da, true, "i",
       "Numarul documentului intre 1 si 500 Doriti sa continuati cu acest numar?"},
      {"to", "AV", "X", 51, lib::kNuda_Nu, false, "X",
       "Numarul avizului intre 1 si 50 Doriti sa continuati cu acest numar?"},
      {"to", "AV", "X", 50, 0, true, " ", ""},   // inside: the range type becomes blank
      {"re", "NI", " ", 250, 0, true, "C", ""},  // every form of a receipt counts
      {"re", "NI", " ", 150, lib::kNuda_Da, true, "i",
       "Numarul documentului intre 1 si 100 Doriti sa continuati cu acest numar?"},
      {"ti", "NI", " ", 5000, 0, true, " ", ""},  // one range, no range check for this kind
  };
  for (const Row& r : rows) {
    m_.clear();
    document(r.fetr, r.fldo, r.nrdo, r.tipd);
    // The cursor plaja must belong to this row's kind and form before chknrdo compares the number
    // with it.
    auto several = eplaja(r_);
    ASSERT_TRUE(several) << several.error().message;
    // An answer of 0 scripts nothing. An unexpected question would then be answered with Da and
    // might pass the result check, which is why the question texts are compared too.
    if (r.answer) m_.answer(r.answer);
    auto ok = chknrdo(r_);
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(*ok, r.result) << r.fetr << r.fldo << " " << r.nrdo;
    EXPECT_EQ(doc_.tipd, r.tipd_after) << r.fetr << r.fldo << " " << r.nrdo;
    const auto q = m_.texts("nuda");
    if (std::string(r.question).empty()) {
      EXPECT_TRUE(q.empty()) << r.fetr << r.fldo << " " << r.nrdo;
    } else {
      EXPECT_EQ(q, std::vector<std::string>{r.question});
    }
    EXPECT_EQ(s_.alias(), "MINE");
  }
}

TEST_F(NumberRangesTest, OneRangeLeavesTheRangeTypeAndExclRefusesWithoutAsking) {
  // With a single range there is no other type to switch to, so the odd type Q must survive both a
  // number inside and one outside.
  kinds({{"va ", "FA", " ", 10, 20}});
  document("va", "FA", 15, "Q");
  ASSERT_FALSE(eplaja(r_).value());
  // The upper bound counts as inside: 20 is accepted and 21 is not.
  EXPECT_TRUE(chkplj(r_, Decimal(20)).value());
  EXPECT_FALSE(chkplj(r_, Decimal(21)).value());
  EXPECT_EQ(doc_.tipd, "Q");
  document("va", "FA", 21);
  // Refused in silence; the caller can fetch the text for the user from nrdoerr.
  EXPECT_FALSE(chknrdo(r_, true).value());
  EXPECT_TRUE(m_.texts("nuda").empty());
  EXPECT_EQ(nrdoerr(r_), "Numarul documentului intre 10 si 20");

  // Automatic numbering supplies a number: nothing is asked.
  r_.nrdonext = [](DocumentNumbers& d) {
    d.nrdo = Decimal(16);
    return true;
  };
  EXPECT_TRUE(chknrdo(r_, true).value());
  EXPECT_EQ(doc_.nrdo, Decimal(16));
}

TEST_F(NumberRangesTest, TheHighestNumberLeavesOutNumbersTakenOutsideTheRanges) {
  struct Row {
    const char* ft;
    const char* fd;
    int ini;
    int expected;
  };
  // No headers yet: one below the first number of the range.
  for (const Row& r : {Row{"", "AV", 1, 0}, Row{"va", "FA", 501, 500}, Row{"", "CH", 7, 6}}) {
    auto got = selmx(r_, r.ft, r.fd, Decimal(r.ini));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, Decimal(r.expected)) << r.ft << r.fd;
  }
  // The numbers of type i are higher than the expected answers of their groups: 9000 against 600
  // for FA, 44 against 40 for AV, and 99 against 70 for CH. Counting one of them would change a
  // result. For payments the mark is read from tipi, not tipd.
  headers({{"va", "FA", 120},
           {"va", "FA", 9000, "i"},  // taken outside the ranges
           {"vr", "FA", 130},
           {"va", "FA", 600, "B"},
           {"va", "fa", 800},
           {"to", "AV", 40},
           {"ts", "AV", 44, "i"},
           {"va", "FA", 121, " ", "CH", 70},
           {"va", "FA", 122, " ", "CH", 99, "i"},
           {"va", "FA", 123, " ", "BO", 15},
           {"ts", "BF", 5}});
  // Lower-case fa is a form of its own, so its 800 does not raise the 600 of FA. CR and re NI have
  // no rows and give one less than ini.
  const Row rows[] = {
      {"", "FA", 1, 130}, {"va", "FA", 1, 600}, {"", "AV", 1, 40},
      {"", "CH", 1, 70},  {"", "BO", 1, 15},    {"", "CR", 3, 2},
      {"", "BF", 1, 5},   {"re", "NI", 9, 8},   {"va", "fa", 1, 800},
  };
  for (const Row& r : rows) {
    auto got = selmx(r_, r.ft, r.fd, Decimal(r.ini));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, Decimal(r.expected)) << r.ft << r.fd;
  }
  // With the document key the same answers come from the key ranges of the kinds.
  {
    // The index is built with the table opened exclusively, so the shared alias has to be released
    // first.
    ASSERT_TRUE(s_.close("fdmx"));
    rt::UseOptions o;
    o.alias = "fisdoc";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto a = s_.use(file("fisdoc.dbf"), o);
    ASSERT_TRUE(a);
    rt::cdx::TagSpec spec;
    spec.tag = "ffn";
    // str pads the number to seven places, so text order equals number order within a kind and
    // form: the key of 130 sorts before that of 600, and the last key of the group holds the
    // highest number.
    spec.expression = "fetr+fldo+str(nrdo,7)";
    ASSERT_TRUE((*a)->index_on(spec));
    ASSERT_TRUE(s_.close("fisdoc"));
    ASSERT_TRUE(s_.select("mine"));
  }
  for (const Row& r : rows) {
    auto got = selmx(r_, r.ft, r.fd, Decimal(r.ini));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, Decimal(r.expected)) << "by the key: " << r.ft << r.fd;
  }
  // The search may use the tag, but the alias must be left without an order, as it was opened.
  EXPECT_EQ(s_.area("fdmx")->order(), "");
  // An unknown form is an error, not a silent ini - 1 that would be taken for an empty range.
  EXPECT_FALSE(selmx(r_, "", "ZZ", Decimal(1)));
  EXPECT_EQ(s_.alias(), "MINE");

  EXPECT_TRUE(enrdo1(r_, "va", "FA", Decimal(120)).value());
  EXPECT_FALSE(enrdo1(r_, "va", "FA", Decimal(124)).value());
  // The number 120 exists for FA alone; the form is part of the test, so BO 120 is still free.
  EXPECT_FALSE(enrdo1(r_, "va", "BO", Decimal(120)).value());
  EXPECT_EQ(s_.alias(), "MINE");
}

TEST_F(NumberRangesTest, TheKindRowSetsItsSwitchesAndPrintPositions) {
  kinds({{"va ", "FA", "B", 1, 10, false, true}, {"to ", "AV", " ", 1, 10}});
  // A fixed day replaces the system date, because the switch astazi of the B row makes rdoc put
  // today into the document.
  r_.today = [] { return rt::Date::from_ymd(2026, 12, 31).value(); };
  document("va", "FA", 1, "B");
  ASSERT_TRUE(rdoc(r_, "va", "FA", "B").value());
  EXPECT_TRUE(doc_.astazi);
  EXPECT_EQ(doc_.data, r_.today());
  // The row FA with type B gives 30; the blank type would give 20.
  EXPECT_EQ(doc_.mxpfa, 30);
  EXPECT_EQ(s_.area("fetr")->value("tipd")->text(), "B") << "left on the row found";
  // mxp takes the range type from the running document, not from an argument, so the blank type
  // now leads to 20.
  doc_.tipd = " ";
  EXPECT_EQ(mxp(r_, "FA").value(), 20);
  EXPECT_EQ(mxp(r_, "CF").value(), 0);
  ASSERT_TRUE(rdoc(r_, "to", "AV", " ").value());
  EXPECT_EQ(doc_.mxpav, 12);
  // Cleared so that a lookup for the missing type Z that still filled in positions would show up
  // as 12.
  doc_.mxpav = 0;
  EXPECT_FALSE(rdoc(r_, "to", "AV", "Z").value());
  EXPECT_EQ(doc_.mxpav, 0) << "a missing row changes nothing";
  EXPECT_EQ(s_.alias(), "MINE");
}

TEST_F(NumberRangesTest, AReceiptNumberOutsideItsRangeIsAskedAbout) {
  doc_.nrch1 = Decimal(100);
  doc_.nrch2 = Decimal(199);
  // The value the field had on entry, to which a refused number goes back.
  doc_.nrpl_ = Decimal(150);
  doc_.nrpl = Decimal(250);
  m_.answer(lib::kNuda_Nu);
  // The answer Nu shows in the state and not in the result: nrpl returns from 250 to 150 and the
  // focus flag is set.
  EXPECT_TRUE(chknrpl(r_));
  EXPECT_EQ(m_.texts("nuda"), std::vector<std::string>{"Numarul chitantei intre 100 si 199 "
                                                       "Doriti sa continuati cu acest numar?"});
  EXPECT_EQ(doc_.nrpl, Decimal(150));
  EXPECT_TRUE(doc_.refocus_nrpl);
  doc_.nrpl = Decimal(250);
  EXPECT_TRUE(chknrpl(r_));  // "Da" by default
  EXPECT_EQ(doc_.tipi, "i");
  // 120 lies within 100 to 199, so the mark i left by the accepted 250 is taken back to blank.
  doc_.nrpl = Decimal(120);
  EXPECT_TRUE(chknrpl(r_));
  EXPECT_EQ(doc_.tipi, " ");
}

TEST_F(NumberRangesTest, AnExhaustedRangeProposesANumberThatIsAskedAbout) {
  kinds({{"to ", "AV", " ", 1, 3}});
  headers({{"to", "AV", 1}, {"to", "AV", 2}, {"to", "AV", 3}});
  doc_.nrav1 = Decimal(1);
  doc_.nrav2 = Decimal(3);
  auto last = selmx(r_, "", "AV", Decimal(1));
  ASSERT_TRUE(last) << last.error().message;
  // The highest number used is 3, so the proposal is 4, one past the end of the range 1 to 3. The
  // range check, not selmx, is what stops it.
  document("to", "AV", static_cast<int>(last->to_int64()) + 1);
  ASSERT_TRUE(eplaja(r_));
  m_.answer(lib::kNuda_Nu);
  EXPECT_FALSE(chknrdo(r_).value());
  EXPECT_EQ(m_.texts("nuda"), std::vector<std::string>{"Numarul avizului intre 1 si 3 Doriti sa "
                                                       "continuati cu acest numar?"});
  EXPECT_TRUE(enrdo1(r_, "to", "AV", Decimal(3)).value());
  EXPECT_FALSE(enrdo1(r_, "to", "AV", Decimal(4)).value());
}

TEST_F(NumberRangesTest, AutomaticNumberingGivesTheNextFreeNumberOfTheRange) {
  kinds({{"va ", "FA", " ", 10, 20}});
  document("va", "FA", 5);
  ASSERT_TRUE(eplaja(r_));
  // With numbering off the 5 stays, although it lies below the range 10 to 20.
  EXPECT_FALSE(nrdonext(r_, false).value());
  EXPECT_EQ(doc_.nrdo, Decimal(5));
  EXPECT_TRUE(nrdonext(r_, true).value());
  EXPECT_EQ(doc_.nrdo, Decimal(10)) << "the first number of the range";
  // The highest number counted is 10, as 11 has type i. The candidate 11 is still refused because
  // a header holds it, so 12 is the first free one.
  headers({{"va", "FA", 10}, {"va", "FA", 11, "i"}});
  EXPECT_TRUE(nrdonext(r_, true).value());
  EXPECT_EQ(doc_.nrdo, Decimal(12)) << "11 is taken, though outside the count";
  // Connects the real numbering to the check: 25 is outside the range and is replaced by 12 before
  // a question can arise. The cursor plaja from the earlier eplaja still fits, since kind and form
  // are the same.
  r_.nrdonext = [this](DocumentNumbers&) { return nrdonext(r_, true).value(); };
  document("va", "FA", 25);
  EXPECT_TRUE(chknrdo(r_, true).value());
  EXPECT_EQ(doc_.nrdo, Decimal(12));
  EXPECT_TRUE(m_.texts("nuda").empty());
}

TEST_F(NumberRangesTest, AKindTableOfOtherFieldTypesIsAnErrorNamingItAndStaysAsItWas) {
  // The well-formed table from SetUp makes way for one whose nr1 is text and which lacks the
  // switch fields.
  ASSERT_TRUE(std::filesystem::remove(file("fetr.dbf")));
  {
    // A session of its own, limited to this block, keeps the new table out of s_, which must open
    // it through the openers.
    rt::Session s;
    auto k = s.create_table(file("fetr.dbf"), {{"cdetr", 'C', 3},
                                               {"cdotr", 'C', 2},
                                               {"aut", 'L'},
                                               {"tipd", 'C', 1},
                                               {"nr1", 'C', 7},
                                               {"nr2", 'N', 7}});
    ASSERT_TRUE(k);
    ASSERT_TRUE((*k)->append_blank());
    ASSERT_TRUE((*k)->replace({{"cdetr", Value::character("va")},
                               {"cdotr", Value::character("FA")},
                               {"nr1", Value::character("abc")}}));
  }
  auto read = [&] {
    std::ifstream in(file("fetr.dbf"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The bytes are compared before and after, so that a failed opening cannot convert or repair the
  // table unnoticed.
  const std::string before = read();
  document("va", "FA", 1);
  auto got = eplaja(r_);
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().message.find("FETR"), std::string::npos) << got.error().message;
  auto row = rdoc(r_, "va", "FA", " ");
  EXPECT_FALSE(row) << "vldat is missing";
  EXPECT_EQ(s_.alias(), "MINE");
  ASSERT_TRUE(s_.close("fetr"));
  EXPECT_EQ(read(), before);
}

TEST_F(NumberRangesTest, TheLastNumberOfAKeyAndTheDatesOfATableKeepTheirTable) {
  auto t = s_.create_table(file("tran.dbf"),
                           {{"fetr", 'C', 3}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"data", 'D'}});
  ASSERT_TRUE(t);
  rt::WorkArea& a = **t;
  // The rows become records 1 to 4. Key order differs from number order: BO 40 sorts before FA 12.
  const std::tuple<const char*, const char*, int, int> rows[] = {
      {"va ", "FA", 12, 5}, {"va ", "FA", 3, 9}, {"va ", "BO", 40, 1}, {"tso", "AV", 7, 20}};
  for (const auto& [ft, fd, nr, day] : rows) {
    ASSERT_TRUE(a.append_blank());
    ASSERT_TRUE(a.replace({{"fetr", Value::character(ft)},
                           {"fldo", Value::character(fd)},
                           {"nrdo", Value::numeric(nr)},
                           {"data", Value::date(*rt::Date::from_ymd(2026, 12, day))}}));
  }
  for (const auto& [tag, expr] : {std::pair{"ffn", "fetr+fldo+str(nrdo,7)"}, {"data", "data"}}) {
    rt::cdx::TagSpec spec;
    spec.tag = tag;
    spec.expression = expr;
    ASSERT_TRUE(a.index_on(spec));
  }
  // An order, a filter and a row are set here so that their survival can be checked below; record
  // 2 is itself hidden by the filter, which makes its restoration a harder case.
  ASSERT_TRUE(a.set_order("data"));
  ASSERT_TRUE(a.set_filter("nrdo <> 3"));
  ASSERT_TRUE(a.go(2));
  ASSERT_TRUE(s_.select("mine"));
  struct Row {
    const char* expr;
    int nrdo;
  };
  for (const Row& r :
       {Row{"va FA", 12}, Row{"va FA      3", 0}, Row{"va ", 12}, Row{"tsoAV", 7}, Row{"re", 0}}) {
    auto got = selmxnrd(s_, "tran", r.expr, "ffn");
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, Decimal(r.nrdo)) << r.expr;
  }
  EXPECT_EQ(a.order(), "DATA");
  EXPECT_EQ(a.filter(), "nrdo <> 3");
  EXPECT_EQ(a.recno(), 2);
  EXPECT_EQ(s_.alias(), "MINE");

  // The order is moved away from data, so calpmax has to switch to its own tag and then put ffn
  // back.
  ASSERT_TRUE(a.set_order("ffn"));
  ASSERT_TRUE(s_.select("tran"));
  auto p = calpmax(s_, m_);
  ASSERT_TRUE(p) << p.error().message;
  EXPECT_EQ(p->dat1.date(), *rt::Date::from_ymd(2026, 12, 1));
  EXPECT_EQ(p->dat2.date(), *rt::Date::from_ymd(2026, 12, 20));
  EXPECT_EQ(m_.texts("ww"), std::vector<std::string>{"Calculare perioada maxima..."});
  EXPECT_EQ(a.order(), "FFN");
}

}  // namespace
}  // namespace data
