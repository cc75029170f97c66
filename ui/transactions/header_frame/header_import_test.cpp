// The header pages' import buttons on a local firm: the companion program is a stand-in
// script bv.exe that writes a fixture table into the working folder, run through dorelvo and
// waited for; the page is a small one over the firm's entry state and a client table.
#include "ui/transactions/header_frame/header_import.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "transactions/engine/test_entry_firm.h"
#include "transactions/header/header_fields.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Polls every 10 ms; gives up after `give_up_after` polls (never when negative).
class PollingWait : public output::ProgramWait {
 public:
  bool wait(std::string_view, const std::function<bool()>& ended) override {
    // Counted so that a test can show that nothing was waited for.
    ++waits;
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      // The end is tested before giving up, so a program that has finished by this poll still
      // counts. With 2 the polls 0, 1 and 2 are made and the wait ends after about 20 ms; with a
      // negative value the limit of 500 polls still holds, about 5 seconds.
      if (i == give_up_after) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  int give_up_after = -1;
  int waits = 0;
};

// An automatic program whose "dcompr" sets the engine's ok flag when `takes_over`.
class DcomprProgram : public trans::AutoDocProgram {
 public:
  // The counter belongs to the test, because the registered factories build a new program object
  // whenever they are called and a count kept inside would be lost with it.
  explicit DcomprProgram(bool takes_over, int* calls) : takes_over_(takes_over), calls_(calls) {}
  trans::AutoResult action(std::string_view a, trans::AutoDocContext& ctx) override {
    if (a == "dcompr") {  // takes over the document form, number and date of the result
      ++*calls_;
      if (takes_over_) ctx.ok = true;
    }
    // The default result counts as success, so what separates the two kinds of program is the ok
    // flag alone.
    return {};
  }

 private:
  bool takes_over_;
  int* calls_;
};

// The page's fields over the firm's state; clients come from the table cl of the firm.
class FirmPage : public ImportPage {
 public:
  explicit FirmPage(trans::test::EntryFirm& f) : firm(f) {}
  bool correction() const override { return firm.state.doc.kor; }
  // Looks the code up record by record in the open table cl. Tests that do not call clients() may
  // have no such table, and every code is then unknown.
  bool take_client(const rt::Decimal& code) override {
    rt::WorkArea* cl = firm.session.area("cl");
    if (cl == nullptr) return false;
    for (uint32_t r = 1; r <= cl->reccount(); ++r) {
      if (!cl->go(static_cast<int32_t>(r)) || cl->value("codi")->number() != code) continue;
      trans::ClientFields c;
      c.codi = code;
      c.den = cl->value("denu")->text();
      // Writes the client into the firm's state, which is where the tests read it back.
      trans::rdclflds(firm.state, 1, c, {});
      return true;
    }
    return false;
  }
  std::string short_note() const override { return firm.state.doc.nota; }
  void set_short_note(const std::string& t) override { firm.state.doc.nota = t; }
  std::string long_note() const override { return firm.state.doc.notam; }
  void set_long_note(const std::string& t) override { firm.state.doc.notam = t; }
  void refresh() override { ++refreshed; }
  std::string fetrqry() const override { return program; }
  void set_fetrqry(const std::string& name) override { program = name; }
  trans::AutoDocContext* auto_context() override { return &auto_ctx; }
  // Notes the state at the moment of the hand-over: the title with its row count, the physical
  // record count including rows marked deleted, the current record, and the program name, which
  // shows that page 3 sets it beforehand.
  void show_import(const ImportHandover& h) override {
    shown.push_back(h.title());
    reccount = static_cast<int>(h.result.reccount());
    first_recno = h.result.recno();
    fetrqry_at_import = program;
  }
  void focus(ImportFocus where) override { focused.push_back(where); }
  bool relvo_cf() const override { return cf; }

  trans::test::EntryFirm& firm;
  // Takes the lines from the firm's engine, so the page can be built only after firm.make(), as
  // SetUp does.
  trans::AutoDocContext auto_ctx{firm.session, firm.messages, firm.state, firm.engine->lines()};
  std::string program = "of2_";
  std::string fetrqry_at_import;
  std::vector<std::string> shown;
  std::vector<ImportFocus> focused;
  int reccount = 0, first_recno = 0, refreshed = 0;
  bool cf = true;
};

// A row of the fixture table; artnr 0 makes it a row without an article.
struct ResultRow {
  int artnr;
  int dest;
  const char* nota;
  int comanda;
};

class HeaderImportTest : public ::testing::Test {
 protected:
  // The steps build on each other: the firm gives the folders, Bv reads them, the context refers
  // to Bv, and the run function refers to the context. A fatal failure in firm.make() ends the
  // set-up before anything uses a firm that is not there.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(firm.make());
    root = firm.dir.path() / "root";
    work = firm.dir.path() / "lucru";
    for (const fs::path& p : {root / "Q", root / "firma", work}) fs::create_directories(p);
    bv.emplace(root.string(), (root / "firma").string(), false);
    ctx.emplace(
        RelvoContext{*bv, firm.session, firm.messages, runner, work.string() + "/", "ion", 1});
    ctx->run = dorelvo_run(*ctx, autoitx, wait);
    page = std::make_unique<FirmPage>(firm);
    int* calls = &dcompr_calls;
    // Both programs count their calls, but only the first sets the ok flag. Names with a number
    // after them, such as "tiafw_1", find the same program in the tests below.
    registry.add("tiafw_", [calls] { return std::make_unique<DcomprProgram>(true, calls); });
    registry.add("of2_", [calls] { return std::make_unique<DcomprProgram>(false, calls); });
    firm.start("cc", "CD");
  }

  // The fixture result table.
  std::string fixture(const std::vector<ResultRow>& rows, bool with_dest = true) {
    const std::string path =
        (firm.dir.path() / ("fixture" + std::to_string(++fixtures) + ".dbf")).string();
    // The set calls below address columns by position: 0 is artnr, 3 nota, 4 comanda and 5 dest. A
    // column inserted in between shifts them; dema and cath stay blank.
    std::vector<rt::dbf::FieldSpec> f = {{"artnr", 'N', 8, 0},
                                         {"dema", 'C', 35, 0},
                                         {"cath", 'C', 25, 0},
                                         {"nota", 'C', 40, 0},
                                         {"comanda", 'N', 10, 3}};
    if (with_dest) f.push_back({"dest", 'N', 6, 0});
    auto t = rt::dbf::Table::create(path, f);
    EXPECT_TRUE(t);
    for (const ResultRow& r : rows) {
      rt::dbf::Record rec = (*t)->blank();
      EXPECT_TRUE((*t)->set(rec, 0, Value::numeric(r.artnr)));
      EXPECT_TRUE((*t)->set(rec, 3, Value::character(r.nota)));
      EXPECT_TRUE((*t)->set(rec, 4, Value::numeric(r.comanda)));
      if (with_dest) {
        EXPECT_TRUE((*t)->set(rec, 5, Value::numeric(r.dest)));
      }
      EXPECT_TRUE((*t)->append(rec));
    }
    return path;
  }
  // The stand-in program: keeps its arguments, then runs `tail` in the working folder ($4).
  void install(const std::string& tail) {
    const fs::path exe = root / "Q" / "bv.exe";
    // Writing the file anew replaces the earlier script. Each argument goes on its own line, so an
    // empty one still shows as an empty line in args().
    std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '"
                       << (firm.dir.path() / "args.txt").string() << "'\n"
                       << tail << "\n";
    fs::permissions(exe, fs::perms::owner_all);
  }
  // A program that writes `fixture` as the table `name`.
  void install_writing(const std::string& fixture_path, const std::string& name = "traut") {
    // The path of the fixture is fixed when the script is written, while $4 is filled in by the
    // shell when it runs.
    install("cp '" + fixture_path + "' \"$4/" + name + ".dbf\"");
  }
  // Empty as long as the program has not run in this test, which several tests use as proof that
  // nothing was started.
  std::vector<std::string> args() {
    std::ifstream in(firm.dir.path() / "args.txt");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  void clients(const std::vector<std::pair<int, const char*>>& rows) {
    // Opened under the alias "cl", the one FirmPage::take_client asks the session for.
    auto w = firm.session.create_table((firm.dir.path() / "cl.dbf").string(),
                                       {{"codi", 'N', 6, 0}, {"denu", 'C', 30, 0}}, "cl");
    ASSERT_TRUE(w);
    for (auto [codi, denu] : rows)
      ASSERT_TRUE(firm.session.insert_into(
          "cl", {{"codi", Value::numeric(codi)}, {"denu", Value::character(denu)}}));
  }
  std::vector<ResultRow> ten_rows_two_without_article() {
    std::vector<ResultRow> rows;
    // Rows 3 and 7 have no article, so 8 of 10 remain where such rows are dropped. All rows name
    // client 5.
    for (int i = 1; i <= 10; ++i) rows.push_back({i == 3 || i == 7 ? 0 : 10, 5, "", 0});
    return rows;
  }
  // Needs at least one message shown since the last clear, because back() on an empty list is
  // undefined.
  const lib::ScriptedMessages::Shown& last_box() { return firm.messages.shown().back(); }

  // The context, the run function and the page hold references to members declared above them, so
  // this order also makes them go away first.
  trans::test::EntryFirm firm;
  fs::path root, work;
  rt::os::SpawnRunner runner;
  output::Autoitx autoitx;
  PollingWait wait;
  std::optional<shell::Bv> bv;
  std::optional<RelvoContext> ctx;
  trans::AutoDocRegistry registry;
  std::unique_ptr<FirmPage> page;
  int dcompr_calls = 0;
  int fixtures = 0;
};

TEST_F(HeaderImportTest, EachPageRunsItsQueryHandsOverTheRowsWithAnArticleAndFocusesItsNote) {
  struct Case {
    int page;
    const char* cod;
    const char* set;
    const char* dbf;  // set by the user where the query has no preset
    ImportFocus focus;
  };
  // Pages 1 and 11 have no preset, so their code is "0", their set is empty and the table name has
  // to be given here.
  const std::vector<Case> cases = {
      {1, "0", "", "relre", ImportFocus::OneLineNote},
      {3, "15", "vzdos traut", "", ImportFocus::ThreeContentNote},
      {6, "21", "vzdos traut", "", ImportFocus::ShortNoteEdit},
      {8, "813", "surub calendar diverse", "", ImportFocus::ThreeContentNote},
      {9, "14", "vzdos traut", "", ImportFocus::OneLineNote},
      {11, "0", "", "relrx", ImportFocus::ThreeContentNote},
  };
  install("true");  // found when the buttons are made
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Put back for each case: page 3 changes it to "cdcliw_", while page 6 needs a program whose
    // dcompr sets the ok flag.
    page->program = "tiafw_1";
    page->shown.clear();
    page->focused.clear();
    HeaderImport b(*ctx, c.page, *page, &registry, [](rt::WorkArea&) { return true; });
    ASSERT_NE(bv->child(import_query(c.page)), nullptr);
    if (*c.dbf) b.settings().props().set("dbf", Value::character(c.dbf));
    const std::string name = b.settings().dbf();
    // Written after the button is made because the table name comes from its settings; the file
    // and the alias use the name in lower case.
    install_writing(fixture(ten_rows_two_without_article()), rt::ascii_lower(name));
    b.press();
    EXPECT_EQ(page->shown, std::vector<std::string>{"8 pozitii"});
    EXPECT_EQ(page->reccount, 10);  // the rows without article stay, marked deleted
    EXPECT_EQ(page->first_recno, 1);
    EXPECT_EQ(page->focused, std::vector<ImportFocus>{c.focus});
    // The order that the scripts rely on: the working folder is the fourth argument and the query
    // set the seventh.
    EXPECT_EQ(args(), (std::vector<std::string>{"run", c.cod, "tarvelw", ctx->working_folder,
                                                bv->exepath(), "ion", c.set}));
    (void)firm.session.close(rt::ascii_lower(name));
  }
}

TEST_F(HeaderImportTest, AQueryWithoutPresetIsCreatedEmptyAndKeptInItsOwnFile) {
  for (int p : {1, 11}) {
    HeaderImport b(*ctx, p, *page, &registry);
    EXPECT_EQ(b.settings().cod(), 0);
    EXPECT_EQ(b.settings().set(), "");
    EXPECT_EQ(b.settings().dbf(), "");
  }
  bv->child("pgftr_rx")->props().set("dbf", Value::character("relrx"));
  ASSERT_TRUE(bv->save("pgftr_rx", firm.messages));
  EXPECT_TRUE(fs::exists(root / "firma" / "bv_pgftr_rx.xml"));
  // A second Bv on the same folders has to read the saved file. add_child then returns the stored
  // query with its "relrx" instead of an empty one.
  shell::Bv again(root.string(), (root / "firma").string(), false);
  EXPECT_EQ(again.add_child("pgftr_rx").dbf(), "relrx");
}

TEST_F(HeaderImportTest, TheClientOrderTakesTheOneExistingClientOfTheResult) {
  ASSERT_NO_FATAL_FAILURE(clients({{5, "ALFA SRL"}, {6, "BETA SA"}}));
  struct Case {
    const char* name;
    std::vector<int> dests;
    int client_after;  // the header's client afterwards (7 before)
    int cn;
  };
  // With 5, 6, 5 the distinct values are 5 and 6, so cn is 2 and client 7 stays. With 9, 9 cn is
  // 1, but the table has no client 9, so 7 stays here too.
  const std::vector<Case> cases = {
      {"one existing client", {5, 5, 5}, 5, 1},
      {"two clients", {5, 6, 5}, 7, 2},
      {"one unknown client", {9, 9}, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Client and name go back to known values for each case, since the first case replaces both.
    firm.state.doc.dest = firm.state.doc.ccod = 7;
    firm.state.doc.bene = "VECHI";
    std::vector<ResultRow> rows;
    for (int d : c.dests) rows.push_back({10, d, "", 0});
    install_writing(fixture(rows));
    HeaderImport b(*ctx, 3, *page, &registry);
    b.press();
    // The import goes ahead in every case, because the client check does not refuse a result.
    EXPECT_EQ(page->shown.size(), 1u);
    page->shown.clear();
    EXPECT_EQ(b.cn(), c.cn);
    // The first row's client is kept even when the rows name several.
    EXPECT_EQ(b.dest(), rt::Decimal(c.dests.front()));
    EXPECT_EQ(firm.state.doc.dest, rt::Decimal(c.client_after));
    // The name comes from a column 30 characters wide, so trailing blanks are cut before
    // comparing.
    EXPECT_EQ(rt::trim_right_blanks(firm.state.doc.bene),
              c.client_after == 5 ? "ALFA SRL" : "VECHI");
    // The action takes the client-order program.
    EXPECT_EQ(page->fetrqry_at_import, "cdcliw_");
    (void)firm.session.close("traut");
  }
}

TEST_F(HeaderImportTest, TheClientOrderNoteFillsTheShortNoteOrElseTheLongOneNeverBoth) {
  struct Case {
    const char* nota_before;
    const char* notam_before;
    const char* nota_after;
    const char* notam_after;
  };
  // The three cases are both notes empty, the short one written and both written; in the last the
  // imported text is dropped and nothing is overwritten.
  const std::vector<Case> cases = {
      {"", "", "DE LA BRELVO", ""},
      {"SCRIS", "", "SCRIS", "DE LA BRELVO"},
      {"SCRIS", "LUNG", "SCRIS", "LUNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nota_before + std::string("/") + c.notam_before);
    firm.state.doc.nota = c.nota_before;
    firm.state.doc.notam = c.notam_before;
    // The second row has another note, which must not turn up anywhere: the first row alone
    // supplies the text.
    install_writing(fixture({{10, 5, "DE LA BRELVO", 0}, {20, 5, "A DOUA", 0}}));
    HeaderImport b(*ctx, 3, *page, &registry);
    b.press();
    EXPECT_EQ(firm.state.doc.nota, c.nota_after);
    EXPECT_EQ(firm.state.doc.notam, c.notam_after);
    (void)firm.session.close("traut");
  }
  // One refresh per press, including the third, where no note changed.
  EXPECT_EQ(page->refreshed, 3);
}

TEST_F(HeaderImportTest, TheInternalReceiptPassesOnlyWhenDcomprSetsTheOkFlag) {
  struct Case {
    const char* fetrqry;
    bool imported;
  };
  // The three names stand for a program that sets the flag, one that runs without setting it, and
  // one that the registry does not know.
  for (const Case& c : {Case{"tiafw_3", true}, Case{"of2_", false}, Case{"nimic_", false}}) {
    SCOPED_TRACE(c.fetrqry);
    firm.messages.clear();
    page->shown.clear();
    page->program = c.fetrqry;
    install_writing(fixture({{10, 0, "", 0}, {20, 0, "", 0}}));
    HeaderImport b(*ctx, 6, *page, &registry);
    b.press();
    EXPECT_EQ(page->shown.size(), c.imported ? 1u : 0u);
    if (!c.imported) {
      // The refusal ends in the same error box as a result that is not there, naming the result's
      // path.
      EXPECT_EQ(last_box().title, kRelvoErrorTitle);
      EXPECT_NE(last_box().text.find(b.result_path()), std::string::npos);
    }
    (void)firm.session.close("traut");
  }
  // One call each for "tiafw_3" and "of2_".
  EXPECT_EQ(dcompr_calls, 2);  // the unknown program is not run
}

TEST_F(HeaderImportTest, TheCurrencyOrderHandsTheResultToTheOrderedRowsCopy) {
  // The second row has no article, so it must reach the copy already marked deleted, with its
  // comanda 4 still readable. The other two make up the "2 pozitii".
  install_writing(fixture({{10, 0, "", 3}, {0, 0, "", 4}, {20, 0, "", 0}}), "valuptc1");
  std::vector<std::pair<int, bool>> seen;  // comanda, deleted
  bool copy_ok = true;
  HeaderImport b(*ctx, 8, *page, &registry, [&](rt::WorkArea& r) {
    for (uint32_t i = 1; i <= r.reccount(); ++i) {
      EXPECT_TRUE(r.go(static_cast<int32_t>(i)));
      // Reads the deleted mark at the time of the copy, which shows that the rows are marked
      // before the page's own check runs.
      seen.emplace_back(static_cast<int>(r.value("comanda")->number().to_int64()), r.deleted());
    }
    (void)r.go_bottom();
    return copy_ok;
  });
  b.press();
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{3, false}, {4, true}, {0, false}}));
  EXPECT_EQ(page->shown, std::vector<std::string>{"2 pozitii"});
  // The copy left the table on its last row, so record 1 shows that verif goes back to the top
  // before the hand-over.
  EXPECT_EQ(page->first_recno, 1);
  (void)firm.session.close("valuptc1");
  // The copy function holds this variable by reference, so the same button now gets false: no
  // second import is shown and the error box appears.
  copy_ok = false;
  firm.messages.clear();
  b.press();
  EXPECT_EQ(page->shown.size(), 1u);
  EXPECT_EQ(last_box().title, kRelvoErrorTitle);
}

TEST_F(HeaderImportTest, AMissingProgramIsAConfigurationErrorAndNothingIsDeletedOrRun) {
  // No program is installed in this test, and a result from before lies in the working folder. It
  // must survive, so the check for the program has to come before any removal of an old result.
  fs::copy_file(fixture({{10, 0, "", 0}}), work / "traut.dbf");
  HeaderImport b(*ctx, 9, *page, &registry);
  firm.messages.clear();
  b.press();
  ASSERT_EQ(firm.messages.shown().size(), 1u);
  EXPECT_EQ(last_box().title, kRelvoConfigTitle);
  EXPECT_EQ(last_box().text,
            std::string(kRelvoNotReachable) + "\n" + std::string(kRelvoRightClick));
  EXPECT_TRUE(fs::exists(work / "traut.dbf"));
  EXPECT_EQ(wait.waits, 0);
  EXPECT_TRUE(page->shown.empty());
  // The focus goes to the page's note box even though the click failed.
  EXPECT_EQ(page->focused, std::vector<ImportFocus>{ImportFocus::OneLineNote});
}

TEST_F(HeaderImportTest, ARunWithoutAUsableNewResultIsABrelvoErrorNamingTheFile) {
  struct Case {
    const char* name;
    std::string program;
    int give_up_after;
  };
  // Each case ends without a usable new table: no file written, a wait of three polls against a
  // program that sleeps 1 second, a file that is not a table, and a program that may not be
  // executed.
  const std::vector<Case> cases = {
      {"writes nothing", "true", -1},
      {"the user gives up waiting", "sleep 1", 2},
      {"unreadable table", "printf 'not a table' > \"$4/traut.dbf\"", -1},
      {"cannot start", "", -1},
  };
  // A valid table, so taking an old result for a new one would show up as an import.
  const std::string earlier = fixture({{10, 0, "", 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firm.messages.clear();
    // The result of an earlier run lies in the working folder.
    fs::copy_file(earlier, work / "traut.dbf", fs::copy_options::overwrite_existing);
    install(c.program);
    // Read permission alone keeps the script from starting. This case comes last, since for an
    // ordinary user install could not write over a read-only script.
    if (c.program.empty()) fs::permissions(root / "Q" / "bv.exe", fs::perms::owner_read);
    wait.give_up_after = c.give_up_after;
    HeaderImport b(*ctx, 9, *page, &registry);
    b.press();
    EXPECT_TRUE(page->shown.empty());
    ASSERT_FALSE(firm.messages.shown().empty());
    EXPECT_EQ(last_box().title, kRelvoErrorTitle);
    EXPECT_EQ(last_box().text, "Fisierul \n" + b.result_path() + "\n nu exista..");
    (void)firm.session.close("traut");
  }
}

TEST_F(HeaderImportTest, CorrectionsRightClicksAndResultNamesAreGuarded) {
  install_writing(fixture({{10, 0, "", 0}}));
  HeaderImport b(*ctx, 1, *page, &registry);
  // Page 1 has no preset table name. With it set and the program in place, the correction is what
  // stops the press.
  b.settings().props().set("dbf", Value::character("traut"));
  firm.state.doc.kor = true;
  firm.messages.clear();
  b.press();
  // rfind from position 0 returns 0 just when the text begins with the expected words, so the
  // message may continue after them.
  EXPECT_EQ(firm.messages.texts("ww").at(0).rfind(std::string(kImportDuringCorrection), 0), 0u);
  EXPECT_TRUE(args().empty());
  EXPECT_TRUE(page->shown.empty());
  firm.state.doc.kor = false;

  struct Level {
    std::optional<int> ulevel;
    bool opens;
  };
  // Level 2 is refused as well, so the rule is equality with 1 and not a minimum.
  for (const Level& l : {Level{2, false}, Level{std::nullopt, false}, Level{1, true}}) {
    firm.messages.clear();
    ctx->ulevel = l.ulevel;
    int opened = 0;
    b.right_click([&](shell::BvChild& child) {
      ++opened;
      EXPECT_EQ(child.name(), "pgftr_re");
    });
    EXPECT_EQ(opened, l.opens ? 1 : 0);
    EXPECT_EQ(firm.messages.texts("ww").empty(), l.opens);
  }

  fs::copy_file(fixture({{10, 0, "", 0}}), firm.dir.path() / "x.dbf");
  // Seen from the working folder, this name leads to the x.dbf just placed one folder up. The
  // press must be refused before the program runs, and the file must still be there.
  b.settings().props().set("dbf", Value::character("../x"));
  firm.messages.clear();
  b.press();
  EXPECT_EQ(last_box().title, kRelvoConfigTitle);
  EXPECT_TRUE(fs::exists(firm.dir.path() / "x.dbf"));
  EXPECT_TRUE(args().empty());
  EXPECT_TRUE(page->shown.empty());
}

TEST_F(HeaderImportTest, TheOlderButtonRunsOnlyWithRelvoCfAndKeepsTheRowsWithoutArticle) {
  install_writing(fixture(ten_rows_two_without_article()));
  page->program = "tiafw_";
  // Hands over to the same page method as the newer button, so the titles of both can be compared.
  RelvoImport b(*ctx, *page, registry, [&](const ImportHandover& h) { page->show_import(h); });
  EXPECT_EQ(b.settings().name(), "pgftr_ti");
  page->cf = false;
  b.click();
  EXPECT_EQ(last_box().title, kRelvoConfigTitle);
  EXPECT_TRUE(args().empty());
  page->cf = true;
  b.click();
  // All ten rows count here, against 8 for the same table through HeaderImport, because this click
  // does not mark rows without an article.
  EXPECT_EQ(page->shown, std::vector<std::string>{"10 pozitii"});
  // The first click stopped at relvo_cf, before reaching dcompr.
  EXPECT_EQ(dcompr_calls, 1);
  (void)firm.session.close("traut");

  // This program leaves the ok flag unset, so the click ends in the error box and the number of
  // imports shown stays at 1.
  page->program = "of2_";
  firm.messages.clear();
  b.click();
  EXPECT_EQ(page->shown.size(), 1u);
  EXPECT_EQ(last_box().title, kRelvoErrorTitle);

  struct Level {
    std::optional<int> ulevel;
    bool opens;
  };
  // Level 0 takes the place of 2 here, so the tests cover a value on either side of 1.
  for (const Level& l : {Level{0, false}, Level{std::nullopt, false}, Level{1, true}}) {
    ctx->ulevel = l.ulevel;
    int opened = 0;
    b.right_click([&](shell::BvChild&) { ++opened; });
    EXPECT_EQ(opened, l.opens ? 1 : 0);
  }
}

// lnou, kor, the frame's automatic mode, the firm's ccautomat, use_cstoc, the form.
ImportEnabling en(bool lnou, bool kor, bool mode = false, bool firm = false, bool cstoc = false,
                  const char* fldo = "") {
  ImportEnabling e;
  e.lnou = lnou;
  e.kor = kor;
  e.ccautomat = mode;
  e.firm_ccautomat = firm;
  e.use_cstoc = cstoc;
  e.fldo = fldo;
  return e;
}

TEST(HeaderImportRules, EnabledStateByPage) {
  struct Case {
    int page;
    ImportEnabling e;
    bool enabled;
  };
  const ImportEnabling fresh = en(true, false);
  const ImportEnabling existing = en(false, false);
  const ImportEnabling corrected = en(false, true);
  // Pages 1 and 6 stay enabled during a correction, and pages 8 and 11 need a new document without
  // one. For page 3, the "CO" case shows that the automatic mode does not help a new document
  // under use_cstoc, while the existing document with "CD" depends on that mode alone. Page 2 has
  // no button.
  const std::vector<Case> cases = {
      {1, fresh, true},
      {1, existing, true},
      {1, corrected, true},
      {6, corrected, true},
      {9, existing, true},
      {8, fresh, true},
      {8, existing, false},
      {8, corrected, false},
      {11, fresh, true},
      {11, existing, false},
      {11, en(true, true), false},
      {3, en(true, false, false, true, true, "CD"), true},
      {3, en(true, false, true, true, true, "CO"), false},
      {3, en(true, true, true, true, true, "CD"), false},
      {3, en(true, false, true, false, true, "CD"), false},
      {3, en(false, false, true, true, true, "CD"), true},  // existing: the automatic mode
      {3, existing, false},
      {3, en(true, false, true), true},  // without use_cstoc: the automatic mode
      {3, en(true, false, false, true, false, "CD"), false},
      {2, fresh, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " lnou " << c.e.lnou << " kor "
                                    << c.e.kor << " mode " << c.e.ccautomat);
    EXPECT_EQ(import_enabled(c.page, c.e), c.enabled);
  }
  EXPECT_TRUE(relvo_enabled(fresh));
  EXPECT_FALSE(relvo_enabled(en(true, true)));
  EXPECT_TRUE(relvo_cf(true, fresh));
  // Each of the last three checks breaks one condition of relvo_cf: the program, the new document,
  // and the absence of a correction.
  EXPECT_FALSE(relvo_cf(false, fresh));
  EXPECT_FALSE(relvo_cf(true, existing));
  EXPECT_FALSE(relvo_cf(true, en(true, true)));
}

}  // namespace
}  // namespace ui
