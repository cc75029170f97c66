#include "flows/autoissue/dout.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "flows/autoissue/of2.h"
#include "flows/traut_programs/test_traut_firm.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

using test::dec;

// What the docked window was asked and told.
struct WindowLog {
  int shows = 0, totals = 0;
  bool nogridsetfocus = false;
  bool detok = true;
  std::optional<bool> date_added;
};

class Window : public DoutWindow {
 public:
  explicit Window(WindowLog& log) : log_(log) {}
  void set_nogridsetfocus(bool on) override { log_.nogridsetfocus = on; }
  bool cshow(Dout& d) override {
    ++log_.shows;
    // Every typed line splits the whole table again here; the real window re-splits the line.
    return d.mk_cout(true);
  }
  void c_tot() override { ++log_.totals; }
  bool detok() override { return log_.detok; }
  void set_date_added(bool on) override { log_.date_added = on; }

 private:
  WindowLog& log_;
};

// A program the engine would run when dout did not take the actions.
class NotDout : public trans::AutoDocProgram {
 public:
  trans::AutoResult action(std::string_view, trans::AutoDocContext&) override {
    ++calls;
    return {false, "nu dout", false};
  }
  int calls = 0;
};

class DoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(f.make());
    trans::test::kind_row(s(), "va", "BO", " ", 1, 999);
    ASSERT_TRUE(s().close("traut"));
  }
  rt::Session& s() { return f.s(); }

  DoutServices services() {
    DoutServices sv{s(), f.firm.messages};
    sv.status = &f.firm.status;
    sv.dpath = sv.folder = f.firm.dpath;
    sv.stock = &stock;
    sv.layout = trans::test::lot_layout();
    sv.surubdb = surubdb;
    sv.make_window = [this] { return std::make_unique<Window>(window); };
    sv.prices_with_vat = [this] { return with_vat; };
    sv.position_tran = [this] { ++positioned; };
    sv.frame = &frame;
    return sv;
  }

  // A typed line in traut: its article, quantity, price without VAT and discounts.
  void request(int artnr, const char* cant, const char* pftva, const char* redu1 = "0") {
    ASSERT_TRUE(
        s().insert_into("traut", {{"artnr", rt::Value::numeric(artnr)},
                                  {"cant", rt::Value::numeric(dec(cant))},
                                  {"cantit", rt::Value::character(trans::cantit_text(dec(cant)))},
                                  {"pftva", rt::Value::numeric(dec(pftva))},
                                  {"tva", rt::Value::numeric(19)},
                                  {"redu1", rt::Value::numeric(dec(redu1))}}));
  }

  // Candidate lots set by hand: (artnr, cant, hostrn, prvp).
  struct Lot {
    int artnr;
    const char* cant;
    int hostrn;
    const char* prvp = "0";
  };
  void cout(const std::vector<Lot>& lots) {
    if (s().used("cout")) {
      ASSERT_TRUE(s().close("cout"));
    }
    std::filesystem::remove(f.firm.dpath + "cout.cdx");
    auto made = s().create_table(f.firm.dpath + "cout.dbf",
                                 {{"artnr", 'N', 8, 0},
                                  {"tl", 'C', 2, 0},
                                  {"lp", 'N', 5, 0},
                                  {"prun", 'N', 18, 8},
                                  {"prvp", 'N', 14, 4},
                                  {"lot", 'C', 8, 0},
                                  {"cant", 'N', 10, 3},
                                  {"tva", 'N', 2, 0},
                                  {"hostrn", 'N', 6, 0}},
                                 "cout");
    ASSERT_TRUE(made) << made.error().message;
    for (const Lot& l : lots) {
      ASSERT_TRUE(s().insert_into("cout", {{"artnr", rt::Value::numeric(l.artnr)},
                                           {"tl", rt::Value::character("  ")},
                                           {"lp", rt::Value::numeric(1)},
                                           {"prun", rt::Value::numeric(2)},
                                           {"prvp", rt::Value::numeric(dec(l.prvp))},
                                           {"cant", rt::Value::numeric(dec(l.cant))},
                                           {"tva", rt::Value::numeric(19)},
                                           {"hostrn", rt::Value::numeric(l.hostrn)}}));
    }
  }

  // The live lines of a sale: "artnr cant prva".
  std::vector<std::string> sale_lines(int nrdo) {
    std::vector<std::string> out;
    for (auto& r : f.lines("va"))
      if (r["nrdo"].number() == rt::Decimal(nrdo))
        out.push_back(fmt::format("{} {} {}", r["artnr"].number().to_string(),
                                  r["cant"].number().to_string(3),
                                  r["prva"].number().to_string(4)));
    return out;
  }
  int nrdo() const { return static_cast<int>(f.firm.state.doc.nrdo.round(0).to_int64()); }
  std::string status_now() {
    EXPECT_TRUE(f.firm.status.read(f.firm.dpath));
    return lib::trimmed(f.firm.status.last().stare);
  }

  test::TrautFirm f;
  LocalChain chain{f.firm.session};
  lib::ScriptedMessages frame_messages;
  FlowFrame frame{chain, FlowFrameSettings{}, frame_messages};
  LocalStock stock{f.firm.session};
  WindowLog window;
  bool surubdb = false, with_vat = false;
  int positioned = 0;
};

TEST_F(DoutTest, IniMakesTheWorkTableFromTheStructureTextOfTheLinesPage) {
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  rt::WorkArea* t = s().area("traut");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> fields;
  for (size_t i = 0; i < t->table().field_count(); ++i) {
    const auto& fs = t->table().field(i);
    fields.push_back(
        fmt::format("{} {}({}.{})", rt::ascii_lower(fs.name), fs.type, fs.width, +fs.decimals));
  }
  EXPECT_EQ(fields,
            (std::vector<std::string>{
                "det L(1.0)", "denumire C(100.0)", "pvofer N(13.4)", "pftva N(13.4)",
                "cant N(10.3)", "artnr N(8.0)", "tva N(2.0)", "redu N(5.1)", "no N(4.0)",
                "cantit C(10.0)", "tcant_ N(10.3)", "semmi C(1.0)", "t_c N(3.0)", "t_c1 N(3.0)",
                "adaosmin N(6.1)", "adaosmed N(6.1)", "redu1 N(5.1)", "prvr N(13.4)"}));
  EXPECT_EQ(t->order(), "ARTNR");
  EXPECT_EQ(t->tags(), std::vector<std::string>{"ARTNR"});
  // A second "ini" starts the table empty again.
  request(10, "1", "5");
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  EXPECT_EQ(s().area("traut")->reccount(), 0u);
}

TEST_F(DoutTest, AStructureTextThatIsNoStructureIsRefusedAndTheTableStays) {
  Dout d(services());
  ASSERT_TRUE(d.run("ini", "artnr N(8), cant N(10.3)").ok);
  request(10, "2", "5");
  for (const char* bad : {"artnr", "artnr X(3)", "cant N(10.3", "cant N(3.5)", "den C(300)",
                          "den C(10.2)", "artnr N(8), artnr N(8)", "artnr N(8),", "a-b N(2)"}) {
    SCOPED_TRACE(bad);
    const trans::AutoResult r = d.run("ini", bad);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.starts_with("Structura tabelei de lucru este gresita")) << r.message;
    ASSERT_NE(s().area("traut"), nullptr);
    EXPECT_EQ(s().area("traut")->reccount(), 1u);
  }
}

// One request written through both paths: the same lots and quantities; the price differs by
// redu1, the cut decimals and the document discount, which only the procedure path applies.
TEST_F(DoutTest, BothPathsWriteTheSameLotsAndDifferOnlyInThePrice) {
  f.receipt({10, 20}, "10");
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "100", "10");
  request(20, "2", "33.3333", "0");
  with_vat = true;
  ASSERT_TRUE(d.mk_cout(true));
  EXPECT_TRUE(d.mkcout);
  f.start("va", "BO", 7);
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  const DoutPosted posted = d.urm(ctx);
  EXPECT_EQ(posted.written, 2);
  EXPECT_EQ(posted.refused, 0);
  const int by_dout = nrdo();
  EXPECT_TRUE(s().used("cout"));  // until the manual lot mode ends

  Of2Services os{s(), f.firm.messages};
  os.settings.cout_redu1 = true;
  os.settings.zp_sm = true;
  os.settings.zpftva = 2;
  os.status = &f.firm.status;
  os.dpath = os.folder = f.firm.dpath;
  os.prices_with_vat = [] { return true; };
  os.discount = [] { return dec("10"); };
  Of2 p(os);
  f.start("va", "BO", 7);
  trans::AutoDocContext ctx2(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  EXPECT_EQ(p.URM(ctx2).written, 2);
  // 100 x 1.19 = 119; 100 less 10% = 90, x 1.19 x 0.9 = 96.39; 33.3333 x 1.19 = 39.67 and,
  // cut to 2 decimals first, 33.33 x 1.19 x 0.9 = 35.70.
  EXPECT_EQ(sale_lines(by_dout),
            (std::vector<std::string>{"10 3.000 119.0000", "20 2.000 39.6700"}));
  EXPECT_EQ(sale_lines(nrdo()), (std::vector<std::string>{"10 3.000 96.3900", "20 2.000 35.7000"}));
  EXPECT_EQ(f.firm.stock(10), dec("4"));
  EXPECT_EQ(f.firm.stock(20), dec("6"));
}

TEST_F(DoutTest, ThePriceWrittenOnEachPath) {
  struct Case {
    IssuePath path;
    bool with_vat, bo;
    const char* discount;
    const char* price;
  } cases[] = {
      {IssuePath::object, false, false, "10", "12.34567"},
      {IssuePath::object, false, true, "10", "12.34567"},
      {IssuePath::object, true, false, "10", "14.6913"},
      {IssuePath::object, true, true, "10", "14.69"},
      {IssuePath::procedure, false, false, "10", "12.3457"},
      {IssuePath::procedure, false, true, "10", "11.1111"},
      {IssuePath::procedure, true, true, "10", "13.22"},
      {IssuePath::procedure, true, false, "10", "14.6913"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} vat {} bo {}", c.path == IssuePath::object ? "dout" : "of2_",
                             c.with_vat, c.bo));
    const IssuePrice p{c.path, c.with_vat, c.bo, dec(c.discount)};
    EXPECT_EQ(issue_price(p, dec("12.34567"), dec("19")), dec(c.price));
  }
}

// In the sale-price variant "ia" the lot's sale price is part of its stock key: the line
// written carries it, with the rest of the lot's key.
TEST_F(DoutTest, TheLineOfALotCarriesItsWholeStockKey) {
  IssueLot lot;
  lot.artnr = dec("10");
  lot.tl = "s ";
  lot.lp = dec("3");
  lot.prun = dec("2.5");
  lot.prvp = dec("7.5");
  lot.lot = "L1";
  lot.cant = dec("4");
  lot.tva = dec("9");
  trans::Line l;
  l.no = dec("8");
  issue_line(l, lot, IssuePrice{IssuePath::object, false, false, {}}, dec("6"), dec("1.5"));
  EXPECT_EQ(fmt::format("{} [{}] {} {} {} {} {} {} {} {} {}", l.artnr.to_string(), l.tl,
                        l.lp.to_string(), l.prun.to_string(2), l.prvp.to_string(2), l.lot,
                        l.cant.to_string(3), l.tva.to_string(), l.pftva.to_string(2),
                        l.prva.to_string(2), l.redu.to_string(1)),
            "10 [s ] 3 2.50 7.50 L1 4.000 9 6.00 6.00 1.5");
  EXPECT_TRUE(l.no.is_zero());  // numbered by the writer
}

// The engine's recording under MANCOUT: dout checks, the header goes in, dout writes the lots.
TEST_F(DoutTest, TheEngineRecordsTheTypedSaleThroughDout) {
  f.receipt({10, 20}, "10");
  Dout d(services());
  ASSERT_TRUE(trans::cout_add(s(), d, true, kDoutTrautStructure).ok);
  EXPECT_EQ(window.shows, 1);
  EXPECT_TRUE(window.nogridsetfocus);
  f.start("va", "FA", 7);
  for (auto [a, q] : {std::pair{10, "4"}, {20, "1"}, {10, "2"}}) {
    f.firm.state.line = trans::Line{};
    f.firm.state.line.artnr = a;
    f.firm.state.line.cant = dec(q);
    f.firm.state.line.pftva = dec("5");
    f.firm.state.line.tva = 19;
    ASSERT_TRUE(trans::traut_add(s(), f.firm.state, d));
  }
  EXPECT_EQ(window.shows, 4);  // each typed line splits again in a new window
  EXPECT_EQ(trans::countraut(s()), 2);
  NotDout program;
  f.firm.state.setfex("va");
  f.firm.state.line = trans::Line{};
  trans::AutoDocRunner runner(s(), f.firm.messages, f.firm.state, f.firm.engine->lines(),
                              f.firm.engine->headers(), f.firm.engine->numbering(),
                              &f.firm.engine->totals(), &f.firm.status,
                              trans::AutoDocSettings{.dpath = f.firm.dpath});
  runner.set_dout(&d, trans::LinesPage{true, 1});
  const trans::AutoResult r = runner.uaction(program);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(program.calls, 0);
  EXPECT_EQ(window.totals, 1);
  EXPECT_EQ(sale_lines(nrdo()), (std::vector<std::string>{"10 6.000 5.0000", "20 1.000 5.0000"}));
  EXPECT_EQ(f.firm.stock(10), dec("4"));
  EXPECT_EQ(window.date_added, true);
  EXPECT_EQ(positioned, 1);
  EXPECT_EQ(status_now(), "");
}

// The key object's use test, with no exception for the current-document mode of the grid.
TEST_F(DoutTest, AUsedSourceIsRefusedBeforeTheChecks) {
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  ASSERT_TRUE(d.run("detalii").ok);
  f.start("va", "FA", 7);
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  EXPECT_TRUE(d.action("addfsd1", ctx).ok);
  EXPECT_EQ(window.totals, 1);
  frame.key(1).xlevel = 9;  // the chain in hand is past an invoice
  EXPECT_FALSE(d.action("addfsd1", ctx).ok);
  EXPECT_TRUE(f.shown(Dflow::kUsedSource));
  EXPECT_EQ(window.totals, 1);
}

TEST_F(DoutTest, FailedChecksRecordNothing) {
  f.receipt({10}, "10");
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "5");
  ASSERT_TRUE(d.run("detalii").ok);
  window.detok = false;
  f.start("va", "FA", 7);
  f.firm.state.setfex("va");
  NotDout program;
  trans::AutoDocRunner runner(s(), f.firm.messages, f.firm.state, f.firm.engine->lines(),
                              f.firm.engine->headers(), f.firm.engine->numbering(),
                              &f.firm.engine->totals(), &f.firm.status,
                              trans::AutoDocSettings{.dpath = f.firm.dpath});
  runner.set_dout(&d, trans::LinesPage{true, 3});
  EXPECT_FALSE(runner.uaction(program).ok);
  EXPECT_TRUE(f.shown(kExistaErori));
  EXPECT_TRUE(f.lines("va").empty());
  EXPECT_EQ(f.firm.stock(10), dec("10"));
}

// Which lots urm writes, and whether the window may then delete the requested lines.
TEST_F(DoutTest, UrmWritesTheLotsOfLiveLinesAndSetsDateAddedOnlyWhenAllWent) {
  struct Case {
    const char* name;
    std::vector<Lot> lots;
    bool delete_second;
    int written, refused;
    std::vector<std::string> lines;
    bool date_added;
  } cases[] = {
      {"all written",
       {{10, "2", 1}, {10, "0", 1}, {10, "1", -1}, {20, "1", 2}},
       false,
       2,
       0,
       {"10 2.000 5.0000", "20 1.000 5.0000"},
       true},
      {"a deleted request is not written",
       {{10, "2", 1}, {20, "1", 2}},
       true,
       1,
       0,
       {"10 2.000 5.0000"},
       true},
      {"the sale-price variant carries the lot's prvp",
       {{10, "1", 1, "7.5"}},
       false,
       1,
       0,
       {"10 1.000 5.0000"},
       true},
      // article 99 is not in the nomenclature: its stock step refuses it
      {"a refused stock step",
       {{10, "1", 1}, {99, "1", 2}},
       false,
       1,
       1,
       {"10 1.000 5.0000"},
       false},
  };
  f.receipt({10, 20}, "10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = {};
    Dout d(services());
    ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
    ASSERT_TRUE(d.run("detalii").ok);
    request(10, "3", "5");
    request(c.lots.back().artnr == 99 ? 99 : 20, "1", "5");
    if (c.delete_second) f.delete_row(2);
    cout(c.lots);
    f.start("va", "FA", 7);
    ASSERT_TRUE(f.firm.status.write(f.firm.dpath, trans::kAdaugareDocumentNou));
    trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
    const DoutPosted p = d.urm(ctx);
    EXPECT_EQ(p.written, c.written);
    EXPECT_EQ(p.refused, c.refused);
    EXPECT_EQ(sale_lines(nrdo()), c.lines);
    EXPECT_EQ(window.date_added, c.date_added);
    EXPECT_EQ(status_now(), "");
    // The requested lines stay until the window closes.
    EXPECT_EQ(trans::countraut(s()), c.delete_second ? 1 : 2);
  }
}

TEST_F(DoutTest, AnEmptyWorkTableWritesNothing) {
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  cout({{10, "1", 1}});
  f.start("va", "FA", 7);
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  EXPECT_EQ(d.urm(ctx).written, 0);
  EXPECT_TRUE(f.shown(trans::kNuExistaDate));
  EXPECT_TRUE(f.lines("va").empty());
}

TEST_F(DoutTest, ALineWhoseLotsHaveNoQuantityShowsNoLotUsed) {
  f.receipt({10, 20}, "10");
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "5");
  request(20, "1", "5");
  ASSERT_TRUE(d.mk_cout(true));
  EXPECT_EQ(f.row(1)["t_c1"].number(), rt::Decimal(1));
  rt::WorkArea& c = *s().area("cout");
  for (int32_t r = 1; r <= static_cast<int32_t>(c.reccount()); ++r) {
    ASSERT_TRUE(c.go(r));
    if (c.value("artnr")->number() == rt::Decimal(10)) {
      ASSERT_TRUE(c.replace({{"cant", rt::Value::numeric(0)}}));
    }
  }
  ASSERT_TRUE(d.upd_tc1());
  EXPECT_EQ(f.row(1)["t_c1"].number(), rt::Decimal(0));
  EXPECT_EQ(f.row(2)["t_c1"].number(), rt::Decimal(1));
}

// A refresh while hrn holds a line reads only that line's lots again; the others keep theirs.
TEST_F(DoutTest, ARefreshOfOneLineLeavesTheOtherLinesLots) {
  f.receipt({10, 20}, "10");
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "5");
  request(20, "1", "5");
  ASSERT_TRUE(d.mk_cout(true));
  // Another sale takes 4 of each article.
  f.start("va", "FA", 7);
  f.firm.line(10, "4");
  f.firm.line(20, "4");
  d.hrn = 2;
  ASSERT_TRUE(d.rfrcout());
  d.hrn = 0;
  std::map<int, std::string> stock_seen;
  for (auto& r : f.firm.live("cout"))
    stock_seen[static_cast<int>(r["artnr"].number().to_int64())] =
        fmt::format("{} {}", r["hostrn"].number().to_string(), r["stoc"].number().to_string(3));
  EXPECT_EQ(stock_seen, (std::map<int, std::string>{{10, "1 10.000"}, {20, "2 6.000"}}));
}

TEST_F(DoutTest, SafepackDetachesTheLotsWhoseStockIsGone) {
  f.receipt({10, 20}, "10");
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "5");
  request(20, "1", "5");
  ASSERT_TRUE(d.mk_cout(true));
  // Another sale takes all of article 20.
  f.start("va", "FA", 7);
  f.firm.line(20, "10");
  auto n = d.safepack("cout");
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 1);
  for (auto& r : f.firm.live("cout"))
    EXPECT_EQ(r["hostrn"].number(), rt::Decimal(r["artnr"].number() == rt::Decimal(20) ? -1 : 1));
}

TEST_F(DoutTest, ValidPlacesFollowSurubdbOnThisPath) {
  struct Case {
    bool surubdb;
    const char* place;
    bool dout_valid;
  } cases[] = {
      {false, "DEPOZIT", true},
      {false, "B2101", true},
      {true, "DEPOZIT", false},
      {true, "B2101", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.surubdb, c.place));
    surubdb = c.surubdb;
    Dout d(services());
    EXPECT_EQ(d.lpvalid(c.place), c.dout_valid);
    EXPECT_EQ(d.rules().lppalet, c.surubdb);
  }
  // With lppalet on the procedure path checks the rack address.
  EXPECT_FALSE(LPVALID("DEPOZIT", true));
}

// Waits for `path` to appear (a signal between the processes of a test).
bool wait_for(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Another station holds the automatic-issue mark: the manual lot mode cannot start.
TEST_F(DoutTest, ARefusedMarkMakesTheManualLotModeAnswerFalse) {
  f.receipt({10}, "10");
  const std::string held = f.firm.dpath + "held", go = f.firm.dpath + "go";
  const pid_t other = fork();
  if (other == 0) {
    rt::Session s2;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s2, m, {"STATIAB#ion", 2});
    bool ok = st.write(f.firm.dpath, kIesireAutomata);
    (void)std::filesystem::create_directory(held);
    ok = ok && wait_for(go) && st.write(f.firm.dpath, "");
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(wait_for(held));
  Dout d(services());
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  request(10, "3", "5");
  f.firm.messages.press(lib::kKeyEnd);
  f.firm.messages.answer(lib::kNuda_Nu);
  const trans::AutoResult r = d.run("detalii");
  (void)std::filesystem::create_directory(go);
  int code = 0;
  ASSERT_EQ(waitpid(other, &code, 0), other);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(d.mkcout);
  EXPECT_TRUE(f.shown(kNuSePotBloca));
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

// What an earlier entry left in traut, and whether the lines page may go on with it.
TEST_F(DoutTest, TheLinesAnEarlierEntryLeftAreOfferedOnlyWithThisPathsColumns) {
  struct Case {
    const char* name;
    const char* structure;  // the columns the earlier entry's traut has (empty: no file)
    int live, deleted;
    bool open;        // still open under its alias
    int offered;      // what open_prepared answers
    bool open_after;  // traut open afterwards
  };
  // Every column of this path, the article's as text.
  std::string other_type(kDoutTrautStructure);
  other_type.replace(other_type.find("artnr N(8)"), 10, "artnr C(8)");
  const Case cases[] = {
      {"live lines left in the file", kDoutTrautStructure.data(), 2, 1, false, 2, true},
      {"only deleted lines in the file", kDoutTrautStructure.data(), 0, 2, false, 0, false},
      {"no file", "", 0, 0, false, 0, false},
      {"a work table of other columns", "dema C(35), artnr N(8), cant N(10.3)", 2, 0, false, 0,
       false},
      {"a column of another type", other_type.c_str(), 1, 0, false, 0, false},
      {"live lines still open", kDoutTrautStructure.data(), 1, 0, true, 1, true},
      {"an open table without live lines stays open", kDoutTrautStructure.data(), 0, 1, true, 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (s().used("traut")) {
      ASSERT_TRUE(s().close("traut"));
    }
    std::filesystem::remove(f.firm.dpath + "traut.dbf");
    std::filesystem::remove(f.firm.dpath + "traut.cdx");
    if (*c.structure) {
      Dout earlier(services());
      ASSERT_TRUE(earlier.run("ini", c.structure).ok);
      for (int i = 0; i < c.live + c.deleted; ++i) {
        ASSERT_TRUE(s().insert_into("traut", {{"cant", rt::Value::numeric(i + 1)}}));
        if (i >= c.live) {
          ASSERT_TRUE(s().area("traut")->delete_records());
        }
      }
      if (!c.open) {
        ASSERT_TRUE(s().close("traut"));
      }
    }
    Dout d(services());
    auto offered = d.open_prepared(kDoutTrautStructure);
    ASSERT_TRUE(offered) << offered.error().message;
    EXPECT_EQ(*offered, c.offered);
    EXPECT_EQ(s().used("traut"), c.open_after);
    if (c.offered > 0) {
      EXPECT_EQ(s().area("traut")->order(), "ARTNR");
      EXPECT_EQ(s().area("traut")->reccount(), static_cast<uint32_t>(c.live + c.deleted));
    }
  }
}

// The clerk's answer to the lines left: "Da" goes on with them (no "ini": their lots are built
// and a typed line adds to its article's row), "Nu" starts anew with none of them.
TEST_F(DoutTest, GoingOnWithTheLinesLeftBuildsTheirLotsAndStartingAnewDropsThem) {
  f.receipt({10, 20}, "10");
  for (const bool go_on : {true, false}) {
    SCOPED_TRACE(go_on ? "Da" : "Nu");
    {
      Dout earlier(services());
      ASSERT_TRUE(trans::cout_add(s(), earlier, true, kDoutTrautStructure).ok);
      request(10, "3", "5");
      request(20, "1", "5");
      // The document window closed with the lines unrecorded.
      ASSERT_TRUE(s().close("traut"));
    }
    Dout d(services());
    auto left = d.open_prepared(kDoutTrautStructure);
    ASSERT_TRUE(left);
    ASSERT_EQ(*left, 2);
    ASSERT_TRUE(trans::cout_add(s(), d, true, kDoutTrautStructure, "traut", go_on).ok);
    EXPECT_TRUE(d.mkcout);
    std::map<int, std::string> lots;
    for (auto& r : f.firm.live("cout"))
      lots[static_cast<int>(r["artnr"].number().to_int64())] = r["cant"].number().to_string(3);
    if (!go_on) {
      EXPECT_TRUE(lots.empty());
      EXPECT_EQ(s().area("traut")->reccount(), 0u);
      continue;
    }
    EXPECT_EQ(lots, (std::map<int, std::string>{{10, "3.000"}, {20, "1.000"}}));
    f.firm.state.line = trans::Line{};
    f.firm.state.line.artnr = 10;
    f.firm.state.line.cant = dec("2");
    ASSERT_TRUE(trans::traut_add(s(), f.firm.state, d));
    EXPECT_EQ(f.row(1)["cant"].number(), dec("5"));
    EXPECT_EQ(s().area("traut")->reccount(), 2u);
    (void)trans::cout_add(s(), d, false, {});
  }
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

// The firm's stock, or, while `gone`, stock that cannot be read (the server gone).
class GoneStock : public CandidateStock {
 public:
  explicit GoneStock(rt::Session& session) : local_(session) {}
  rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> lots(
      const std::vector<rt::Decimal>& articles, bool keep_zero) override {
    if (gone && !articles.empty()) return rt::Error(rt::err::kOdbc, "serverul nu raspunde");
    return local_.lots(articles, keep_zero);
  }
  bool gone = false;

 private:
  LocalStock local_;
};

// A window that builds the lots once and then splits the lines again on each showing, and
// shows whatever the refresh gave, as the docked one does.
class ResplitWindow : public Window {
 public:
  using Window::Window;
  bool cshow(Dout& d) override {
    if (!d.mkcout) return d.mk_cout(true);
    (void)d.rfrcout();
    return true;
  }
};

// The lines page reads whether the details showed over lots read: a build or a split of a
// line whose stock cannot be read does not count as shown, even when the window showed.
TEST_F(DoutTest, DetailsWhoseLotsCannotBeReadDoNotShow) {
  f.receipt({10}, "10");
  GoneStock stock_now(s());
  DoutServices sv = services();
  sv.stock = &stock_now;
  sv.make_window = [this] { return std::make_unique<ResplitWindow>(window); };
  Dout d(std::move(sv));
  ASSERT_TRUE(trans::cout_add(s(), d, true, kDoutTrautStructure).ok);
  EXPECT_TRUE(d.shown()) << "an empty work table reads no stock";
  request(10, "3", "5");
  (void)d.run("detalii");
  EXPECT_TRUE(d.shown());
  for (const bool build : {false, true}) {
    SCOPED_TRACE(build ? "a new build" : "the line split again");
    if (build) d.mkcout = false;
    stock_now.gone = true;
    (void)d.run("detalii");
    EXPECT_FALSE(d.shown());
    // The build says why; the window shows a refresh's reason itself.
    EXPECT_EQ(f.shown("serverul nu raspunde"), build);
    stock_now.gone = false;
    (void)d.run("detalii");
    EXPECT_TRUE(d.shown()) << "the stock read again";
  }
}

}  // namespace
}  // namespace flows
