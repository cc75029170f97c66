/*
 * Runs automatic documents, the program registry, the traut query step and the wtrana total line
 * against real tables in a temporary folder. In the runner tests the line writer, stock, header
 * and numbering share one session and one State, so the document set up by the fixture is the one
 * a run writes, and the outcome is read back from the tables. A fake program supplies the lines
 * and the refusals, and notes the in-use mark while its urm runs. The slaction tests put a small
 * catalogue of query names on disk and check which query is picked and what count or -1 comes
 * back.
 */
#include "transactions/auto_docs/auto_docs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/totals.h"

namespace trans {
namespace {

// A program that writes its lines (article, quantity) in "urm" and answers each action from
// its switches; it records the actions it was sent.
class FakeProgram : public AutoDocProgram {
 public:
  // The answer is worked out after the lines are saved, so fail_at set to "urm" gives a program
  // that has already written rows when it refuses.
  AutoResult action(std::string_view a, AutoDocContext& ctx) override {
    calls.push_back(std::string(a));
    if (a == "urm") {
      // Read before the first save, so it shows whether the mark taken for the new document is
      // still held when urm starts.
      mark_during_urm = mark_seen(ctx);
      for (auto [artnr, cant] : lines) {
        // The line is cleared first so that no field of the previous one, or of what its save
        // filled in, carries over.
        ctx.state().line = Line{};
        ctx.state().line.artnr = artnr;
        ctx.state().line.cant = cant;
        ctx.state().line.prun = 2;
        ctx.state().line.lp = 1;
        LineResult r = ctx.save();
        // A refused save ends urm at once with the writer's own message; lines saved before it
        // stay written and are left to the runner to take back.
        if (!r.written) return AutoResult{false, r.message, false};
      }
    }
    AutoResult r;
    r.ok = a != fail_at;
    // Only the answer to addfsd2 carries keeplock, because that is the step after which the mark
    // is otherwise released.
    r.keeplock = keeplock && a == "addfsd2";
    if (!r.ok) r.message = "programul a refuzat";
    return r;
  }
  // Reads the status again on each call, so the result is the mark as stored at that moment.
  // Without a status, as in the dout and registry tests, it gives an empty text.
  std::string mark_seen(AutoDocContext& ctx) {
    if (!status) return {};
    (void)ctx;
    EXPECT_TRUE(status->read(dpath));
    return status->last().stare;
  }
  std::vector<std::pair<int, int>> lines = {{10, 2}, {20, 3}};
  // Empty matches none of the actions sent, so every one is answered true.
  std::string fail_at;  // the action answered false
  bool keeplock = false;
  std::vector<std::string> calls;
  std::string mark_during_urm;
  // Borrowed from the fixture, which sets it together with dpath; mark_seen needs both.
  data::NetworkStatus* status = nullptr;
  std::string dpath;
};

class AutoDocsTest : public ::testing::Test {
 protected:
  // Tables must exist on disk before the session opens them, and be open before the articles and
  // the kind row go in. The kind row starts with last number 4, which makes document 5 the next
  // one.
  void SetUp() override {
    dpath = dir.path().string() + "/";
    // A short wait, so that a lock which cannot be had fails the test quickly.
    session.settings().lock_retry_ms = 100;
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    for (int a : {10, 20}) test::add_article(session, a);
    test::kind_row(session, "re", "AA", " ", 0, 0, 4);
    ASSERT_TRUE(status.ini(dpath));
    stock_settings.layout = test::lot_layout();
    writer_settings.dpath = dpath;
    writer_settings.lock_wait = std::chrono::milliseconds(100);
    program.status = &status;
    program.dpath = dpath;
    document(5);
  }
  // Replaces the whole document, so totals and flags of an earlier run are gone. With first true
  // the runner treats it as new; a successful run clears that flag.
  void document(int nrdo, bool first = true) {
    state.doc = Document{};
    state.doc.fetr = "re";
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.first = first;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex("re");
  }
  // Rows marked deleted stay in a table file, so a run that was taken back can still show up
  // there; counts are made on the live rows only.
  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }
  // Adds up all live stock rows whatever their article, which is enough to see that a run added 5
  // or left 0.
  rt::Decimal stock_total() {
    rt::Decimal t;
    for (auto& r : live("stoc")) t += r["stoc"].number();
    return t;
  }
  // An empty text means that no mark is set.
  std::string mark_now() {
    EXPECT_TRUE(status.read(dpath));
    return status.last().stare;
  }

  // Members are built in this order and destroyed in reverse. Each one takes references to those
  // above it, so session, messages and state must come before the writers, and the folder outlives
  // the session that has its tables open.
  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  StockSettings stock_settings;
  Stock stock{session, messages, state, stock_settings};
  WriterSettings writer_settings;
  LineWriter lines{session, messages, state, stock, &status, writer_settings};
  Numbering numbering{session, messages, state};
  HeaderWriter header{session, messages, state, numbering, HeaderSettings{}};
  Totals totals{session, state};
  FakeProgram program;
};

TEST_F(AutoDocsTest, SelToUrmWritesOneHeaderItsLinesTotalsAndTheLastNumber) {
  // The fixture's members were made before SetUp filled the settings: give them again.
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                  AutoDocSettings{.dpath = dpath});
  AutoResult res = r.uaction(program);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(program.calls, (std::vector<std::string>{"addfsd1", "addfsd2", "urm"}));
  EXPECT_EQ(live("fisdoc").size(), 1u);
  EXPECT_EQ(live("tran").size(), 2u);
  // 2 of article 10 and 3 of article 20.
  EXPECT_EQ(stock_total(), rt::Decimal(5));
  EXPECT_EQ(state.doc.vtftva, rt::Decimal(10));  // 2 x 2 + 3 x 2
  // The kind's last number moved from 4 to the number just used.
  EXPECT_EQ(live("fetr")[0]["trmx"].number(), rt::Decimal(5));
  EXPECT_EQ(program.mark_during_urm, "");  // released after addfsd2
  EXPECT_EQ(mark_now(), "");
  // With the flag cleared, another run on the same state adds to this document instead of starting
  // a new one.
  EXPECT_FALSE(state.doc.first);
}

// The cases refuse at different depths: the first two before the program writes a line, the last
// two after at least one line was saved. All must end with the same empty tables, so each case can
// use number 5 again.
TEST_F(AutoDocsTest, AFalseAnswerAtAnyStepLeavesNothingAndTheMarkFree) {
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  struct Case {
    const char* fail_at;
    std::vector<std::pair<int, int>> lines;
  } cases[] = {
      {"addfsd1", {{10, 2}}},
      {"addfsd2", {{10, 2}}},
      {"urm", {{10, 2}, {20, 3}}},  // the program wrote its lines and then said no
      {"", {{10, 2}, {99, 1}}},     // its second line is refused (no article 99)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail_at);
    document(5);
    program.calls.clear();
    program.fail_at = c.fail_at;
    program.lines = c.lines;
    AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                    AutoDocSettings{.dpath = dpath});
    AutoResult res = r.uaction(program);
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(live("fisdoc").empty());
    EXPECT_TRUE(live("tran").empty());
    EXPECT_EQ(stock_total(), rt::Decimal(0));
    EXPECT_EQ(mark_now(), "");
    EXPECT_FALSE(r.mark_held());
    // The number was not used up: the kind still says 4, so 5 can be proposed again.
    EXPECT_EQ(live("fetr")[0]["trmx"].number(), rt::Decimal(4));
    // The user is told last of all that nothing was recorded; the text may go on with the reason,
    // hence the comparison of its start only.
    EXPECT_TRUE(messages.texts("ww").back().starts_with(kNuSaInregistrat));
  }
}

TEST_F(AutoDocsTest, KeeplockHoldsTheMarkToTheEndOfUrm) {
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  program.keeplock = true;
  AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                  AutoDocSettings{.dpath = dpath});
  AutoResult res = r.uaction(program);
  ASSERT_TRUE(res.ok) << res.message;
  // The mark is still there inside urm, where the run without keeplock finds it empty.
  EXPECT_EQ(program.mark_during_urm, std::string(kAdaugareDocumentNou));
  EXPECT_EQ(live("tran").size(), 2u);  // our own mark does not refuse our lines
  EXPECT_EQ(mark_now(), "");
}

// What decides between the two paths is the document's first flag: cleared by the first run, it
// sends the second straight to urm; set again by document(5), it makes the same number a
// collision.
TEST_F(AutoDocsTest, AnExistingDocumentRunsUrmAtOnceAndANumberTakenIsRefused) {
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                  AutoDocSettings{.dpath = dpath});
  ASSERT_TRUE(r.uaction(program).ok);
  program.calls.clear();
  program.lines = {{10, 1}};
  ASSERT_TRUE(r.uaction(program).ok);  // the state's document now exists
  EXPECT_EQ(program.calls, (std::vector<std::string>{"urm"}));
  EXPECT_EQ(live("fisdoc").size(), 1u);
  // Two lines from the first run and one from the second.
  EXPECT_EQ(live("tran").size(), 3u);

  program.calls.clear();
  document(5);  // a new document proposing the number that exists
  AutoResult res = r.uaction(program);
  EXPECT_FALSE(res.ok);
  // The number is checked before the program is asked anything, so a collision costs it no work.
  EXPECT_TRUE(program.calls.empty());
  EXPECT_EQ(res.message, kDocumentulExista);
  EXPECT_EQ(live("tran").size(), 3u);
  EXPECT_EQ(mark_now(), "");
}

// Lines added to the document shown (the lines grid's current-document mode): the program hears
// addfsd1 and addfsd2 before urm, as for a new document, but the header is neither refused
// for its existing number nor inserted again; a refusal of addfsd1 writes nothing.
TEST_F(AutoDocsTest, TheCurrentDocumentModeAsksTheProgramAndAddsToTheExistingHeader) {
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  struct Case {
    bool doccurent;
    const char* fail_at;
    std::vector<std::string> calls;
    size_t lines;
  } cases[] = {
      {true, "", {"addfsd1", "addfsd2", "urm"}, 3},
      {false, "", {"urm"}, 3},
      {true, "addfsd1", {"addfsd1"}, 2},
  };
  // Each case takes its own number, 5, 6 and 7, because the tables keep the documents of the cases
  // before it.
  int nrdo = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doccurent << " " << c.fail_at);
    document(nrdo);
    program.fail_at.clear();
    program.lines = {{10, 2}, {20, 3}};
    bool current = false;
    AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                    AutoDocSettings{.dpath = dpath});
    // The runner asks this callback during the run, so changing the variable between two runs of
    // one runner is enough: the first creates the document in the ordinary way, the second adds to
    // it.
    r.set_doccurent([&current] { return current; });
    ASSERT_TRUE(r.uaction(program).ok);
    program.calls.clear();
    program.lines = {{10, 1}};
    program.fail_at = c.fail_at;
    current = c.doccurent;
    AutoResult res = r.uaction(program);
    // Only the case with a refusal set may fail.
    EXPECT_EQ(res.ok, std::string(c.fail_at).empty()) << res.message;
    EXPECT_EQ(program.calls, c.calls);
    // One header for each case so far: with number 7 there are 3. A second header for the same
    // document would break this.
    EXPECT_EQ(live("fisdoc").size(), static_cast<size_t>(nrdo - 4));
    size_t of_document = 0;
    // Each comparison adds 0 or 1, which counts the lines of this document alone. It has 2 lines
    // from the first run, and 3 once the added line is accepted.
    for (auto& t : live("tran")) of_document += t["nrdo"].number() == rt::Decimal(nrdo);
    EXPECT_EQ(of_document, c.lines);
    EXPECT_EQ(mark_now(), "");
    ++nrdo;
  }
}

// dout takes the actions while the lines page's sql switch is on over pages 1, 3, 4, 5.
TEST_F(AutoDocsTest, MancoutSendsTheActionsToDout) {
  stock.settings() = stock_settings;
  lines.settings() = writer_settings;
  struct Case {
    bool sql;
    int page;
    bool server;
    bool to_dout;
  } cases[] = {{true, 1, false, true},
               {true, 3, false, true},
               {true, 5, false, true},
               {true, 2, false, false},
               {false, 1, false, false}};
  // New programs for each case, so the recorded calls are those of one send; checking both shows
  // that the action went to exactly one of them.
  for (const auto& c : cases) {
    FakeProgram dout;
    dout.lines = {};
    FakeProgram prog;
    prog.lines = {};
    AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                    AutoDocSettings{.dpath = dpath, .server = c.server});
    r.set_dout(&dout, LinesPage{c.sql, c.page});
    r.send(prog, "sel");
    EXPECT_EQ(dout.calls.size(), c.to_dout ? 1u : 0u) << c.page;
    EXPECT_EQ(prog.calls.size(), c.to_dout ? 0u : 1u) << c.page;
  }
  FakeProgram dout;
  // dout would refuse this action, so the true answer below can only come from its not being
  // asked.
  dout.fail_at = "addfsd2";
  FakeProgram prog;
  AutoDocRunner r(session, messages, state, lines, header, numbering, &totals, &status,
                  AutoDocSettings{.dpath = dpath, .server = true});
  r.set_dout(&dout, LinesPage{true, 1});
  EXPECT_TRUE(r.send(prog, "addfsd2").ok);  // not sent on the server, counts as passed
  EXPECT_TRUE(dout.calls.empty());
}

// The cases show how a name is read: outer spaces and letter case do not matter, and what follows
// the underscore is ignored, so "cdcli_ab" and "CDCLI_X" both give cdcli_. A name without the
// underscore, or with a dot, a space, a semicolon or a path in it, finds no program.
TEST(AutoDocRegistryTest, TheProgramIsNamedUpToItsUnderscoreAndNeverByCode) {
  AutoDocRegistry reg;
  int made = 0;
  reg.add("cdcli_", [&made] {
    ++made;
    return std::make_unique<FakeProgram>();
  });
  struct Case {
    const char* fetrqry;
    bool found;
  } cases[] = {
      {"cdcli_", true},   {"cdcli_ab", true}, {"CDCLI_X", true}, {"  cdcli_  ", true},
      {"cdcli", false},   {"cdfur_", false},  {"_cdcli", false}, {"cd.cli_", false},
      {"cd cli_", false}, {"", false},        {"a;b_", false},   {"..\\x_", false},
  };
  for (const auto& c : cases) {
    auto p = reg.make(c.fetrqry);
    EXPECT_EQ(static_cast<bool>(p), c.found) << c.fetrqry;
    if (!p) {
      // A name that is not found comes back as an error with the configuration text, not as an
      // empty pointer.
      EXPECT_EQ(p.error().message, kEroareConfigurare2) << c.fetrqry;
    }
  }
  // One call of the factory for each of the four names found; the refused names made nothing.
  EXPECT_EQ(made, 4);
}

// Prepares a traut of three rows with the second marked deleted, so a count of 2 shows that
// deleted rows are skipped, and a folder in which each test writes the catalogue it needs.
class SlactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().string();
    reg.add("tsmret_", [] { return std::make_unique<FakeProgram>(); });
    ASSERT_TRUE(ctraut(session, folder));
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(session.insert_into("traut", {{"cant", rt::Value::numeric(i)}}));
    }
    auto w = session.find("traut");
    ASSERT_TRUE(w);
    ASSERT_TRUE((*w)->go(2));
    // The row is only marked and stays in the file, which is what the count has to cope with.
    ASSERT_TRUE((*w)->delete_records());
    std::filesystem::create_directories(dir.path() / "querys" / "traut");
    relvodir = (dir.path() / "querys" / "traut").string();
  }
  void catalogue(const char* name) { catalogue(std::vector<std::string>{name}); }
  // Writes the catalogue anew, keeping the order of the names given. It works in a session of its
  // own and closes it, so the file is not left open when slaction reads it.
  void catalogue(const std::vector<std::string>& names) {
    std::filesystem::remove(relvodir + "/qrys.dbf");
    rt::Session s;
    // The field is 20 wide and pads shorter names with spaces, which is why the tests trim the
    // name they get back.
    auto q = s.create_table(relvodir + "/qrys.dbf", {{"name", 'C', 20, 0}});
    ASSERT_TRUE(q);
    for (const auto& name : names) {
      ASSERT_TRUE(s.insert_into("qrys", {{"name", rt::Value::character(name)}}));
    }
    s.close_all();
  }
  tst::TempDir dir;
  std::string folder, relvodir;
  rt::Session session;
  lib::ScriptedMessages messages;
  AutoDocRegistry reg;
  State state;
};

TEST_F(SlactionTest, TheQueryIsLookedUpInTheCatalogueAndTheRowsOfTrautCounted) {
  StockSettings ss;
  Stock stock(session, messages, state, ss);
  LineWriter lines(session, messages, state, stock, nullptr, WriterSettings{});
  AutoDocContext ctx(session, messages, state, lines);
  SlactionInput in;
  in.fetrqry = "tsmret_1";
  in.relvodir = relvodir;
  auto n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  // A missing catalogue is a configuration problem: the user gets a message and the call still
  // succeeds, with -1 as its value. A row count is never negative, so the two cannot be confused.
  EXPECT_EQ(*n, -1);
  EXPECT_TRUE(messages.texts("ww").back().starts_with(kEroareConfigurare1));

  // The catalogue can now be read but has no query for this program, which gives the second
  // configuration text instead of the first.
  catalogue("ALTCEVA_");
  n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, -1);
  EXPECT_TRUE(messages.texts("ww").back().starts_with(kEroareConfigurare2));

  std::filesystem::remove(relvodir + "/qrys.dbf");
  catalogue("TSMRET_");
  n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 2);  // one of three rows marked deleted
  EXPECT_EQ(countraut(session), 2);
  // A table that is not open counts as empty.
  EXPECT_EQ(countraut(session, "nothere"), 0);

  // A kind that takes a file first runs dcompr, then the program's "dcompr".
  std::vector<std::string> seen;
  in.dcompr = true;
  in.lfrom = folder;
  n = slaction(
      session, messages, reg, ctx, in,
      [&seen](const std::string& target, const std::string& lfrom, const std::string& program,
              bool noscreen) {
        seen.push_back(target + "|" + lfrom + "|" + program + "|" + (noscreen ? "1" : "0"));
        // Refusing here stops the step, which then answers -1 without counting the rows.
        return false;
      });
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, -1);
  // The callback gets the program's name cut after its underscore, "tsmret_" from "tsmret_1", with
  // an empty target and noscreen off.
  EXPECT_EQ(seen, (std::vector<std::string>{"|" + folder + "|tsmret_|0"}));

  in.fetrqry = "necunoscut_";
  n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, -1);
  EXPECT_TRUE(messages.texts("ww").back().starts_with(kEroareConfigurare2));
}

TEST_F(SlactionTest, TheQueryFoundIsHandedToTheCallerWhoFillsTraut) {
  catalogue("TSMRET_");
  StockSettings ss;
  Stock stock(session, messages, state, ss);
  LineWriter lines(session, messages, state, stock, nullptr, WriterSettings{});
  AutoDocContext ctx(session, messages, state, lines);
  SlactionInput in;
  in.fetrqry = "tsmret_ab";
  in.relvodir = relvodir;
  std::vector<std::string> asked;
  // The query's row from the catalogue is handed over as it is, and the callback's answer says
  // whether traut was filled. The count is taken afterwards, so the 2 live rows and this one make
  // 3.
  in.run_query = [&](const TrautQuery& q) {
    asked.push_back(lib::trimmed(q.row.at("name").text()));
    return session.insert_into("traut", {{"cant", rt::Value::numeric(9)}}).is_ok();
  };
  auto n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 3) << "the row the query added is counted";
  EXPECT_EQ(asked, std::vector<std::string>{"TSMRET_"});

  in.run_query = [](const TrautQuery&) { return false; };
  n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, -1) << "a query that failed stops the step";

  // Without the query the caller is not asked.
  std::filesystem::remove(relvodir + "/qrys.dbf");
  catalogue("ALTCEVA_");
  asked.clear();
  in.run_query = [&](const TrautQuery&) {
    asked.push_back("asked");
    return true;
  };
  n = slaction(session, messages, reg, ctx, in, {});
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, -1);
  EXPECT_TRUE(asked.empty());
}

// The full name is preferred, then the program's shared query, whatever their order in the
// catalogue. "tsmret_a" must not take TSMRET_AB, which only begins alike, and "tsmret_p" must not
// fall back on another letter's query when there is no shared one.
TEST_F(SlactionTest, TheKindsLetterPicksItsOwnQueryBeforeTheProgramsShared) {
  StockSettings ss;
  Stock stock(session, messages, state, ss);
  LineWriter lines(session, messages, state, stock, nullptr, WriterSettings{});
  AutoDocContext ctx(session, messages, state, lines);
  struct Case {
    std::string kind;
    std::vector<std::string> catalogue;
    std::string asked;  // empty: configuration error (2)
  };
  const std::vector<Case> cases = {
      {"tsmret_ab", {"TSMRET_", "TSMRET_AB", "TSMRET_A"}, "TSMRET_AB"},
      {"tsmret_a", {"TSMRET_AB", "TSMRET_A", "TSMRET_"}, "TSMRET_A"},
      {"tsmret_p", {"TSMRET_AB", "TSMRET_"}, "TSMRET_"},
      {"tsmret_p", {"TSMRET_AB", "TSMRET_A"}, ""},
      {"tsmret_", {"TSMRET_A", "TSMRET_"}, "TSMRET_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + " in " + std::to_string(c.catalogue.size()));
    catalogue(c.catalogue);
    SlactionInput in;
    in.fetrqry = c.kind;
    in.relvodir = relvodir;
    // Empty at the start of each case, so it stays empty when no query was found and the callback
    // never ran.
    std::string asked;
    in.run_query = [&](const TrautQuery& q) {
      asked = lib::trimmed(q.row.at("name").text());
      return true;
    };
    auto n = slaction(session, messages, reg, ctx, in, {});
    ASSERT_TRUE(n);
    EXPECT_EQ(asked, c.asked);
    if (c.asked.empty()) {
      EXPECT_EQ(*n, -1);
      EXPECT_TRUE(messages.texts("ww").back().starts_with(kEroareConfigurare2));
    }
  }
}

TEST_F(SlactionTest, TheTransferProgramCumulatesIntoADocumentThatHasLines) {
  reg.add("tsts_", [] { return std::make_unique<FakeProgram>(); });
  catalogue("TSTS_");
  StockSettings ss;
  Stock stock(session, messages, state, ss);
  LineWriter lines(session, messages, state, stock, nullptr, WriterSettings{});
  for (bool has_lines : {false, true}) {
    // A new context for each pass, since the step sets cumuldoc on it; the messages are cleared
    // for the same reason.
    AutoDocContext ctx(session, messages, state, lines);
    SlactionInput in;
    in.fetrqry = "tsts_";
    in.relvodir = relvodir;
    in.document_has_lines = has_lines;
    messages.clear();
    auto n = slaction(session, messages, reg, ctx, in, {});
    ASSERT_TRUE(n);
    // Cumulating changes the flag and the message, not the number of rows found.
    EXPECT_EQ(*n, 2);
    EXPECT_EQ(ctx.cumuldoc, has_lines);
    bool said = false;
    for (const auto& s : messages.shown()) {
      said = said || (s.text == "Se vor cumula documente!" && s.seconds == 1.1);
    }
    EXPECT_EQ(said, has_lines);
  }
}

// Covers both ways in: the table already open in the session, and a file on disk that has to be
// opened again. Either way it ends open and empty.
TEST_F(SlactionTest, CtrautEmptiesTheWorkTable) {
  EXPECT_EQ(countraut(session), 2);
  ASSERT_TRUE(ctraut(session, folder));
  EXPECT_EQ(countraut(session), 0);
  session.close_all();
  ASSERT_TRUE(ctraut(session, folder));  // an existing file, not open
  EXPECT_EQ(countraut(session), 0);
  auto w = session.find("traut");
  ASSERT_TRUE(w);
  EXPECT_TRUE((*w)->table().field_index("cath"));
}

// The text "04.01.27 TOTAL: 123.40" has 22 characters, which leaves 21 spaces: 10 go before it and
// the odd one after it, 11. A longer amount takes its room from the spaces, so the width stays 43.
TEST(WtranaTest, TheTotalLineIsFortyThreeCharactersCentred) {
  EXPECT_EQ(wtrana_total("04.01.27", rt::Decimal(1234) / rt::Decimal(10)),
            "          04.01.27 TOTAL: 123.40           ");
  EXPECT_EQ(wtrana_total("04.01.27", rt::Decimal(1234) / rt::Decimal(10)).size(), 43u);
  EXPECT_EQ(wtrana_total("04.01.27", rt::Decimal(123456789)).size(), 43u);
  EXPECT_EQ(wtrana_cleartotal(), std::string(43, ' '));
}

}  // namespace
}  // namespace trans
