/*
 * Checks the confirmation of an automatic issue against small in-memory scripts of answers, with
 * real work tables made by DetailFirm. One table-driven test changes the requested lines, the
 * split or the margins, runs the check and compares the exact questions and password keys. The
 * other tests cover the arguments of the global margin password, the scanner clean-up and the step
 * order of the two add buttons. Each case builds its own DetailFirm, because the setups change its
 * tables.
 */
#include "flows/autoissue/detok.h"

#include <gtest/gtest.h>

#include <functional>

#include "flows/autoissue/test_cout_det_firm.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace flows {
namespace {

using test::dec;
using test::DetailFirm;

using test::kStock;
// Prices on the reference, offer prices other than the sale prices.
const std::vector<test::LineSpec> kLines = {{10, "12", "4", "4", "4.5"}, {20, "7", "6", "6", "6"}};

// The questions, by their order in the check.
const char* const kOffer =
    "Exista pozitii la care pretul de vanzare  difera de cel de pe oferta. Continuati?";
// The double space comes from the two literals joined in Detok::run, one ending and the next
// beginning with a space. Texts are compared whole, so it has to stay.
const char* const kNomenclature =
    "Exista pozitii la care pretul de vanzare  difera de cel din nomenclator. Continuati?";
const char* const kReceipt =
    "Exista pozitii la care pretul de gestiune sau loc.pastr  difera de cel de pe receptie. "
    "Continuati?";
const char* const kDeletedClass =
    "Exista pozitii care nu sunt definite in stoc  si care nu vor fi procesate. Continuati?";
// The same flag as the text above it, worded for the procedure path; a case must expect the one
// that fits its path.
const char* const kDeletedProcedure =
    "Exista pozitii marcate la stergere  si care nu vor fi procesate. Continuati?";
const char* const kGlobal = "Adaos global prea mic. Continuati?";
const char* const kMargin = "Exista pozitii cu adaos prea mic. Continuati?";
// Shares the margin flag with kMargin; prvfix picks between the two, so one run can ask at most
// one of them.
const char* const kPrice = "Exista pozitii cu pret sub cel prestabilit. Continuati?";
const char* const kNegative = "Exista pozitii la care stocul va fi negativ! Continuati?";

// Writes one field of a requested line and leaves the work area on that line. A failed ASSERT here
// leaves just this helper; the test itself stops because the setup call is wrapped in
// ASSERT_NO_FATAL_FAILURE.
void put(DetailFirm& d, int32_t line, const char* field, const rt::Value& v) {
  rt::WorkArea* w = d.f.session.area("traut");
  ASSERT_TRUE(w->go(line));
  ASSERT_TRUE(w->replace({{field, v}}));
}
// Line 1 asks 30 of 23 in stock: its last lot goes 7 beyond its stock.
void beyond_stock(DetailFirm& d) {
  put(d, 1, "cant", rt::Value::numeric(30));
  // The requested quantity is also held on the line's split rows as tcant, so both tables have to
  // be changed before the split is made again.
  ASSERT_TRUE(d.f.session.area("cout")->replace({{"tcant", rt::Value::numeric(30)}},
                                                rt::Scope::all().for_("hostrn = 1")));
  // Spreads the 30 over the lots again. Without it the lots would keep the quantities of the first
  // split, and none of them would go beyond its stock because of this change.
  ASSERT_TRUE(d.view->resplit(1));
}
void low_margin(DetailFirm& d) { d.facts.groups["10"] = dec("150"); }
void delete_line(DetailFirm& d, int32_t line) {
  ASSERT_TRUE(d.f.session.area("traut")->delete_records(rt::Scope::record(line)));
}

// Cases are filled by position. One that needs source_kind has to give stnegw first, and a new
// field belongs at the end with a default, or the existing cases shift.
struct Case {
  const char* name;
  IssuePath path;
  // Runs on tables already made and split, before the Detok is built.
  std::function<void(DetailFirm&)> setup;
  std::vector<int> answers;     // nuda, in order
  std::vector<bool> passwords;  // operation passwords, in order
  // The full list in order, so an extra question fails the case just as a missing one does.
  std::vector<std::string> asked;
  std::vector<std::string> keys;  // operation-password keys asked
  bool result;
  int stnegw = 1;
  std::string source_kind = "va";
  bool prvfix = false;
  // The loop sets the minimum to 0, so 10 raises no global question and the cases that want one
  // pass -1.
  rt::Decimal admediu = rt::Decimal(10);
};

// Goes through the flags one by one and together. A case that ends early queues just the answers
// used up to that point, and its expected lists stop there as well.
TEST(Detok, QuestionsInOrderEachOnlyWhenNoted) {
  const int Da = lib::kNuda_Da, Nu = lib::kNuda_Nu;
  const Case cases[] = {
      {"nothing noted", IssuePath::object, [](DetailFirm&) {}, {}, {}, {}, {}, true},
      {"the class path never asks about offer prices",
       IssuePath::object,
       [](DetailFirm&) {},
       {},
       {},
       {},
       {},
       true,
       1,
       "cc"},
      {"the procedure path asks them for a client order",
       IssuePath::procedure,
       [](DetailFirm&) {},
       {Da},
       {},
       {kOffer},
       {},
       true,
       1,
       "cc"},
      {"every question in order, with its passwords",
       IssuePath::object,
       [](DetailFirm& d) {
         put(d, 2, "prvr", rt::Value::numeric(dec("6.5")));
         beyond_stock(d);
         low_margin(d);
         delete_line(d, 2);
         put(d, 1, "prvr", rt::Value::numeric(dec("3")));
       },
       {Da, Da, Da, Da, Da},
       {true, true, true},
       {kNomenclature, kDeletedClass, kGlobal, kMargin, kNegative},
       {"detok_ag", "detok", "detok_sn"},
       true,
       3,
       "va",
       false,
       rt::Decimal(-1)},
      {"the procedure path's texts and keys",
       IssuePath::procedure,
       [](DetailFirm& d) {
         // Source kind "va" is neither "cc" nor "re", and the prices stay on the reference, so
         // four questions are left. Margin and negative stock share the key "detok" on this path.
         beyond_stock(d);
         low_margin(d);
         delete_line(d, 2);
       },
       {Da, Da, Da, Da},
       {true, true, true},
       {kDeletedProcedure, kGlobal, kMargin, kNegative},
       {"adglobal", "detok", "detok"},
       true,
       3,
       "va",
       false,
       rt::Decimal(-1)},
      {"Nu to the first question ends it",
       IssuePath::object,
       [](DetailFirm& d) {
         // Two flags are raised, nomenclature and margin. The answer to the first ends the check,
         // so the margin question must be missing from the list.
         put(d, 1, "prvr", rt::Value::numeric(dec("3")));
         low_margin(d);
       },
       {Nu},
       {},
       {kNomenclature},
       {},
       false},
      {"a refused password ends it",
       IssuePath::object,
       [](DetailFirm& d) {
         low_margin(d);
         // Stock is exceeded too, and mode 3 would ask about it, but the refused margin password
         // comes earlier and ends the check.
         beyond_stock(d);
       },
       {Da},
       {false},
       {kMargin},
       {"detok"},
       false,
       3},
      {"negative stock allowed: not asked",
       IssuePath::object,
       beyond_stock,
       {},
       {},
       {},
       {},
       true,
       1},
      {"negative stock warned: asked",
       IssuePath::object,
       beyond_stock,
       {Da},
       {},
       {kNegative},
       {},
       true,
       2},
      {"negative stock refused: asked, then its password",
       IssuePath::object,
       beyond_stock,
       {Da},
       {true},
       {kNegative},
       {"detok_sn"},
       true,
       3},
      // L3 (cost 3, margin 33.33) takes nothing of line 1; L1 and L2 are above 50.
      {"a lot without a quantity is never checked",
       IssuePath::object,
       [](DetailFirm& d) { d.facts.groups["10"] = dec("50"); },
       {},
       {},
       {},
       {},
       true},
      {"the same margin on a lot with a quantity is",
       IssuePath::object,
       [](DetailFirm& d) { d.facts.groups["10"] = dec("61"); },
       {Da},
       {true},
       {kMargin},
       {"detok"},
       true},
      {"an accepted low margin is not asked",
       IssuePath::object,
       [](DetailFirm& d) {
         d.facts.groups["20"] = dec("500");
         ASSERT_TRUE(d.f.session.area("cout")->replace({{"pvok", rt::Value::logical(true)}},
                                                       rt::Scope::all().for_("hostrn = 2")));
       },
       {},
       {},
       {},
       {},
       true},
      {"fixed prices: a price below the reference",
       IssuePath::object,
       [](DetailFirm& d) { put(d, 2, "prvr", rt::Value::numeric(dec("7"))); },
       {Da},
       {true},
       {kPrice},
       {"detok"},
       true,
       1,
       "va",
       true},
      {"fixed prices: a price above the reference is noted",
       IssuePath::object,
       [](DetailFirm& d) { put(d, 2, "prvr", rt::Value::numeric(dec("5"))); },
       {Nu},
       {},
       {kNomenclature},
       {},
       false,
       1,
       "va",
       true},
      {"a receipt source: a lot other than the receipt's",
       IssuePath::procedure,
       [](DetailFirm& d) {
         // prre and lpre are compared with each lot's prun and lopa. One lot with a quantity that
         // differs in either is enough, and the question is asked once however many differ.
         put(d, 1, "prre", rt::Value::numeric(dec("2")));
         put(d, 1, "lpre", rt::Value::character("B2101"));
         put(d, 2, "prre", rt::Value::numeric(dec("5")));
         put(d, 2, "lpre", rt::Value::character("B2101"));
       },
       {Da},
       {},
       {kReceipt},
       {},
       true,
       1,
       "re"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    // A setup may hold ASSERTs of its own; the wrapper ends the test when one fails, so the check
    // does not run on half-changed tables.
    ASSERT_NO_FATAL_FAILURE(c.setup(d));
    for (int a : c.answers) d.f.messages.answer(a);
    for (bool p : c.passwords) d.passwords.answers.push_back(p);
    // Cleared after the setup, so that the texts compared below come from the check alone.
    d.f.messages.clear();
    DetokSettings s;
    s.path = c.path;
    s.prvfix = c.prvfix;
    s.stnegw = c.stnegw;
    s.rad_glob = rt::Decimal(0);
    s.source_kind = c.source_kind;
    s.client = "CLIENT SRL";
    Detok detok(d.f.session, d.f.messages, d.passwords.o, d.facts, s);
    EXPECT_EQ(detok.run({c.admediu, dec("100")}), c.result);
    EXPECT_EQ(d.f.messages.texts("nuda"), c.asked);
    EXPECT_EQ(d.passwords.keys(), c.keys);
    // A refusal ends the check, so it can only be the last password of a case. It must also have
    // shown the wrong-password message until a key.
    if (!c.passwords.empty() && !c.passwords.back()) {
      EXPECT_EQ(d.waited(), DetailFirm::until_key(kParolaIncorecta));
    }
  }
}

TEST(Detok, TheGlobalMarginPasswordNamesTheClientAndTheTotal) {
  for (const IssuePath path : {IssuePath::object, IssuePath::procedure}) {
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    d.passwords.answers = {true};
    DetokSettings s;
    s.path = path;
    s.rad_glob = dec("15");
    s.client = "CLIENT SRL";
    Detok detok(d.f.session, d.f.messages, d.passwords.o, d.facts, s);
    // The average 14.996 is below 15 but is shown as "15.00" further down: the comparison uses the
    // unrounded value and rounding is left to the text.
    EXPECT_TRUE(detok.run({dec("14.996"), dec("1234.5")}));
    ASSERT_EQ(d.passwords.calls.size(), 1u);
    const data::PwCall& call = d.passwords.calls[0];
    const bool object = path == IssuePath::object;
    // The two paths differ in key and in the closing exclamation mark; the other arguments are the
    // same for both.
    EXPECT_EQ(call.prog, object ? "detok_ag" : "adglobal");
    EXPECT_EQ(call.m1, object ? "Adaos global prea mic!" : "Adaos global prea mic");
    EXPECT_EQ(call.m2, "15.00");
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.pfor, "CLIENT SRL");
    EXPECT_EQ(call.type, "pozv");
    EXPECT_EQ(call.op1, "1234.50");
  }
}

TEST(Detok, AScannerSourceLosesPassiveLinesAndLinesWithoutAnArticle) {
  DetailFirm d;
  ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
  // The two lines of kLines are records 1 and 2, so the inserted ones become 3, without an
  // article, and 4, whose article 99 is not in the stock.
  ASSERT_TRUE(d.f.session.insert_into("traut", {{"artnr", rt::Value::numeric(0)}}));
  ASSERT_TRUE(d.f.session.insert_into("traut", {{"artnr", rt::Value::numeric(99)}}));
  put(d, 2, "pasiv", rt::Value::logical(true));
  DetokSettings s;
  s.path = IssuePath::procedure;
  s.scanner_source = true;
  Detok detok(d.f.session, d.f.messages, d.passwords.o, d.facts, s);
  // Records 2, 3 and 4 go for three different reasons: passive, no article, no stock row. Record 1
  // has none of these and stays.
  EXPECT_EQ(detok.scanner_cleanup(), 3);
  rt::WorkArea* w = d.f.session.area("traut");
  std::vector<bool> deleted;
  // Deleted records can still be visited by number, which is also what lets notes see them later.
  for (int32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(w->go(r));
    deleted.push_back(w->deleted());
  }
  EXPECT_EQ(deleted, (std::vector<bool>{false, true, true, true}));
  // The same lines on the class path stay.
  DetokSettings o;
  // Default settings mean the object path, where the clean-up returns 0 before it looks at the
  // table.
  Detok object(d.f.session, d.f.messages, d.passwords.o, d.facts, o);
  EXPECT_EQ(object.scanner_cleanup(), 0);
}

// The class path's add: what follows a recorded document, and a refused one.
TEST(Detok, TheClassPathsAddClosesTheWindowOnlyWhenRecorded) {
  // Logs every call by name, so that the comparison covers the order of the steps as well as their
  // presence.
  struct Host : CoutDetAddHost {
    void rqry() override { steps.push_back("rqry"); }
    bool record() override {
      steps.push_back("record");
      return recorded;
    }
    void hide() override { steps.push_back("hide"); }
    void close_environments() override { steps.push_back("envclose"); }
    void trautclose() override { steps.push_back("trautclose"); }
    void focus_listare() override { steps.push_back("Listare"); }
    void redraw_transaction() override { steps.push_back("redraw"); }
    bool recorded = true;
    std::vector<std::string> steps;
  };
  Host ok;
  EXPECT_TRUE(adauga_object(ok));
  EXPECT_EQ(ok.steps, (std::vector<std::string>{"rqry", "record", "hide", "envclose", "trautclose",
                                                "Listare"}));
  Host refused;
  refused.recorded = false;
  EXPECT_FALSE(adauga_object(refused));
  // None of the closing steps may appear after a refusal, just the redraw.
  EXPECT_EQ(refused.steps, (std::vector<std::string>{"rqry", "record", "redraw"}));
}

// The procedure path's add: a number already used proposes the next one instead of the checks.
TEST(Detok, TheProcedurePathsAddProposesTheNextNumberOfAUsedOne) {
  // rqry and doccurent are not logged here, so the expected steps begin with c_tot even though the
  // views are re-queried first.
  struct Host : CoutDetOkHost {
    DetokTotals c_tot() override {
      steps.push_back("c_tot");
      return {rt::Decimal(10), rt::Decimal(100)};
    }
    bool doccurent() override { return current; }
    void redraw_transaction() override { steps.push_back("redraw"); }
    void set_detaliiadd(bool on) override { detaliiadd = on; }
    void release() override { steps.push_back("release"); }
    bool current = false;
    bool detaliiadd = false;
    std::vector<std::string> steps;
  };
  struct Case {
    int nrdo;
    bool doccurent;
    bool passed;
    int nrdo_after;
    std::vector<std::string> steps;
  };
  // With 4 and 5 in use, a new document 5 is refused and becomes 6, and a new document 6 passes.
  // Number 5 also passes when it is the document already shown, as the number check is then
  // skipped.
  const Case cases[] = {
      {5, false, false, 6, {"c_tot", "redraw"}},
      {6, false, true, 6, {"c_tot", "release"}},
      {5, true, true, 5, {"c_tot", "release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.nrdo, c.doccurent));
    DetailFirm d;
    ASSERT_NO_FATAL_FAILURE(d.make(kStock, kLines));
    tst::TempDir docs;
    // The document tables live in a session of their own; the requested lines and the split stay
    // in the DetailFirm's session.
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(docs.path().string()));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(s, docs.path().string()));
    ASSERT_NO_FATAL_FAILURE(trans::test::kind_row(s, "va", "FA", " ", 1, 999));
    for (int n : {4, 5})
      ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", rt::Value::character("va")},
                                           {"fldo", rt::Value::character("FA")},
                                           {"nrdo", rt::Value::numeric(n)}}));
    lib::ScriptedMessages messages;
    trans::State state;
    state.doc.fetr = "va";
    state.doc.fldo = "FA";
    state.doc.nrdo = rt::Decimal(c.nrdo);
    trans::Numbering numbering(s, messages, state);
    DetokSettings ds;
    ds.path = IssuePath::procedure;
    Detok detok(d.f.session, d.f.messages, d.passwords.o, d.facts, ds);
    Host host;
    host.current = c.doccurent;
    CoutDetOk add(messages, numbering, state, detok, host);
    auto passed = add.adauga();
    ASSERT_TRUE(passed) << passed.error().message;
    EXPECT_EQ(*passed, c.passed);
    EXPECT_EQ(host.detaliiadd, c.passed);
    // The numbering object and the add share this one state, so the proposed number can be read
    // back here.
    EXPECT_EQ(state.doc.nrdo.to_string(0), std::to_string(c.nrdo_after));
    EXPECT_EQ(host.steps, c.steps);
    // A passing add shows no message at all; a refused one must begin with the used-number
    // message.
    EXPECT_EQ(messages.texts("ww").empty(), c.passed);
    if (!c.passed) {
      EXPECT_EQ(messages.texts("ww").front(), DetailFirm::until_key(kDocumentDejaExistent));
    }
  }
}

}  // namespace
}  // namespace flows
