/*
 * Checks the partner rules twice over: first the pure code functions on literal tables, then the
 * browse and screen checks against small tables built in a temporary folder. The fixture writes a
 * client table with two partners, codes 10 and 11, plus counties and countries, and leaves the
 * client table selected. A test types a value, queues an answer in the scripted messages, runs one
 * check, then compares the field, the message text and the current row. Browse tests write into
 * the table row itself, while screen tests work on a PartnerScreen struct and read the table only
 * for lookups.
 */
#include "data/partners/partner_checks.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

// Published fiscal codes of well-known firms and the usual textbook personal codes, checked
// with the published algorithms.
TEST(FiscalCodes, CompanyCodesAreCheckedOnTheirDigits) {
  struct Row {
    const char* code;
    bool valid;
  };
  // For 18547290 the body 1854729 is paired from the right with the key digits 3,2,1,7,5,3,2. The
  // products add up to 111, and 1110 modulo 11 is 10, which counts as check digit 0. For 1000050
  // the sum is 12, and 120 modulo 11 is again 10.
  const Row rows[] = {
      {"18547290", true},
      {"RO18547290", true},
      {"ro 14399840", true},
      {"4221306", true},
      {"1590082", true},
      {"10376836", true},
      {"16341004", true},
      {"18547291", false},
      {"1000050", true},  // control 10 counts as 0
      {"1000051", false},
      {"RX18547290", false},  // a letter other than R or O
      {"1854-7290", false},
      {"7", false},            // one digit: no body
      {"12345678901", false},  // 11 digits: too long for a company code
      {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(codfval(r.code), r.valid) << r.code;
  // Digits keep their order while letters and blanks drop out anywhere in the text, not just in
  // front.
  EXPECT_EQ(cfnumc(" Ro 18o5r "), "185");
}

TEST(FiscalCodes, PersonalCodesUseTheirOwnWeights) {
  struct Row {
    const char* code;
    bool valid;
  };
  // For 1800101221144 the weighted sum of the first twelve digits is 136, and 136 modulo 11 is 4,
  // the last digit. For 1800101221031 the sum is 120, which leaves 10, so the last digit must be
  // 1. For 2990101400016 the sum is 184, which leaves 8, not 6.
  const Row rows[] = {
      {"1800101221144", true},    {"1960529460012", true},
      {"1800101221031", true},   // remainder 10 counts as check digit 1
      {"1800101221030", false},  // not as 0
      {"1800101221145", false},   {"2990101400016", false},
      {"RO1800101221144", true},   // the prefix is not part of the digits
      {"RO1800101221145", false},  // nor does it turn a wrong code into 0
      {"18001012211A4", false},
  };
  for (const Row& r : rows) {
    // Each row must be routed to the personal test, the invalid ones too. The row with the letter
    // A counts as well: 13 characters remain after cfnumc, so the letter makes the code wrong but
    // does not turn it into a company code.
    EXPECT_TRUE(is_personal_code(r.code)) << r.code;
    EXPECT_EQ(fiscal_code_valid(r.code), r.valid) << r.code;
  }
  // Zero stands for "no code given" and passes without touching the flag. The same variable then
  // goes into the failing call, so the change from 0 to 1 can only come from that call.
  int ecnp = 0;
  EXPECT_TRUE(cnpv1(Decimal(0), ecnp));
  EXPECT_EQ(ecnp, 0);
  EXPECT_FALSE(cnpv1(Decimal(123456789), ecnp));  // fewer than 13 digits
  EXPECT_EQ(ecnp, 1);
  EXPECT_TRUE(cnpv2(*Decimal::parse("1800101221144")));
  // Nine characters remain here, so the company test applies, and the X fails it.
  EXPECT_FALSE(fiscal_code_valid("18547290X"));
  EXPECT_TRUE(tippv("PF"));
  EXPECT_TRUE(tippv(" "));
  EXPECT_FALSE(tippv("PX"));
}

// Gives the client-table column that belongs to a field, so one table of cases can drive all four
// columns.
std::string texts_name(PartnerField f) {
  switch (f) {
    case PartnerField::denu:
      return "denu";
    case PartnerField::codf:
      return "codf";
    case PartnerField::reco:
      return "reco";
    case PartnerField::jude:
      return "jude";
  }
  return {};
}

// Builds the tables and the objects that the browse and screen tests share. Row 1 holds code 10
// and row 2 holds code 11; most tests act on row 2 and meet row 1 as the duplicate.
class PartnerChecksTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folders_.set(FolderRole::vzroot, dir().string());
    folders_.set(FolderRole::dpath, dir().string());
    auto cli = s_.create_table(file("cli.dbf"), {{"codi", 'N', 6},
                                                 {"denu", 'C', 30},
                                                 {"codf", 'C', 16},
                                                 {"reco", 'C', 20},
                                                 {"jude", 'C', 20},
                                                 {"tred", 'C', 1}});
    ASSERT_TRUE(cli);
    add(**cli, {{"codi", Value::numeric(10)},
                {"denu", Value::character("ALFA SRL")},
                {"codf", Value::character("RO18547290")},
                {"reco", Value::character("J40/1/2000")},
                {"jude", Value::character("ALBA")},
                {"tred", Value::character("S")}});
    // This partner's own fiscal code has a wrong check digit, which lets a test pass through an
    // invalid value that was already stored.
    add(**cli, {{"codi", Value::numeric(11)},
                {"denu", Value::character("BETA SRL")},
                {"codf", Value::character("18547291")},
                {"reco", Value::character("J12/3/2001")},
                {"jude", Value::character("CLUJ")}});
    auto ju = s_.create_table(file("judete.dbf"), {{"judet", 'C', 20}, {"cojd", 'C', 2}});
    ASSERT_TRUE(ju);
    // The counties go in out of name order, so a search for the next name gives the right county
    // only when it follows the index and not the record order.
    for (auto [name, code] : {std::pair{"CLUJ", "CJ"}, {"ALBA", "AB"}, {"BIHOR", "BH"}}) {
      add(**ju, {{"judet", Value::character(name)}, {"cojd", Value::character(code)}});
    }
    tag(**ju, {"judet", "cojd"});
    auto co = s_.create_table(file("cotr.dbf"), {{"tara", 'C', 20}, {"cotr", 'C', 2}});
    ASSERT_TRUE(co);
    for (auto [name, code] : {std::pair{"ROMANIA", "RO"}, {"UNGARIA", "HU"}}) {
      add(**co, {{"tara", Value::character(name)}, {"cotr", Value::character(code)}});
    }
    tag(**co, {"tara", "cotr"});
    // Both lookup tables are closed again so that the checks have to open them through the
    // openers, from the folders set above.
    ASSERT_TRUE(s_.close("judete"));
    ASSERT_TRUE(s_.close("cotr"));
    // The browse checks work on the selected table, so the client table must be the selected one
    // when a test starts.
    ASSERT_TRUE(s_.select("cli"));
  }
  static void add(rt::WorkArea& a, const rt::NameValues& v) {
    ASSERT_TRUE(a.append_blank());
    ASSERT_TRUE(a.replace(v));
  }
  // Creates one tag per column, named after the column it indexes.
  static void tag(rt::WorkArea& a, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      rt::cdx::TagSpec t;
      t.expression = n;
      t.tag = n;
      ASSERT_TRUE(a.index_on(t));
    }
  }
  // Reads the client table's current row without its padding. After a check this also depends on
  // the check having left the row where it was.
  std::string field(std::string_view name) {
    return std::string(rt::trim_blanks(s_.area("cli")->value(name)->text()));
  }
  // Types a value into a field of row `recno` of the browse, as the grid does.
  void type(int recno, std::string_view name, std::string_view v) {
    ASSERT_TRUE(s_.area("cli")->go(recno));
    ASSERT_TRUE(s_.area("cli")->replace({{std::string(name), Value::character(std::string(v))}}));
  }

  // The order of these members matters: the openers hold the session, folders and messages, and
  // the browse holds the openers, so each must be built after what it refers to.
  rt::Session s_;
  FolderRoles folders_;
  lib::ScriptedMessages m_;
  TableOpeners openers_{s_, folders_, m_};
  int commits_ = 0;
  // Neither the incremental search nor the SQL back end is active, so all checks run. The callback
  // counts how often a check commits a value it wrote itself.
  PartnerBrowse browse_{s_, m_, openers_, false, false, [this] { ++commits_; }};
};

TEST_F(PartnerChecksTest, ABrowseDuplicateAnsweredNoPutsTheSavedValueBack) {
  struct Row {
    PartnerField field;
    const char* typed;
    const char* saved;
    int answer;
    const char* expected;  // the field afterwards
    const char* box;       // the lines of the question; empty: no question
  };
  // The typed "alfa srl" matches "ALFA SRL" of row 1 because case is ignored. 18547280 is invalid
  // since its body gives 1 as check digit. A refused "ZZZ" leaves the county blank because no name
  // sorts above it. "ALBA" raises no question although row 1 has it too: counties are looked up,
  // not compared between partners.
  const Row rows[] = {
      {PartnerField::denu, "alfa srl", "BETA SRL", lib::kNo, "BETA SRL",
       "Aceasta denumire exista\nla codul 10. Dublati?"},
      {PartnerField::denu, "alfa srl", "BETA SRL", lib::kYes, "alfa srl",
       "Aceasta denumire exista\nla codul 10. Dublati?"},
      {PartnerField::reco, "J40/1/2000", "J12/3/2001", lib::kNo, "J12/3/2001",
       "Acest cod pt registrul comertului\nexista la codul 10. Dublati?"},
      {PartnerField::denu, "", "BETA SRL", lib::kNo, "BETA SRL",
       "Denumirea este necompletata,\ncontinuati?"},
      {PartnerField::codf, "18547280", "18547291", lib::kNo, "18547291",
       "Cod fiscal invalid. Continuati?"},
      {PartnerField::jude, "ZZZ", "CLUJ", lib::kNo, "", "Continuati cu judetul invalid \nZZZ ?"},
      {PartnerField::jude, "BAC", "CLUJ", lib::kNo, "BIHOR",
       "Continuati cu judetul invalid \nBAC ?"},  // the next county by name, not the old one
      {PartnerField::jude, "ALBA", "CLUJ", lib::kNo, "ALBA", ""},
  };
  for (const Row& r : rows) {
    m_.clear();
    commits_ = 0;
    type(2, texts_name(r.field), r.typed);
    m_.answer(r.answer);
    ASSERT_TRUE(partner_column_valid(browse_, r.field, r.saved)) << r.typed;
    EXPECT_EQ(field(texts_name(r.field)), r.expected) << r.typed;
    const auto boxes = m_.texts("msgbox1");
    if (std::string(r.box).empty()) {
      EXPECT_TRUE(boxes.empty()) << r.typed;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << r.typed;
      EXPECT_EQ(boxes[0], r.box);
    }
    // One commit is due exactly when the check replaced the typed text; an accepted or valid value
    // must not trigger any.
    EXPECT_EQ(commits_, r.expected != std::string(r.typed) ? 1 : 0) << r.typed;
    EXPECT_EQ(s_.area("cli")->recno(), 2) << "the row stays current";
    EXPECT_EQ(s_.alias(), "CLI");
  }
}

TEST_F(PartnerChecksTest, PassingThroughAnUnchangedValueOnlyNotifies) {
  type(2, "codf", "RO18547290");
  // The kept value equals the typed one, so the duplicate of row 1 brings a notice instead of a
  // question.
  auto kept = partner_column_when(browse_, PartnerField::codf);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(codfv(browse_, *kept));
  ASSERT_EQ(m_.shown().size(), 1u);
  EXPECT_EQ(m_.shown()[0].text, "Acest cod fiscal exista si la codul 10 ");
  m_.clear();
  type(2, "codf", "18547291");
  // Saved and current value are the same invalid code. The check warns but asks nothing, and the
  // stored code stays as it is.
  ASSERT_TRUE(codfv(browse_, "18547291"));
  EXPECT_EQ(m_.texts("ww"), std::vector<std::string>{"Cod fiscal invalid! Apasati o tasta..."});
  EXPECT_EQ(field("codf"), "18547291");
  m_.clear();
  type(2, "jude", "NIMIC");
  ASSERT_TRUE(judev(browse_, "NIMIC"));
  EXPECT_EQ(m_.texts("ww"),
            std::vector<std::string>{"Judetul \"NIMIC\" este invalid! Apasati o tasta..."});
  EXPECT_EQ(commits_, 0);
  m_.clear();
  // The blank name would bring up a question outside the search, so the silence below is due to
  // this flag alone.
  browse_.keres = true;
  type(2, "denu", "");
  ASSERT_TRUE(denuv(browse_, "BETA SRL"));
  EXPECT_TRUE(m_.shown().empty()) << "no check during the incremental search";
}

// Adds the screen environment over the same session, messages and openers, so lookups see the
// tables of the base fixture.
class PartnerScreenTest : public PartnerChecksTest {
 protected:
  ScreenEnv env_{s_, m_, openers_};
};

TEST_F(PartnerScreenTest, ANewPartnerWhoseFiscalCodeExistsBecomesThatPartner) {
  PartnerScreen p;
  p.tipp = "";
  p.ptva = 2;
  rt::Value tred;
  p.tredv3 = [&](const rt::Value& v) { tred = v; };
  p.codf = "ro18547290";
  codfwh1(p);
  // Saving on entry has just stored the same text as the field holds. Blanking the saved value
  // makes the code count as newly typed, which is what leads to a question.
  p._codf = "";
  m_.answer(lib::kNuda_Nu);
  ASSERT_TRUE(codfv1(env_, p));
  EXPECT_EQ(m_.texts("nuda"),
            std::vector<std::string>{"Acest cod fiscal exista la codul 10. Dublati?"});
  // Answering "Nu" to duplicating means taking the existing partner: the screen switches to
  // editing it, its code is locked and its fields are loaded.
  EXPECT_TRUE(p.regicli);
  EXPECT_FALSE(p.code_enabled);
  EXPECT_EQ(p.fopb, 2);
  EXPECT_EQ(rt::trim_blanks(p.denu), "ALFA SRL");
  EXPECT_EQ(rt::trim_blanks(p.reco), "J40/1/2000");
  EXPECT_EQ(tred.text(), "S");
  // Both start values change because of the code: the blank person type becomes PJ for a company
  // code, and the flag goes from 2 to 1 for the RO prefix.
  EXPECT_EQ(*p.tipp, "PJ");
  EXPECT_EQ(*p.ptva, 1);
  EXPECT_EQ(s_.area("cli")->recno(), 1);

  // Edited again: the duplicate is its own row, so nothing is asked.
  m_.clear();
  p._denu = p.denu;
  ASSERT_TRUE(denuv1(env_, p));
  EXPECT_TRUE(m_.shown().empty());
}

// While an existing partner is edited, a duplicate never replaces it. The name differs from the
// saved one, yet only a notice appears and the typed text stays.
TEST_F(PartnerScreenTest, AnEditedPartnerIsOnlyToldOfAnotherWithTheSameName) {
  PartnerScreen p;
  p.regicli = true;
  p.codi = Value::numeric(11);
  p.denu = "alfa srl";
  p._denu = "BETA SRL";
  ASSERT_TRUE(denuv1(env_, p));
  EXPECT_TRUE(m_.texts("nuda").empty());
  EXPECT_EQ(m_.texts("ww"), std::vector<std::string>{"Aceasta denumire exista si la codul 10 "});
  EXPECT_EQ(p.denu, "alfa srl");
  m_.clear();
  p.denu = "BETA SRL";
  ASSERT_TRUE(denuv1(env_, p));
  EXPECT_TRUE(m_.shown().empty()) << "its own row is no duplicate";
}

TEST_F(PartnerScreenTest, ScreenQuestionsAnsweredNuPutBackOrReplace) {
  PartnerScreen p;
  p.tipp = "";
  // The right check digit is 4, so the final 5 makes this code invalid. The refusal restores the
  // blank saved value and sends the focus back.
  p.codf = "1800101221145";
  p._codf = "";
  m_.answer(lib::kNuda_Nu);
  ASSERT_TRUE(codfv1(env_, p));
  EXPECT_EQ(m_.texts("nuda"), std::vector<std::string>{"CNP invalid. Continuati?"});
  EXPECT_EQ(p.codf, "");
  EXPECT_TRUE(p.refocus);

  // With the check digit corrected, and no other client holding the code, the person type becomes
  // PF.
  p.codf = "1800101221144";
  ASSERT_TRUE(codfv1(env_, p));
  EXPECT_EQ(*p.tipp, "PF");

  p.jude = "BAC";
  p.cojd = "";
  // The county travels in a variable of its own and not through the screen's field, so the result
  // is read from that variable, while the county code is read from the screen.
  std::string j = *p.jude;
  m_.answer(lib::kNuda_Nu);
  ASSERT_TRUE(judev1(env_, p, j, "CLUJ"));
  EXPECT_EQ(j, "BIHOR");
  EXPECT_EQ(*p.cojd, "BH");
  j = "ALBA";
  // ALBA is a valid county with code AB, so a code still at BH shows that the last argument
  // suppressed the update.
  ASSERT_TRUE(judev1(env_, p, j, "CLUJ", true));
  EXPECT_EQ(*p.cojd, "BH") << "nocjd leaves the county code";

  p.tara = "";
  p.cotr = "";
  m_.clear();
  m_.answer(lib::kNuda_Nu);
  ASSERT_TRUE(tarav(env_, p));
  EXPECT_EQ(m_.texts("nuda"), std::vector<std::string>{"Continuati cu tara invalida [] ?"});
  // The comparison is exact on case: the expected default is "Romania", while the table row reads
  // "ROMANIA".
  EXPECT_EQ(*p.tara, "Romania");
  EXPECT_EQ(*p.cotr, "RO");
  // Country name and code drive each other: a known code fetches its name, and an unknown one that
  // is refused is blanked.
  p.cotr = "HU";
  ASSERT_TRUE(cotrv(env_, p));
  EXPECT_EQ(*p.tara, "UNGARIA");
  p.cotr = "XX";
  m_.answer(lib::kNuda_Nu);
  ASSERT_TRUE(cotrv(env_, p));
  EXPECT_EQ(*p.cotr, "");
  p.cojd = "AB";
  ASSERT_TRUE(cojdv(env_, p));
  EXPECT_EQ(*p.jude, "ALBA");
  // An unknown county code empties the county name, so the ALBA found just before does not linger
  // beside it.
  p.cojd = "ZZ";
  ASSERT_TRUE(cojdv(env_, p));
  EXPECT_EQ(*p.jude, "");
}

TEST(PartnerFlags, TheVatPayerFlagAndPersonTypeFollowTheCode) {
  struct Row {
    const char* codf;
    int ptva;
    const char* after;
  };
  // Flag 1 puts an upper-case RO in front of the bare digits, replacing a lower-case one rather
  // than doubling it; flag 2 removes the prefix.
  const Row rows[] = {
      {"18547290", 1, "RO18547290"},
      {"RO18547290", 2, "18547290"},
      {"ro18547290", 1, "RO18547290"},
      {"1800101221144", 1, "1800101221144"},  // a personal code is never prefixed
      {"", 1, "RO0"},
  };
  for (const Row& r : rows) {
    PartnerScreen p;
    p.ptva = r.ptva;
    p.codf = r.codf;
    ptvav(p);
    EXPECT_EQ(p.codf, r.after) << r.codf;
  }
  PartnerScreen p;
  p.ptva = 2;
  p.tipp = "";
  // Only the two code texts passed in decide the outcome. The screen's own code is blank here and
  // plays no part.
  setptva(p, "18547290", "RO18547290");
  EXPECT_EQ(*p.ptva, 1);
  setptva(p, "RO18547290", "ro1");
  EXPECT_EQ(*p.ptva, 1) << "both RO codes: unchanged";
  settipp(p, "18547290", "1800101221144");
  EXPECT_EQ(*p.tipp, "PF");
  // A change from a personal code to an empty one ends at PJ, so the type does not stay at PF.
  settipp(p, "1800101221144", "");
  EXPECT_EQ(*p.tipp, "PJ");
}

}  // namespace
}  // namespace data
