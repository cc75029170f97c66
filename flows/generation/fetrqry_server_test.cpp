// A generator on the generation base driven as the engine and the flow page drive it, over a
// firm on the test server: the source's lines read by its adapter with bound parameters, the
// work table edited, the lines written through the engine's line writer, the chain linked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "data/sql/routines/test_server_firm.h"
#include "flows/creaproc.h"
#include "flows/generation/fetrqry.h"
#include "flows/generation/test_generation_firm.h"
#include "flows/generation/test_variables.h"
#include "flows/server_chain.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"

namespace flows {
namespace {

// Records the thermometer's calls as text in the order they come, so one comparison checks both
// values and sequence: three rows with the base's caption give "adaugare.. 3", "1", "2", "3",
// "complete".
class Steps : public Thermometer {
 public:
  void start(std::string_view caption, int steps) override {
    seen.push_back(std::string(caption) + " " + std::to_string(steps));
  }
  void advance(int done) override { seen.push_back(std::to_string(done)); }
  void complete() override { seen.push_back("complete"); }
  std::vector<std::string> seen;
};

// Stands in for the modal window: it keeps the setup it was given and returns at once, so the
// "detalii" action runs through without a user.
class Windows : public DetailWindows {
 public:
  void show(FETRQRY&, const DetailWindowSetup& setup) override { shown.push_back(setup); }
  std::vector<DetailWindowSetup> shown;
};

// The line of article `refused` is refused before its stock moves.
class Refuse : public trans::Hooks {
 public:
  rt::Result<bool> before_stock(trans::State& s) override { return s.line.artnr != refused; }
  // No article in srcl has the number -1, so nothing is refused until a test sets this.
  int refused = -1;
};

// The fake generator: the source's lines from srcl, one line per row; URM1 throws on the
// article `throw_at`.
class Fake : public FETRQRY {
 public:
  Fake(GenerationServices s, sql::SQS& sqs) : FETRQRY(std::move(s), "fake"), sqs_(sqs) {}
  int throw_at = -1;
  bool bad_query = false;
  std::function<void()> on_row;

 protected:
  // bad_query picks the table while the text is being built, so a test must set it before the
  // adapter is made. The empty ten-character cantit gives the adapter's write_rows a field to
  // fill.
  std::unique_ptr<GenerationAdapter> make_adapter() override {
    return std::make_unique<GenerationAdapter>(
        sql::AdapterServices{services().session, sqs_, services().messages}, "traut",
        std::string("select rn, artnr, cant, prun, onrdo, cast('' as char(10)) as cantit from ") +
            (bad_query ? "nosuchtable" : "srcl") +
            " where fetr = ?ft01 and fldo = ?fd01 and nrdo = ?nd01 order by rn");
  }
  Urm1Result URM1(trans::AutoDocContext& ctx) override {
    rt::WorkArea* w = work_table();
    trans::Line& l = ctx.state().line;
    // The line belongs to the engine's state and outlives the row; the reset keeps values of the
    // previous row from reaching this one.
    l = trans::Line{};
    l.artnr = w->value("artnr")->number();
    // Thrown before save_line, so the row that fails leaves no line of its own behind.
    if (l.artnr == rt::Decimal(throw_at)) throw std::runtime_error("URM1 failed");
    // Runs before the line is saved, which lets a test look at the network mark in the middle of
    // the writing.
    if (on_row) on_row();
    l.cant = w->value("cant")->number();
    l.prun = w->value("prun")->number();
    // srcl has no columns for these two, so each line gets the same fixed values.
    l.lp = 1;
    l.tva = 19;
    return save_line(ctx);
  }

 private:
  sql::SQS& sqs_;
};

class MariaDbGeneration : public test::GenerationFirm {
 protected:
  // The base is built before refuse_, so only the address is handed over here; the hook itself
  // must not be used until construction is done.
  MariaDbGeneration() : GenerationFirm("re", "AA", &refuse_) {}
  void SetUp() override {
    GenerationFirm::SetUp();
    // A fatal assertion in the base's SetUp only returns from that function; without this check
    // the statements below would run on a firm that is not ready.
    if (HasFatalFailure()) return;
    firm_.exec(
        "create table srcl (fetr char(2), fldo char(2), nrdo int, rn int, artnr int, cant "
        "decimal(10,3), prun decimal(12,4), onrdo int null)");
    // Source rx-FE-15 has three rows; rx-FE-16 shares its kind and form, so only the number keeps
    // it out. In re-AB-7 the second row has onrdo 5, the sign of a row already taken by an order.
    firm_.exec(
        "insert into srcl values ('rx','FE',15,1,10,4,2.5,null), ('rx','FE',15,2,20,2,1,null), "
        "('rx','FE',15,3,30,1.5,3,null), ('rx','FE',16,1,40,9,1,null), "
        "('re','AB',7,1,10,1,1,null), ('re','AB',7,2,20,1,1,5)");
    // The source heads no chain of its own: it follows the supplier offer fc/OF 3.
    firm_.header("fc", "OF", 3, "2026-11-20");
    firm_.header("rx", "FE", 15, "2026-11-30");
    firm_.exec("update fisdoc set ft = 'fc', fd = 'OF', nd = 3 where nrdo in (3, 15)");
    ASSERT_TRUE(station_.numbering.inrmx() && station_.numbering.inrdo());
  }
  // Hides the base's method of the same name and extends its result with recorders. The refresh
  // callback holds this fixture, so a generator must not outlive the test.
  GenerationServices services() {
    GenerationServices s = GenerationFirm::services();
    s.windows = &windows_;
    s.thermometer = &steps_;
    s.refresh_flow_page = [this] { ++refreshed_; };
    return s;
  }
  // Reads the mark anew from the data folder at each call, so it shows what is stored there. The
  // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
  // value.
  std::string mark() {
    EXPECT_TRUE(status_.read(dpath_));
    return status_.last().stare;
  }
  // The server turns the quantity into text, so the comparison covers its three decimals too: 4
  // comes back as "4.000".
  std::vector<std::vector<std::string>> lines() {
    return firm_.rows("select artnr, cast(cant as char) from tran order by no");
  }

  Refuse refuse_;
  Windows windows_;
  Steps steps_;
  int refreshed_ = 0;
};

TEST_F(MariaDbGeneration, TheLiveRowsOfTheChosenSourceBecomeTheLinesAndTheChainIsLinked) {
  ASSERT_TRUE(*flow_.fill1(Link{"rx", "FE", 15}.key()));  // the flow page shows its chain
  Fake g(services(), station_.sqs);
  ASSERT_TRUE(g.SEL("rx", "FE", 15));
  rt::WorkArea* w = g.work_table();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->reccount(), 3u) << "only the source's lines";
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "ses" / "traut.dbf"))
      << "a private work table is a table of the session folder";
  EXPECT_EQ(w->value("cantit")->text(), "     4.000");

  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  ASSERT_TRUE(g.action("detalii", ctx).ok);
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0].caption, "DETALII | rx-FE-15");
  EXPECT_EQ(windows_.shown[0].cfq, "fake");

  // Row 2 is article 20. It is only marked deleted, and URM has to pass over it, leaving articles
  // 10 and 30.
  ASSERT_TRUE(w->go(2));
  ASSERT_TRUE(w->delete_records());
  std::vector<std::string> marks;
  g.on_row = [&] { marks.push_back(mark()); };
  const trans::AutoResult r = run(g);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{{"10", "4.000"}, {"30", "1.500"}}))
      << "the deleted row is not written";
  EXPECT_EQ(marks, (std::vector<std::string>{"ADAUGARE DOCUMENT NOU", "ADAUGARE DOCUMENT NOU"}))
      << "the mark is held while the lines are written";
  EXPECT_EQ(mark(), "");
  EXPECT_TRUE(g.ok);
  EXPECT_EQ(station_.state.doc.vtftva, *rt::Decimal::parse("14.5")) << "4 x 2.5 + 1.5 x 3";
  EXPECT_EQ(firm_.one("select concat(ft, fd, nd) from fisdoc where fetr = 're'"), "fcOF3")
      << "a source above level 1 stays in the chain of the document that heads it";
  EXPECT_EQ(station_.state.doc.ft, "fc");
  EXPECT_EQ(flow_.nr[3], 15);
  EXPECT_EQ(refreshed_, 1);
}

// No row of srcl has number 99, so the query succeeds with zero rows and SEL still answers true,
// unlike the failed query in the next test.
TEST_F(MariaDbGeneration, AnEmptyWorkTableWritesNoLineYetReleasesTheMarkAndTotals) {
  Fake g(services(), station_.sqs);
  ASSERT_TRUE(g.SEL("rx", "FE", 99));
  EXPECT_EQ(g.work_table()->reccount(), 0u);
  // A leftover total: it can only become 0 if the run recalculates the totals even when no line
  // was written.
  station_.state.doc.vtftva = 77;
  const trans::AutoResult r = run(g);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(mark(), "");
  EXPECT_TRUE(g.ok);
  EXPECT_EQ(station_.state.doc.vtftva, rt::Decimal(0));
}

// With no work table URM has no row to refuse, so the run counts as a success although SEL
// answered false; the failure is reported by SEL alone.
TEST_F(MariaDbGeneration, AFailedQueryIsShownAndTheWritingStillFreesTheMark) {
  Fake g(services(), station_.sqs);
  g.bad_query = true;
  EXPECT_FALSE(g.SEL("rx", "FE", 15));
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u) << "the server's error is shown";
  EXPECT_EQ(g.work_table(), nullptr);
  const trans::AutoResult r = run(g);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(mark(), "");
}

TEST_F(MariaDbGeneration, APublicGeneratorWritesFromTheLiveCursorWithItsEdits) {
  Fake g(services(), station_.sqs);
  g.dtform_type = "public";
  ASSERT_TRUE(g.SEL("rx", "FE", 15));
  ASSERT_NE(g.ca(), nullptr);
  rt::WorkArea* w = g.work_table();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->is_cursor());
  EXPECT_EQ(w->buffering(), rt::Buffering::OptimisticTable);
  EXPECT_FALSE(w->has_changes()) << "cantit is no change of the user's";
  EXPECT_EQ(w->value("cantit")->text(), "     4.000");
  ASSERT_TRUE(w->go(1));
  // The edit stays in the cursor's buffer. URM must read 6 from there, while srcl keeps 4.000
  // because the adapter sends no updates.
  ASSERT_TRUE(w->replace({{"cant", rt::Value::numeric(6)}}));
  ASSERT_TRUE(run(g).ok);
  EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{
                         {"10", "6.000"}, {"20", "2.000"}, {"30", "1.500"}}));
  EXPECT_EQ(firm_.one("select cast(cant as char) from srcl where nrdo = 15 and rn = 1"), "4.000")
      << "nothing goes back to the server";
  EXPECT_EQ(steps_.seen, (std::vector<std::string>{"adaugare.. 3", "1", "2", "3", "complete"}));

  g.use_thrm = false;
  messages_.clear();
  // Source 16 has a single row, hence the count 1 of 1 expected on the status line below, each
  // number padded to eight places.
  ASSERT_TRUE(g.SEL("rx", "FE", 16));
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  ASSERT_TRUE(g.URM(ctx).ok());
  const auto ww = messages_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "       1/       1"), ww.end())
      << "the status line counts";
}

TEST_F(MariaDbGeneration, ActionsOutsideTheProtocolDoNothing) {
  Fake g(services(), station_.sqs);
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  // Drops what the setup may have shown, so the empty check at the end speaks only of these
  // actions.
  messages_.clear();
  for (const char* a : {"sel", "dcompr", "ini"}) {
    EXPECT_TRUE(g.action(a, ctx).ok) << a;
  }
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_TRUE(windows_.shown.empty());
  EXPECT_TRUE(steps_.seen.empty());
}

TEST_F(MariaDbGeneration, AReceiptSourceDropsTheRowsAlreadyTakenByAnOrder) {
  Fake g(services(), station_.sqs);
  ASSERT_TRUE(g.SEL("re", "AB", 7));
  rt::WorkArea* w = g.work_table();
  int live = 0;
  // Walks by record number and asks each row for its deleted mark, since reccount alone would not
  // tell a dropped row from a live one.
  for (int32_t r = 1; r <= static_cast<int32_t>(w->reccount()); ++r) {
    ASSERT_TRUE(w->go(r));
    if (!w->deleted()) ++live;
  }
  EXPECT_EQ(live, 1);
}

TEST_F(MariaDbGeneration, ARefusedLineIsCountedAndTheAnswerIsNoSuccess) {
  Fake g(services(), station_.sqs);
  ASSERT_TRUE(g.SEL("rx", "FE", 15));
  // Article 20 is the middle row: 10 and 30 must still be written around it, giving two written
  // and one refused.
  refuse_.refused = 20;
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  const UrmResult r = g.URM(ctx);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(r.refused, 1);
  EXPECT_FALSE(r.ok());

  // Now the last row is refused, after others have passed; the action must still answer no
  // success.
  refuse_.refused = 30;
  EXPECT_FALSE(g.action("urm", ctx).ok);
}

TEST_F(MariaDbGeneration, TheMarkIsFreeAgainAfterAnExceptionInUrm1) {
  Fake g(services(), station_.sqs);
  ASSERT_TRUE(g.SEL("rx", "FE", 15));
  g.throw_at = 10;  // before any line: the line writer takes no mark of its own
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  // The actions are called directly here, without the runner, so the test sets the mark itself.
  // addfsd1 has to come before urm, because that is how the generator learns that the mark is its
  // own to release.
  ASSERT_TRUE(status_.write(dpath_, "ADAUGARE DOCUMENT NOU"));  // the engine's ADDFSD
  const trans::AutoResult first = g.action("addfsd1", ctx);
  ASSERT_TRUE(first.ok);
  EXPECT_TRUE(first.keeplock) << "the mark stays for URM2";
  EXPECT_EQ(mark(), "ADAUGARE DOCUMENT NOU");
  EXPECT_THROW(g.action("urm", ctx), std::runtime_error);
  EXPECT_EQ(mark(), "");
}

// Level 9 stands for a chain already past the target and 0 for one still below it. 'true' ignores
// the level, 'doccurent' accepts at 9 while lines are being added and otherwise falls back to the
// level, and "level" is judged by it alone.
TEST_F(MariaDbGeneration, Addfsd1DecidesByItsSettingAndTheChainsLevel) {
  struct Case {
    const char* addfsd1ok;
    bool doccurent;
    int xlevel;
    bool ok;
  } cases[] = {
      {"true", false, 9, true},  // a used source is accepted
      {"doccurent", true, 9, true}, {"doccurent", false, 9, false},
      {"level", false, 9, false},   {"level", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.addfsd1ok) + " " + std::to_string(c.xlevel));
    messages_.clear();
    GenerationServices s = services();
    s.doccurent = [&c] { return c.doccurent; };
    Fake g(std::move(s), station_.sqs);
    g.addfsd1ok = c.addfsd1ok;
    // flow_ is shared by all the cases, so the level is set again for each one.
    flow_.xlevel = c.xlevel;
    trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
    EXPECT_EQ(g.action("addfsd1", ctx).ok, c.ok);
    EXPECT_EQ(g.ok, c.ok);
    EXPECT_EQ(messages_.texts("ww").size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_EQ(messages_.texts("ww")[0],
                "Documentul sursa a fost deja folosit. Apasati o tasta...");
    }
  }
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

TEST_F(MariaDbGeneration, TheModuleEntryReachesTheGeneratorThatPgtrdHolds) {
  PgtrdSettings settings;
  int made = 0;
  // The factory is registered with the trailing underscore, while the entry below looks the object
  // up without it. The kind, form and number set here are what the caption "DETALII | fc-CD-4" is
  // made from, as no SEL runs.
  settings.generators.add("fc2rx_", [&]() -> std::unique_ptr<DocumentGenerator> {
    ++made;
    auto g = std::make_unique<Fake>(services(), station_.sqs);
    g->ft01 = "fc";
    g->fd01 = "CD";
    g->nd01 = 4;
    return g;
  });
  trans::State state;
  PGTRD pgtrd(session_, state, std::move(settings));
  GeneratorEntry entry(pgtrd, "fc2rx");
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  EXPECT_TRUE(entry.action("detalii", ctx).ok) << "nothing made yet: nothing done";
  EXPECT_TRUE(windows_.shown.empty());
  pgtrd.FETRQRY_ASSIGN("fc2rx_");
  pgtrd.FETRQRY_ASSIGN("fc2rx_");
  EXPECT_EQ(made, 1) << "made once, then reused";
  ASSERT_TRUE(entry.action("detalii", ctx).ok);
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0].caption, "DETALII | fc-CD-4");
}

}  // namespace
}  // namespace flows
