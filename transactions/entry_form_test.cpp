/*
 * Drives EntryForm through a document's life: choosing the kind, saving, correcting and deleting
 * lines, leaving and reopening. The fixture joins a test firm, whose State, session and engine the
 * form works on, with fakes that record what the form asks of its flow pages. Tests usually start
 * a document on the firm, type a line into its state and call the form, then check stock, stored
 * rows and messages. Others cover currency conversion, the price check, the margin colour and the
 * SQL switch. The form and the test share one State, so a value set there is seen by the next
 * call.
 */
#include "transactions/entry_form.h"

#include <gtest/gtest.h>

#include "lib/text_helpers.h"
#include "transactions/test_entry_firm.h"

namespace trans {
namespace {

// The result is dereferenced directly, so the text given must be a valid decimal.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The flow pages' object of a test: records what the form asked of it.
class FakePgtrd : public LinePageCalls {
 public:
  // Each call becomes one string with its arguments, and the tests compare these strings exactly,
  // order included. An empty program is recorded as "fetrqry " with the trailing space.
  void FETRQRY_ASSIGN(std::string_view v) override { calls.push_back("fetrqry " + std::string(v)); }
  void SETMEMV(std::string_view k) override { calls.push_back("setmemv " + std::string(k)); }
  void SCATT(bool blnk, std::string_view o, std::string_view e) override {
    calls.push_back(fmt::format("scatt {} {} {}", blnk, o, e));
  }
  void GATH(std::string_view o, std::string_view e) override {
    calls.push_back(fmt::format("gath {} {}", o, e));
  }
  void PGXRDWH(int page) override { calls.push_back(fmt::format("pgxrdwh {}", page)); }
  void Pg3Init() override { calls.push_back("pg3init"); }
  void Pg3Activate() override { calls.push_back("pg3activate"); }
  void Pg5Init() override { calls.push_back("pg5init"); }
  void Pg5Activate() override { calls.push_back("pg5activate"); }
  // Answers with allow_page, which lets a test refuse a page change; the question is recorded
  // either way.
  bool ap_assign(int page) override {
    calls.push_back(fmt::format("ap_assign {}", page));
    return allow_page;
  }
  void activate_flow(std::string_view k, std::string_view f) override {
    calls.push_back(fmt::format("flow {} {}", k, f));
  }
  std::vector<std::string> calls;
  bool allow_page = true;
};

// Holds everything the form refers to, so these members must live as long as any form a test
// builds. Forms made by form() share the same firm state, page fake, memo and log.
class EntryFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(firm.make()); }
  // Wires the fakes into the form's parts. Tests that need another part, such as set_page_codf or
  // dout_build, construct the form themselves.
  EntryForm form(EntryFormSettings s = {}) {
    EntryFormParts p;
    p.pgtrd = &pgtrd;
    p.memo = &memo;
    p.meminfos = &log;
    p.uc = [this] { ++uc_calls; };
    // EUR is the one currency with a rate; any other gives nullopt, as for a currency that is not
    // found.
    p.rates = [](std::string_view v) -> std::optional<CurrencyRate> {
      if (v == "EUR") return CurrencyRate{dec("4.9"), dec("0.05")};
      return std::nullopt;
    };
    // Gives the three outcomes of making a kind's object: an error for "xx", a plain false for
    // "zz" and true for the rest. The kinds asked for are kept in order in made.
    p.mktrobject = [this](const std::string& k) -> rt::Result<bool> {
      made.push_back(k);
      if (k == "xx") return rt::Error(1, "no such kind");
      return k != "zz";
    };
    return EntryForm(firm.session, firm.messages, firm.state, *firm.engine, std::move(s),
                     std::move(p));
  }
  // Replaces the whole line, so nothing typed earlier remains. Purchase price 2, VAT 19 and place
  // 1 are fixed; the article, quantity and price come from the test.
  void type_line(int artnr, const char* cant, const char* prva) {
    firm.state.line = Line{};
    firm.state.line.artnr = artnr;
    firm.state.line.cant = dec(cant);
    firm.state.line.prva = dec(prva);
    firm.state.line.prun = 2;
    firm.state.line.tva = 19;
    firm.state.line.lp = 1;
  }

  test::EntryFirm firm;
  FakePgtrd pgtrd;
  // Built from firm.session, so it has to be declared after firm: members are initialised in
  // declaration order.
  LocalHeaderMemo memo{firm.session};
  shell::OverrideLog log;
  std::vector<std::string> made;
  int uc_calls = 0;
};

// The kind is passed as "va " and reaches the maker as "va", so load trims it. A failed load
// returns false and shows exactly one message box, with the kind in its title.
TEST_F(EntryFormTest, LoadMakesTheKindsObjectAndSaysWhenItCannot) {
  EntryForm f = form();
  EXPECT_TRUE(f.load("va "));
  EXPECT_TRUE(firm.messages.shown().empty());
  struct Case {
    const char* kind;
    const char* text;
  };
  // A plain false shows the general text alone, while an error adds its own message on a second
  // line.
  for (const Case& c : {Case{"zz", "Eroare la initializarea tranzactiei"},
                        Case{"xx", "Eroare la initializarea tranzactiei\nno such kind"}}) {
    firm.messages.clear();
    EXPECT_FALSE(f.load(c.kind)) << c.kind;
    ASSERT_EQ(firm.messages.shown().size(), 1u) << c.kind;
    EXPECT_EQ(firm.messages.shown()[0].kind, "msgbox");
    EXPECT_EQ(firm.messages.shown()[0].title, std::string("Tranzactia initiala: ") + c.kind);
    EXPECT_EQ(firm.messages.shown()[0].text, c.text);
  }
  EXPECT_EQ(made, (std::vector<std::string>{"va", "zz", "xx"}));
}

TEST_F(EntryFormTest, TheKindChoosesTheLinePageAndTellsTheFlowPagesItsProgramOnce) {
  EntryFormSettings s;
  s.has_rx = true;
  EntryForm f = form(s);
  struct Case {
    const char* kind;
    bool automatic;
    bool ccautomat;
    int trand;
    const char* fetrqry;
    int flow;
    std::vector<std::string> calls;
  };
  // The rows share one form and run in order, because a program is assigned just when it differs
  // from the row before. The cc row keeps of2_ from va and records nothing, while the last re row
  // goes from reimp_ to the empty program and does record a call. Landing on page 5 also asks for
  // pgxrdwh 5, as the rx row shows.
  const std::vector<Case> cases = {
      {"va", false, false, 1, "of2_", 0, {"fetrqry of2_"}},
      // the same program again is not assigned again
      {"cc", false, false, 1, "of2_", 0, {}},
      {"cc", false, true, 1, "cdcliw_", 0, {"fetrqry cdcliw_"}},
      {"fc", false, false, 3, "of2f_", 2, {"fetrqry of2f_"}},
      {"rx", false, false, 5, "", 6, {"fetrqry ", "pgxrdwh 5"}},
      {"re", true, false, 2, "reimp_", 6, {"fetrqry reimp_"}},
      {"re", false, false, 1, "", 6, {"fetrqry "}},
  };
  for (const Case& c : cases) {
    // Cleared per row, so the comparison below sees the calls of this row alone.
    pgtrd.calls.clear();
    firm.state.doc.fetr = c.kind;
    firm.state.flags.fetraut = c.automatic;
    f.set_ccautomat(c.ccautomat);
    f.frmgtr_assign();
    EXPECT_EQ(f.trandd(), c.trand) << c.kind;
    EXPECT_EQ(f.trand(), c.trand) << c.kind;
    EXPECT_EQ(f.activepage(), c.trand) << c.kind;
    EXPECT_EQ(f.fetrqry(), c.fetrqry) << c.kind;
    EXPECT_EQ(f.flow_page(), c.flow) << c.kind;
    // Manual entry is off on page 2, the page an automatic receipt gets, and on for the other
    // pages in the table.
    EXPECT_EQ(f.manual_enabled(), c.trand != 2) << c.kind;
    EXPECT_EQ(pgtrd.calls, c.calls) << c.kind;
  }
}

TEST_F(EntryFormTest, TheMobileScanHookMayKeepTheLinePageAndPages3And5RunTheirRoutines) {
  EntryFormSettings s;
  s.mobilscan = true;
  EntryForm f = form(s);
  // not from a scan document: no question
  EXPECT_TRUE(f.set_activepage(2));
  EXPECT_TRUE(pgtrd.calls.empty());
  // With a scan document set, each page change is first put to ap_assign. A refusal returns false
  // and leaves the form on page 2.
  f.fd01 = "SD";
  pgtrd.allow_page = false;
  EXPECT_FALSE(f.set_activepage(1));
  EXPECT_EQ(f.activepage(), 2);
  pgtrd.allow_page = true;
  EXPECT_TRUE(f.set_activepage(5));
  EXPECT_EQ(f.activepage(), 5);
  // Page 1 has no routine of its own, so it adds nothing to the recorded calls; pages 3 and 5 each
  // add an init and an activate.
  for (int p : {1, 3, 5}) {
    f.page_init(p);
    f.page_activate(p);
  }
  EXPECT_EQ(pgtrd.calls,
            (std::vector<std::string>{"ap_assign 1", "ap_assign 5", "pgxrdwh 5", "pg3init",
                                      "pg3activate", "pg5init", "pg5activate"}));
  // Changing the kind passes the new kind and form to the flow pages and empties all three source
  // document fields.
  f.nd01 = "12";
  f.ft01 = "re";
  f.chtran("va", "FA");
  EXPECT_EQ(pgtrd.calls.back(), "flow va FA");
  EXPECT_TRUE(f.nd01.empty() && f.fd01.empty() && f.ft01.empty());
}

// Follows the stock of article 10 through one sale: 10 received, 7 after selling 3, 5 once the
// sale is corrected to 5, and 10 again after deletion. The correction replaces the old quantity;
// taking 5 off the 7 would leave 2.
TEST_F(EntryFormTest, ASaleSavedCorrectedAndDeletedMovesItsStockOnceEachTime) {
  EntryForm f = form();
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  type_line(10, "10", "5");
  ASSERT_TRUE(f.adauga().written);
  ASSERT_EQ(firm.stock(10), rt::Decimal(10));

  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  // The first flag holds until a line has been saved, so it is checked on both sides of the save.
  EXPECT_TRUE(f.first());
  type_line(10, "3", "4");
  const LineResult saved = f.adauga();
  ASSERT_TRUE(saved.written) << saved.message;
  EXPECT_FALSE(f.first());
  EXPECT_EQ(firm.stock(10), rt::Decimal(7));
  // header and totals: 3 x 4 = 12.00 + 19% VAT
  auto headers = firm.live("fisdoc");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(firm.state.doc.vtftva.to_string(2), "12.00");
  // 19% of 12.00 is 2.28.
  EXPECT_EQ(firm.state.doc.vttva.to_string(2), "2.28");
  auto lines = f.lines();
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].cant, rt::Decimal(3));

  // correction: the saved line loaded, its quantity changed, saved with "Adauga"
  int32_t recno = 0;
  for (auto& r : test::rows(firm.session, "tran")) {
    ++recno;
    if (lib::trimmed(r["fetr"].text()) == "va") break;
  }
  // Loads the stored line into the state and sets kor, which the next successful save clears
  // again.
  ASSERT_TRUE(f.corecteaza(recno));
  EXPECT_TRUE(firm.state.doc.kor);
  EXPECT_EQ(firm.state.line.cant, rt::Decimal(3));
  firm.state.line.cant = 5;
  ASSERT_TRUE(f.adauga().written);
  EXPECT_FALSE(firm.state.doc.kor);
  EXPECT_EQ(firm.stock(10), rt::Decimal(5));
  // The totals are worked out again from the corrected line, 5 x 4 = 20.00, and not added to the
  // earlier 12.00.
  EXPECT_EQ(firm.state.doc.vtftva.to_string(2), "20.00");
  lines = f.lines();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].cant, rt::Decimal(5));
  EXPECT_TRUE(firm.differences().empty());

  // deletion gives the stock back once
  ASSERT_TRUE(f.sterge(recno).written);
  EXPECT_EQ(firm.stock(10), rt::Decimal(10));
  lines = f.lines();
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->empty());
  EXPECT_TRUE(firm.differences().empty());
}

// "Adauga" keeps the record button's rule: a line to a client waits until the client is
// chosen, and nothing is written meanwhile; a receipt needs no client.
TEST_F(EntryFormTest, ASaleLineWaitsForItsClient) {
  // The receipt comes first so that there is stock to sell, and it is saved without choosing a
  // client.
  EntryForm f = form();
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  type_line(10, "10", "5");
  ASSERT_TRUE(f.adauga().written);
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  // Both the destination and the client code are cleared, which is the state before a client is
  // picked.
  firm.state.doc.dest = firm.state.doc.ccod = 0;
  type_line(10, "3", "4");
  // Counted before the attempt, because the receipt's header is already in the table and the check
  // is that no other joins it.
  const size_t headers = firm.live("fisdoc").size();
  firm.messages.clear();
  const LineResult refused = f.adauga();
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.message, kAlegetiClientul);
  // The refusal appears once as a "ww" message with the key prompt appended, while the result
  // carries the bare text. No "warn" message goes with it.
  EXPECT_EQ(firm.messages.texts("ww"), (std::vector<std::string>{std::string(kAlegetiClientul) +
                                                                 std::string(ui::kPressAKey)}));
  EXPECT_TRUE(firm.messages.texts("warn").empty());
  EXPECT_EQ(firm.stock(10), rt::Decimal(10));
  EXPECT_EQ(firm.live("fisdoc").size(), headers);
  // the client picked, the same typed line goes in
  firm.state.doc.dest = firm.state.doc.ccod = 7;
  // type_line is not called again, so this also shows that the refused save left the typed line in
  // the state. Stock then goes from 10 to 7.
  const LineResult saved = f.adauga();
  EXPECT_TRUE(saved.written) << saved.message;
  EXPECT_GT(saved.no, 0);
  EXPECT_EQ(firm.stock(10), rt::Decimal(7));
}

// Passes an override through the header's memo and back: recorded in the log, stored on leaving,
// read again on entering. The line saved first gives the document the header that holds the memo.
TEST_F(EntryFormTest, AnOverrideIsReadFromTheHeaderAndWrittenBackOnLeaving) {
  EntryForm f = form();
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  type_line(10, "1", "4");
  ASSERT_TRUE(f.adauga().written);
  // A copy of the document, used by the memo calls below to name the header they read and write.
  const Document doc = firm.state.doc;
  // a note the user wrote stays around the log's blocks
  ASSERT_TRUE(memo.write(doc, "nota client\r\n"));

  // entering the document reads the (empty) log; an override recorded in it goes back on
  // leaving, the user's note kept
  ASSERT_TRUE(*f.donrdov());
  // Follows the log: false while it is empty, true as soon as a cell is added.
  EXPECT_FALSE(f.pw_visible());
  log.addcell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic", "1.50");
  EXPECT_TRUE(f.pw_visible());
  ASSERT_TRUE(f.leave_document());
  auto stored = memo.read(doc);
  ASSERT_TRUE(stored && *stored);
  // Searching backwards from position 0 can match at the very start only, so this checks that the
  // note still comes first.
  EXPECT_EQ((*stored)->rfind("nota client\r\n", 0), 0u) << **stored;
  EXPECT_NE((*stored)->find("Adaos prea mic"), std::string::npos) << **stored;

  // entering again reads it back
  log.clear();
  ASSERT_TRUE(*f.donrdov());
  EXPECT_EQ(log.cell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic"), "1.50");
  // leaving without a new override writes nothing
  ASSERT_TRUE(memo.write(doc, "altceva"));
  ASSERT_TRUE(f.leave_document());
  EXPECT_EQ(**memo.read(doc), "altceva");
}

// The header keeps the client's code only: opening the stored sale again brings back the
// client's name for the client box and hands its fiscal code to the header page; a number no
// header holds opens nothing.
TEST_F(EntryFormTest, AStoredDocumentOpensWithItsPartner) {
  {
    // A separate session in its own scope creates the client table, so it is gone before
    // firm.session opens the same file.
    rt::Session s;
    const sql::Profile p = test::local_profile();
    ASSERT_TRUE(sql::create_local_table(s, sql::test::table("cli"), p, sql::test::macros_for(p),
                                        firm.dpath));
  }
  rt::UseOptions o = rt::UseOptions::again_in_free_area("cli", rt::dbf::OpenMode::Shared);
  ASSERT_TRUE(firm.session.use(test::table_path(firm.dpath, "cli"), o));
  ASSERT_TRUE(firm.session.insert_into("cli", {{"denu", rt::Value::character("GAMA SRL")},
                                               {"codi", rt::Value::numeric(7)},
                                               {"codf", rt::Value::character("RO777")}}));
  std::vector<std::string> codes;
  EntryFormParts p;
  p.memo = &memo;
  p.meminfos = &log;
  // Collects each fiscal code handed to the header page, so the test can tell both the value and
  // how often it was sent.
  p.set_page_codf = [&](std::string_view c) { codes.emplace_back(c); };
  EntryForm f(firm.session, firm.messages, firm.state, *firm.engine, {}, std::move(p));
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  firm.state.doc.dest = firm.state.doc.ccod = 7;  // as the client pick takes it
  type_line(10, "1", "4");
  ASSERT_TRUE(f.adauga().written);
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));  // the next sale, no client yet
  // The saved sale took number 1, so the new one stands at 2, which no header holds yet.
  EXPECT_EQ(firm.state.doc.nrdo, rt::Decimal(2));
  ASSERT_TRUE(*f.donrdov());
  EXPECT_TRUE(codes.empty()) << "a new number opens nothing";
  // Typing an existing number is what opens the stored sale. The form then clears first and fills
  // the partner from the client table by code 7.
  firm.state.doc.nrdo = 1;
  ASSERT_TRUE(*f.donrdov());
  EXPECT_FALSE(firm.state.doc.first);
  EXPECT_EQ(firm.state.doc.dest, rt::Decimal(7));
  EXPECT_EQ(firm.state.doc.bene, "GAMA SRL");
  EXPECT_EQ(firm.state.doc.ccod, rt::Decimal(7));
  // One entry also proves that the code was handed over a single time.
  EXPECT_EQ(codes, std::vector<std::string>{"RO777"});
}

// Leaving succeeds even though there is no header to store the log in, and no header is created
// just to hold it.
TEST_F(EntryFormTest, ANewDocumentWithoutHeaderKeepsItsLogInMemory) {
  EntryForm f = form();
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  log.addcell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic", "1.50");
  ASSERT_TRUE(f.leave_document());
  EXPECT_TRUE(firm.live("fisdoc").empty());
}

// The live headers as (kind, number).
std::vector<std::pair<std::string, int>> headers(test::EntryFirm& firm) {
  std::vector<std::pair<std::string, int>> out;
  for (auto& h : firm.live("fisdoc"))
    out.emplace_back(lib::trimmed(h["fetr"].text()), static_cast<int>(h["nrdo"].as_int()));
  return out;
}

TEST_F(EntryFormTest, AHeaderWrittenAheadOfAFirstLineThatNeverCameGoesWithTheDocument) {
  EntryForm f = form();
  using Headers = std::vector<std::pair<std::string, int>>;
  // The window closes, or the next number is typed, after a note wrote the header of a new
  // document that got no line.
  for (bool to_next : {false, true}) {
    SCOPED_TRACE(to_next ? "next number" : "window closed");
    // The second pass has to get number 1 again, which also shows that the header removed in the
    // first pass left its number free.
    ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
    ASSERT_EQ(firm.state.doc.nrdo.to_int64(), 1);
    firm.state.doc.nota = "de la depozit";
    // Writes the header directly, as a note would, with no line saved.
    ASSERT_TRUE(*firm.engine->headers().updfsd());
    ASSERT_EQ(headers(firm), (Headers{{"re", 1}}));
    if (to_next) {
      // Typing another number leaves the current document as well, so donrdov has to drop the
      // unused header and still keep the typed number 2.
      firm.state.doc.nrdo = 2;
      ASSERT_TRUE(f.donrdov());
      EXPECT_EQ(firm.state.doc.nrdo.to_int64(), 2);
    } else {
      ASSERT_TRUE(f.leave_document());
    }
    EXPECT_TRUE(headers(firm).empty());
  }
  // No number was used: the next new document is 1 again.
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  EXPECT_EQ(firm.state.doc.nrdo.to_int64(), 1);
}

// The counterpart of the test above: once a line is saved the header stays, whether the line or a
// note wrote it. The numbers must run 1, 2, 3 without a gap.
TEST_F(EntryFormTest, ADocumentThatGotALineKeepsItsHeaderAndEachDocumentItsNumber) {
  EntryForm f = form();
  using Headers = std::vector<std::pair<std::string, int>>;
  // The first with its header written by its first line; the second by a note before it.
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  type_line(10, "3", "5");
  ASSERT_TRUE(f.adauga().written);
  ASSERT_TRUE(f.leave_document());
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_EQ(firm.state.doc.nrdo.to_int64(), 2);
  firm.state.doc.nota = "nota";
  // The header exists before the first line here. Saving that line must take it as this document's
  // own and not as a number used by someone else in the meantime.
  ASSERT_TRUE(*firm.engine->headers().updfsd());
  firm.messages.clear();
  type_line(20, "1", "5");
  ASSERT_TRUE(f.adauga().written);
  // the note's header is the document's own: its number stays
  EXPECT_EQ(firm.state.doc.nrdo.to_int64(), 2);
  // No message may contain the text about the number having been used meanwhile, which would go
  // with a renumbering.
  for (const std::string& t : firm.messages.texts("ww"))
    EXPECT_EQ(t.find("folosit intre timp"), std::string::npos) << t;
  ASSERT_TRUE(f.leave_document());
  EXPECT_EQ(headers(firm), (Headers{{"re", 1}, {"re", 2}}));
  EXPECT_EQ(firm.live("tran").size(), 2u);
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  EXPECT_EQ(firm.state.doc.nrdo.to_int64(), 3);
}

// With nothing typed the form closes without asking. With a typed line the answer decides: yes
// closes and no keeps the form open.
TEST_F(EntryFormTest, LeavingWithALineTypedAndNotAddedAsksFirst) {
  EntryForm f = form();
  struct Case {
    bool typed;
    std::optional<int> answer;
    bool closes;
  };
  for (const Case& c : {Case{false, std::nullopt, true}, Case{true, ui::kNuda_Da, true},
                        Case{true, ui::kNuda_Nu, false}}) {
    firm.messages.clear();
    // The answer is queued before the call, because may_close asks and reads the reply in one go.
    if (c.answer) firm.messages.answer(*c.answer);
    EXPECT_EQ(f.may_close(c.typed), c.closes) << c.typed;
    EXPECT_EQ(firm.messages.texts("nuda"),
              c.typed ? std::vector<std::string>{std::string(kLiniaNeadaugata)}
                      : std::vector<std::string>{});
  }
}

// The discount comes off first, then the rate is applied and the result is rounded to the given
// step. So 100 less 10% is 90, and at 4.9 lei per EUR that makes 441.
TEST(Vlei, ConvertsASalePriceAfterTheDiscountIntoLei) {
  const CurrencyLookup rates = [](std::string_view v) -> std::optional<CurrencyRate> {
    if (v == "EUR") return CurrencyRate{dec("4.9"), dec("0.05")};
    return std::nullopt;
  };
  struct Case {
    const char* price;
    const char* currency;
    const char* pr;
    const char* prroun;
    const char* want;
  };
  // An empty or blank currency means the price is already in lei. With step 0.05, 10.33 goes up to
  // 10.35 and 10.31 down to 10.30. USD has no rate here, so the result is 0.
  for (const Case& c :
       {Case{"100", "", "10", "0.01", "90"}, Case{"100", "   ", "10", "0.01", "90"},
        Case{"100", "EUR", "10", "0.01", "441"}, Case{"10.33", "", "0", "0.05", "10.35"},
        Case{"10.31", "", "0", "0.05", "10.3"}, Case{"100", "USD", "10", "0.01", "0"}}) {
    EXPECT_EQ(vlei(dec(c.price), c.currency, dec(c.pr), dec(c.prroun), rates), dec(c.want))
        << c.price << " " << c.currency;
  }
}

// prvr works out the reference price and the form keeps it; prvchk then flags a price below that
// reference or below the purchase price. Switching prvfix off turns the check off as well.
TEST_F(EntryFormTest, TheReferencePriceFlagsLowPricesAndNegativeMarginsOnlyWithFixedPrices) {
  EntryFormSettings s;
  s.prvfix = true;
  s.prroun = dec("0.01");
  EntryForm f = form(s);
  firm.state.line.prun = 8;
  // price group 0: the sale price; group 1: price 1 in its currency
  EXPECT_EQ(f.prvr(dec("10"), "", dec("2"), "EUR", rt::Decimal(0)), rt::Decimal(10));
  firm.state.doc.gpret = "1";
  // Group 1 uses price 1, so 2 EUR at 4.9 gives 9.8.
  EXPECT_EQ(f.prvr(dec("10"), "", dec("2"), "EUR", rt::Decimal(0)), dec("9.8"));
  firm.state.doc.gpret = "";
  // Called for its effect: it sets the reference back to 10 for the cases below.
  f.prvr(dec("10"), "", dec("2"), "", rt::Decimal(0));
  struct Case {
    const char* pftva;
    const char* prun;
    bool nok;
  };
  // Equality passes on both limits: 10 against the reference of 10, and 12 against a purchase
  // price of 12. 9.99 falls below the reference, and 12 is under the purchase price of 13.
  for (const Case& c : {Case{"10", "8", false}, Case{"9.99", "8", true}, Case{"12", "13", true},
                        Case{"12", "12", false}}) {
    firm.state.line.prun = dec(c.prun);
    f.prvchk(dec(c.pftva));
    EXPECT_EQ(f.prvnok(), c.nok) << c.pftva << " over " << c.prun;
  }
  // a flagged price draws the margin red when it is negative, light cyan otherwise
  firm.state.line.prun = 8;
  // 9 is below the reference of 10, so the flag is on for both colour checks, and the sign of the
  // margin alone decides between them.
  f.prvchk(dec("9"));
  ASSERT_TRUE(f.prvnok());
  firm.state.line.adaos = dec("-1.5");
  EXPECT_EQ(f.margin_look(), EntryForm::MarginLook::Red);
  firm.state.line.adaos = dec("2");
  EXPECT_EQ(f.margin_look(), EntryForm::MarginLook::LightCyan);
  f.settings().prvfix = false;
  // A price of 1 would fail both limits, so the cleared flag comes from the setting. With no flag
  // the margin is drawn plain.
  f.prvchk(dec("1"));
  EXPECT_FALSE(f.prvnok());
  EXPECT_EQ(f.margin_look(), EntryForm::MarginLook::Plain);
}

// set_sql returns the state the switch ends in, which is why switching off returns false too. The
// issue object is built on each permitted switch on, and a failed build leaves the switch off.
TEST_F(EntryFormTest, TheSqlSwitchGoesOffWhenTheIssueObjectCannotBeBuilt) {
  bool builds = true;
  int built = 0;
  EntryFormParts p;
  p.dout_build = [&] {
    ++built;
    return builds;
  };
  EntryForm f(firm.session, firm.messages, firm.state, *firm.engine, {}, std::move(p));
  firm.state.doc.fetr = "va";
  EXPECT_TRUE(f.set_sql(true));
  EXPECT_TRUE(f.sql);
  EXPECT_FALSE(f.set_sql(false));
  builds = false;
  EXPECT_FALSE(f.set_sql(true));
  EXPECT_FALSE(f.sql);
  // Two builds, one that worked and one that failed; switching off built nothing.
  EXPECT_EQ(built, 2);
  // not for a receipt, nor while correcting: nothing is built
  builds = true;
  firm.state.doc.fetr = "re";
  EXPECT_FALSE(f.set_sql(true));
  firm.state.doc.fetr = "va";
  // The kind is a sale again, so the correction flag alone is what refuses the switch this time.
  firm.state.doc.kor = true;
  EXPECT_FALSE(f.set_sql(true));
  EXPECT_EQ(built, 2);
}

// The counter stays at 1 after the second call, which shows that nu_lpk suppresses the refresh.
TEST_F(EntryFormTest, LocationKeysAreRefreshedBeforeTheLineBrowseUnlessTurnedOff) {
  EntryForm f = form();
  f.before_line_browse();
  EXPECT_EQ(uc_calls, 1);
  f.settings().nu_lpk = true;
  f.before_line_browse();
  EXPECT_EQ(uc_calls, 1);
}

TEST_F(EntryFormTest, SetmemvOfCurrencyAndExternalKindsGoesToTheFlowPagesOthersTakeTheArticle) {
  EntryForm f = form();
  ASSERT_TRUE(f.setmemv("fc"));
  // The trailing blank is trimmed before the kind is compared and passed on, so the call is
  // recorded as "setmemv rx".
  ASSERT_TRUE(f.setmemv("rx "));
  EXPECT_EQ(pgtrd.calls, (std::vector<std::string>{"setmemv fc", "setmemv rx"}));
  f.scatt(true, "a", "b");
  f.gath("a", "b");
  EXPECT_EQ(pgtrd.calls.back(), "gath a b");
  // a sale takes the article the table stands on
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  rt::WorkArea* a = firm.session.area("fmdc");
  ASSERT_TRUE(a);
  // One step past the top puts the table on its second article, number 20. Expecting that number
  // shows the line is filled from the current record and not from the first.
  ASSERT_TRUE(a->go_top());
  ASSERT_TRUE(a->skip(1));
  ASSERT_TRUE(f.setmemv("va"));
  EXPECT_EQ(firm.state.line.artnr, rt::Decimal(20));
  EXPECT_EQ(lib::trimmed(firm.state.line.dema), "APA");
  // Still the four calls from before, two setmemv, one scatt and one gath, so the sale did not go
  // to the flow pages.
  EXPECT_EQ(pgtrd.calls.size(), 4u);
}

// The price typed without VAT is the line's price only where the page has no price box of its
// own: a sale's page 1 takes pftva, a receipt's keeps the sale price typed into its prva box.
TEST_F(EntryFormTest, ThePriceTypedWithoutVatIsTheLinePriceWhereThePageHasNoPriceBox) {
  struct Case {
    const char* kind;
    const char* form;
    const char* prva_after;
  };
  // Both kinds start from the same two prices, 7 in prva and 9.99 in pftva. The sale ends with
  // 9.99 in prva, while the receipt keeps its 7.
  for (const Case& c : {Case{"va", "FA", "9.99"}, Case{"re", "NI", "7"}}) {
    EntryForm f = form();
    ASSERT_NO_FATAL_FAILURE(firm.start(c.kind, c.form));
    // Page 1 is made active first, as the rule being tested depends on the page in use.
    f.page_activate(1);
    firm.state.line.prva = dec("7");
    firm.state.line.pftva = dec("9.99");
    f.pftvav();
    EXPECT_EQ(firm.state.line.prva, dec(c.prva_after)) << c.kind;
  }
}
}  // namespace
}  // namespace trans
