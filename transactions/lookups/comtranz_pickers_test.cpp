/*
 * Runs the pickers on local tables built in a temporary folder, with a fake window in place of the
 * real one. The usual path is to type a value into the state, the variables or the fiscal-code
 * box, run the position step, then the close step, and compare what reached the document. Position
 * leaves its table selected and close reads the selected work area, so the two must run in that
 * order unless a test selects a row itself. Further tests cover query cursors, tables at their end
 * or closed, the whole pick with its restoring, and the filtered kind and form lists.
 */
#include "transactions/lookups/comtranz_pickers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

using rt::Value;

// Records what the pickers ask of the window and plays the user: browse_to moves the row pointer
// while the browse is open, and choose is the answer, false standing for Esc. Titles and repaints
// are kept in call order, so a test can also prove that a step did not repaint.
class FakeScreen : public PickerScreen {
 public:
  bool browse(std::string_view title, std::string_view) override {
    titles.emplace_back(title);
    if (browse_to) browse_to();
    return choose;
  }
  void refresh(std::string_view routine) override { refreshed.emplace_back(routine); }
  std::string codf() const override { return codf_; }
  void set_codf(std::string_view c) override { codf_ = std::string(c); }

  bool choose = true;
  std::function<void()> browse_to;
  std::vector<std::string> titles, refreshed;
  std::string codf_;
};

// Gives each test fresh tables, a session with the lookup aliases open, and an empty document
// state. The rows are few and chosen so that a wrong landing shows up as a different name or code.
class PickersTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folder = dir().string() + "/";
    test::make_tables(folder);
    test::open_tables(session, folder);
    const sql::Profile p = test::local_profile();
    for (const char* t : {"cli", "fur", "lopa", "lopae", "scoco", "grdic", "fetr"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder))
          << t;
    }
    // The tables are closed after being created and opened again under the aliases the pickers
    // expect. The second open_tables call brings back fisdoc and fmdc, which the use calls below
    // do not open.
    session.close_all();
    test::open_tables(session, folder);
    use("cli", "cli");
    // The clients, the dealer clients and the dealers as suppliers are three aliases of one file,
    // each with its own row pointer and order. Rows inserted through cli are therefore seen
    // through dcli and dfur too.
    use("cli", "dcli");
    use("cli", "dfur");
    for (const char* t : {"fur", "lopa", "lopae", "scoco", "grdic", "fetr"}) use(t, t);

    client("ALFA SRL", 1, "RO111", false, 0, 0);
    client("BETA SA", 2, "RO222", true, 1, 0);
    // The one dealer among the clients. Its location code 41 differs from its client code 3, so a
    // pick that takes the wrong code is noticed.
    client("DELTA DEAL", 3, "RO333", false, 0, 41);
    client("GAMA", 4, "RO444", false, 0, 0);
    // The fiscal codes become F5 and F6. The suppliers differ in stva, 0 for A and 1 for B, which
    // is what the document type test relies on.
    for (auto [name, codi, stva] : {std::tuple{"FURNIZOR A", 5, 0}, {"FURNIZOR B", 6, 1}}) {
      ASSERT_TRUE(
          session.insert_into("fur", {{"denu", Value::character(name)},
                                      {"codi", Value::numeric(codi)},
                                      {"codf", Value::character("F" + std::to_string(codi))},
                                      {"stva", Value::numeric(stva)}}));
    }
    for (auto alias : {"lopa", "lopae"}) {
      for (auto [name, lp] : {std::pair{"DEPOZIT", 1}, {"MAGAZIN", 2}}) {
        // alias[4] is the terminating zero of "lopa" but the letter e of "lopae", so the outside
        // places get codes higher by 10: MAGAZIN is 2 in lopa and 12 in lopae. A place taken from
        // the wrong table thus gives a different code.
        ASSERT_TRUE(session.insert_into(alias, {{"lopa", Value::character(name)},
                                                {"lp", Value::numeric(lp + (alias[4] ? 10 : 0))}}));
      }
    }
    ASSERT_TRUE(session.insert_into(
        "scoco", {{"denu", Value::character("PRODUCTIE")}, {"codi", Value::numeric(9)}}));
    ASSERT_TRUE(session.insert_into(
        "grdic", {{"den", Value::character("FERONERIE")}, {"cod", Value::numeric(4)}}));
    // Each kind gets the form FA, the collection kind "ic" included; with BO and CH added by the
    // next loop, "ic" ends up with three forms.
    for (auto [cd, detr] :
         {std::pair{"re", "RECEPTIE"}, {"ic", "INCASARE"}, {"va", "VANZARE"}, {"ts", "TRANSFER"}}) {
      ASSERT_TRUE(session.insert_into("fetr", {{"cdetr", Value::character(cd)},
                                               {"detr", Value::character(detr)},
                                               {"cdotr", Value::character("FA")},
                                               {"dotr", Value::character("FACTURA")}}));
    }
    for (auto [form, name] : {std::pair{"BO", "BON"}, {"CH", "CHITANTA"}}) {
      ASSERT_TRUE(session.insert_into("fetr", {{"cdetr", Value::character("ic")},
                                               {"detr", Value::character("INCASARE")},
                                               {"cdotr", Value::character(form)},
                                               {"dotr", Value::character(name)}}));
    }
    // Two articles share the name PIULITA and differ in characteristics, so a search by name alone
    // cannot tell 20 from 30, while one by name and characteristics can.
    article(10, "SURUB", "M6", "5941", 12);
    article(20, "PIULITA", "M6", "5942", 3);
    article(30, "PIULITA", "M8", "5943", 4);
    // Leaves a table selected that no picker works on, so a change of the selected area, or its
    // restoring after a whole pick, can be observed.
    ASSERT_TRUE(session.select("fisdoc"));
  }

  // Opens a table's file under the given alias in a free work area, shared and "again", which lets
  // the same file be open under several aliases at once.
  void use(const char* table, const char* alias) {
    rt::UseOptions o = rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared);
    auto w = session.use(folder + sql::local_file_name(sql::test::table(table)), o);
    ASSERT_TRUE(w) << alias << ": " << w.error().message;
  }
  // A nonzero dcod also marks the client as a dealer. Every client gets agent 7 and tred "N", the
  // values the header is later compared with.
  void client(const char* name, int codi, const char* codf, bool blocat, int stva, int dcod) {
    ASSERT_TRUE(session.insert_into("cli", {{"denu", Value::character(name)},
                                            {"codi", Value::numeric(codi)},
                                            {"codf", Value::character(codf)},
                                            {"blocat", Value::logical(blocat)},
                                            {"stva", Value::numeric(stva)},
                                            {"deal", Value::logical(dcod != 0)},
                                            {"dcod", Value::numeric(dcod)},
                                            {"tred", Value::character("N")},
                                            {"acod", Value::numeric(7)}}));
  }
  // The green tax is derived from the number, artnr / 10, so article 20 carries 2 and article 30
  // carries 3; the VAT rate is 19 for all of them.
  void article(int artnr, const char* dema, const char* cath, const char* codbar, int prva) {
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", Value::numeric(artnr)},
                                             {"tverde", Value::numeric(artnr / 10)},
                                             {"dema", Value::character(dema)},
                                             {"cath", Value::character(cath)},
                                             {"codbar", Value::character(codbar)},
                                             {"prva", Value::numeric(prva)},
                                             {"tva", Value::numeric(19)}}));
  }
  // The kind has to be set in both places: the document's own field and, through setfex, whatever
  // the state derives from it.
  void kind(const char* ft) {
    state.doc.fetr = ft;
    state.setfex(ft);
  }
  // The session, state, variables and screen go in by reference, but the settings are copied.
  // Building the context anew for each run lets a test change settings between two steps and have
  // the next step see them.
  PickerContext ctx() { return PickerContext{session, state, vars, screen, settings}; }
  // Takes the step before the argument, the reverse of run_picker, so that the argument can
  // default to 0.
  rt::Status run(std::string_view routine, PickStep step, int arg = 0) {
    PickerContext c = ctx();
    return run_picker(c, routine, arg, step);
  }
  // Returns "<eof>" both for an alias that is not open and for a table at its end, so a failed
  // landing compares as ordinary text instead of reading a missing row.
  std::string current(const char* alias, const char* field) {
    rt::WorkArea* a = session.area(alias);
    if (!a || a->eof()) return "<eof>";
    return lib::trimmed(a->value(field)->text());
  }

 public:
  // Public because the case table's lambdas reach these through a PickersTest&: a test body is a
  // member of a derived class, which may not use protected members through a reference to the
  // base.
  std::string folder;
  rt::Session session;
  State state;
  PickerVars vars;
  FakeScreen screen;
  PickerSettings settings;
};

TEST_F(PickersTest, PositioningSelectsTheTableOnTheTypedValueOrTheNextOne) {
  // One landing: typed puts the search text where the routine reads it, then alias and field tell
  // where to look for the expected row.
  struct Case {
    const char* routine;
    int arg;
    std::function<void(PickersTest&)> typed;
    const char* alias;
    const char* field;
    const char* expected;
  };
  // By name the clients stand as ALFA SRL, BETA SA, DELTA DEAL, GAMA. So "C" lands on DELTA DEAL,
  // the first name after it, and "ZZ" passes GAMA and reaches the end. For dbksoabl "A" passes
  // over ALFA SRL, which is not a dealer.
  const std::vector<Case> cases = {
      {"bksoabl2", 0, [](PickersTest& t) { t.state.doc.bene = "beta"; }, "cli", "denu", "BETA SA"},
      {"bksoabl2", 0, [](PickersTest& t) { t.state.doc.bene = "C"; }, "cli", "denu",
       "DELTA DEAL"},  // nothing begins with C: the next name
      {"bksoabl2", 0, [](PickersTest& t) { t.state.doc.bene = "ZZ"; }, "cli", "denu", "<eof>"},
      {"bksoabl2", 1, [](PickersTest& t) { t.screen.codf_ = "ro444"; }, "cli", "denu", "GAMA"},
      {"bksoabl1", 0, [](PickersTest& t) { t.state.doc.lopae = "gam"; }, "cli", "denu", "GAMA"},
      {"dbksoabl", 0, [](PickersTest& t) { t.state.doc.lopad = "A"; }, "dcli", "denu",
       "DELTA DEAL"},  // dealers only
      {"fksoabl1", 0, [](PickersTest& t) { t.state.doc.furn = "furnizor b"; }, "fur", "denu",
       "FURNIZOR B"},
      {"fksoabl1", 1, [](PickersTest& t) { t.screen.codf_ = "f5"; }, "fur", "denu", "FURNIZOR A"},
      {"fksoabl4", 0, [](PickersTest& t) { t.state.doc.lopae = "FURNIZOR B"; }, "fur", "denu",
       "FURNIZOR B"},
      {"ltsksoabl", 0, [](PickersTest& t) { t.state.doc.lopad = "mag"; }, "lopa", "lopa",
       "MAGAZIN"},
      {"leksoabl", 0, [](PickersTest& t) { t.state.doc.lopae = "dep"; }, "lopae", "lopa",
       "DEPOZIT"},
      {"coksoabl", 0, [](PickersTest& t) { t.state.doc.cdenu = "prod"; }, "scoco", "denu",
       "PRODUCTIE"},
      {"lksoabl", 0, [](PickersTest& t) { t.state.line.lopa = "M"; }, "lopa", "lopa", "MAGAZIN"},
      {"grksoabl", 0, [](PickersTest& t) { t.vars.den = "fer"; }, "grdic", "den", "FERONERIE"},
      {"feksoabl", 0, [](PickersTest& t) { t.vars.detr = "TRANS"; }, "fetr", "detr", "TRANSFER"},
      {"ksoabl", 1, [](PickersTest& t) { t.state.line.dema = "piu"; }, "fmdc", "dema", "PIULITA"},
      {"ksoabl", 2,
       [](PickersTest& t) {
         // Mode 2 needs both variables: the name matches articles 20 and 30, and "m8" decides for
         // 30.
         t.state.line.dema = "PIULITA";
         t.vars.cath = "m8";
       },
       "fmdc", "cath", "M8"},
      {"ksoabl", 3, [](PickersTest& t) { t.state.line.artnr = 20; }, "fmdc", "cath", "M6"},
      {"ksoabl", 4, [](PickersTest& t) { t.state.line.codbar = "5943"; }, "fmdc", "cath", "M8"},
  };
  for (const Case& c : cases) {
    // The state, the variables and the fiscal-code box are all emptied, since the cases type into
    // different ones and a value left from the previous case could decide the landing.
    state.LMCLEAR();
    vars = {};
    screen.codf_.clear();
    c.typed(*this);
    // Selecting another table first makes the alias check below prove that the step itself
    // selected the routine's table.
    ASSERT_TRUE(session.select("fisdoc"));
    const rt::Status st = run(c.routine, PickStep::position, c.arg);
    ASSERT_TRUE(st) << c.routine << ": " << st.error().message;
    EXPECT_EQ(rt::ascii_lower(session.alias()), c.alias) << c.routine;
    EXPECT_EQ(current(c.alias, c.field), c.expected) << c.routine << " " << c.arg;
  }
}

// Follows one client, BETA SA, from an incomplete name to every header field the pick fills, and
// checks that close and show keep their work apart.
TEST_F(PickersTest, TheClientPickTakesTheClientIntoTheHeader) {
  kind("va");
  state.doc.bene = "BETA";
  settings.tvainc = true;
  // No client has the status -1, so the value also shows whether the hook was called at all.
  rt::Decimal told = -1;
  settings.client_doc_type = [&](State&, const rt::Decimal& stva) { told = stva; };
  ASSERT_TRUE(run("bksoabl2", PickStep::position));
  ASSERT_TRUE(run("bksoabl2", PickStep::close));
  const Document& d = state.doc;
  EXPECT_EQ(d.bene, "BETA SA");
  EXPECT_EQ(d.lopae, "BETA SA");
  EXPECT_EQ(d.ccod, rt::Decimal(2));
  EXPECT_EQ(d.dest, rt::Decimal(2));
  EXPECT_EQ(d.acod, rt::Decimal(7));
  EXPECT_EQ(d.tred, "N");
  EXPECT_TRUE(d.cli_blocat);
  EXPECT_EQ(screen.codf_, "RO222");
  EXPECT_EQ(told, rt::Decimal(1));        // the document type follows the client's status
  EXPECT_TRUE(screen.refreshed.empty());  // repainting is the show step's
  ASSERT_TRUE(run("bksoabl2", PickStep::show));
  EXPECT_EQ(screen.refreshed, std::vector<std::string>{"bksoabl2"});
}

// Runs the partner and place pickers one after another on the same state without clearing it. The
// codes are chosen to differ from what the previous picks left: surs goes from 41 to 12 to 6, dest
// from 41 to 2 to 12 to 9, so a pick that writes nothing fails its check.
TEST_F(PickersTest, ThePartnerAndPlacePicksFillTheirOwnVariables) {
  kind("ts");
  state.doc.lopad = "DELTA";
  ASSERT_TRUE(run("dbksoabl", PickStep::position));
  ASSERT_TRUE(run("dbksoabl", PickStep::close));
  EXPECT_EQ(state.doc.lopad, "DELTA DEAL");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(3));
  EXPECT_EQ(state.doc.dest, rt::Decimal(41));  // the dealer's location, not its client code

  kind("re");
  state.line.tl = "f ";
  // The supplier here is a dealer found through dfur, so surs must be the location 41 and not the
  // client code 3, while the fiscal code is still the client's own.
  state.doc.furn = "D";
  ASSERT_TRUE(run("dfksoabl1", PickStep::position));
  EXPECT_EQ(rt::ascii_lower(session.alias()), "dfur");
  ASSERT_TRUE(run("dfksoabl1", PickStep::close));
  EXPECT_EQ(state.doc.furn, "DELTA DEAL");
  EXPECT_EQ(state.doc.surs, rt::Decimal(41));
  EXPECT_EQ(screen.codf_, "RO333");

  kind("ts");
  state.doc.lopad = "MAGAZIN";
  ASSERT_TRUE(run("ltsksoabl", PickStep::position));
  ASSERT_TRUE(run("ltsksoabl", PickStep::close));
  EXPECT_EQ(state.doc.lopad, "MAGAZIN");
  EXPECT_EQ(state.doc.dest, rt::Decimal(2));

  // The outside place fills both ends of the movement; 12 shows that the row came from lopae,
  // where the same name in lopa has 2.
  kind("ti");
  state.doc.lopae = "MAGAZIN";
  ASSERT_TRUE(run("leksoabl", PickStep::position));
  ASSERT_TRUE(run("leksoabl", PickStep::close));
  EXPECT_EQ(state.doc.lopae, "MAGAZIN");
  EXPECT_EQ(state.doc.dest, rt::Decimal(12));
  EXPECT_EQ(state.doc.surs, rt::Decimal(12));

  state.doc.lopae = "FURNIZOR B";
  ASSERT_TRUE(run("fksoabl4", PickStep::position));
  ASSERT_TRUE(run("fksoabl4", PickStep::close));
  EXPECT_EQ(state.doc.lopae, "FURNIZOR B");
  EXPECT_EQ(state.doc.surs, rt::Decimal(6));

  kind("co");
  state.doc.cdenu = "PROD";
  ASSERT_TRUE(run("coksoabl", PickStep::position));
  ASSERT_TRUE(run("coksoabl", PickStep::close));
  EXPECT_EQ(state.doc.cdenu, "PRODUCTIE");
  EXPECT_EQ(state.doc.dest, rt::Decimal(9));

  // This pick writes to the line and not to the header, and stores the place's code twice: in the
  // line's lp and in the window's fmlp.
  state.line.lopa = "DEP";
  ASSERT_TRUE(run("lksoabl", PickStep::position));
  ASSERT_TRUE(run("lksoabl", PickStep::close));
  EXPECT_EQ(state.line.lopa, "DEPOZIT");
  EXPECT_EQ(state.line.lp, rt::Decimal(1));
  EXPECT_EQ(vars.fmlp, rt::Decimal(1));
}

// The type depends on three things together: the firm's setting, the supplier's stva and the type
// the document had before. A type other than "int" stays as it was for a supplier with stva 0.
TEST_F(PickersTest, TheSupplierPickSetsTheDocumentTypeByTheSuppliersVatOnCollection) {
  struct Case {
    bool tvainc;
    const char* supplier;
    const char* codcv_before;
    const char* codcv_after;
  };
  const std::vector<Case> cases = {
      {false, "FURNIZOR B", "   ", "int"},  // the supplier applies VAT on collection
      {false, "FURNIZOR A", "int", "INT"},  // it does not: a former "int" is put in capitals
      {false, "FURNIZOR A", "FAC", "FAC"},
      {true, "FURNIZOR B", "FAC", "FAC"},  // a firm on VAT on collection keeps its type
  };
  // The state is not cleared between cases, so everything the outcome depends on is set again
  // here, the previous document type included.
  for (const Case& c : cases) {
    kind("re");
    settings.tvainc = c.tvainc;
    state.doc.furn = c.supplier;
    state.doc.codcv = c.codcv_before;
    ASSERT_TRUE(run("fksoabl1", PickStep::position));
    ASSERT_TRUE(run("fksoabl1", PickStep::close));
    EXPECT_EQ(state.doc.furn, c.supplier);
    EXPECT_EQ(lib::trimmed(state.doc.codcv), c.codcv_after) << c.supplier << c.codcv_before;
    // Character 9 of the name is its last letter, A or B, which maps to the codes F5 and F6. The
    // code reaches the page in the last case too, where the document type is left alone.
    EXPECT_EQ(screen.codf_, c.supplier[9] == 'A' ? "F5" : "F6");
  }
}

// A bar code leads to article 20: its sale price 3 becomes the proposed price and its green tax is
// 20 / 10 = 2. The mode is passed to both steps, as the close step is told how the pick was made.
TEST_F(PickersTest, TheArticlePickLoadsTheLineWithItsPriceProposal) {
  kind("va");
  state.line.codbar = "5942";
  ASSERT_TRUE(run("ksoabl", PickStep::position, 4));
  ASSERT_TRUE(run("ksoabl", PickStep::close, 4));
  EXPECT_EQ(state.line.artnr, rt::Decimal(20));
  EXPECT_EQ(lib::trimmed(state.line.dema), "PIULITA");
  EXPECT_EQ(vars.cath, "M6");
  EXPECT_EQ(state.line.tva, rt::Decimal(19));
  EXPECT_EQ(state.line.pftva, rt::Decimal(3));  // p2s("setmemv") from the sale price
  EXPECT_EQ(state.line.tverde, rt::Decimal(2));
}

// A query lookup closes on a row of its own cursor: that row is taken, and an article becomes
// the current row of the article table.
TEST_F(PickersTest, AQueryLookupsRowIsTakenFromItsCursor) {
  kind("va");
  // The cursor carries just the name, the code and the fiscal code, fewer fields than the client
  // table has; the pick must manage with these.
  auto cur = session.create_cursor("_frmgkclx", "denu C(40), codi N(5), codf C(13)");
  ASSERT_TRUE(cur) << cur.error().message;
  ASSERT_TRUE(session.insert_into("_frmgkclx", {{"denu", Value::character("GAMA")},
                                                {"codi", Value::numeric(4)},
                                                {"codf", Value::character("RO444")}}));
  ASSERT_TRUE(session.select("_frmgkclx"));
  // On its top row the client table would give ALFA SRL, so GAMA in the document proves that the
  // selected cursor was read.
  ASSERT_TRUE(session.area("cli")->go_top());  // the client table stands elsewhere
  ASSERT_TRUE(run("bksoabl2", PickStep::close));
  EXPECT_EQ(state.doc.bene, "GAMA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(4));

  // This cursor has no characteristics field. The "M8" expected below can come only from fmdc,
  // once it has been moved to article 30.
  auto art = session.create_cursor("_frmgkde", "artnr N(8), dema C(35)");
  ASSERT_TRUE(art);
  ASSERT_TRUE(session.insert_into(
      "_frmgkde", {{"artnr", Value::numeric(30)}, {"dema", Value::character("PIULITA")}}));
  ASSERT_TRUE(session.select("_frmgkde"));
  ASSERT_TRUE(run("ksoabl", PickStep::close, 1));
  EXPECT_EQ(state.line.artnr, rt::Decimal(30));
  EXPECT_EQ(vars.cath, "M8");
  EXPECT_EQ(session.area("fmdc")->value("artnr")->number(), rt::Decimal(30));

  // The insert leaves the cursor on the new row, whose article 99 is not in fmdc. The step must
  // fail and leave the line on article 30 from the pick before.
  ASSERT_TRUE(session.insert_into("_frmgkde", {{"artnr", Value::numeric(99)}}));
  ASSERT_TRUE(session.select("_frmgkde"));
  EXPECT_FALSE(run("ksoabl", PickStep::close, 1));  // no such article
  EXPECT_EQ(state.line.artnr, rt::Decimal(30));
}

// Two outcomes that must stay distinct: nothing found is a success that changes nothing, while a
// closed table or an unknown routine name is an error.
TEST_F(PickersTest, ATableAtItsEndTakesNothingAndAMissingTableIsAnError) {
  kind("va");
  state.doc.bene = "ZZZ";
  ASSERT_TRUE(run("bksoabl2", PickStep::position));
  ASSERT_TRUE(run("bksoabl2", PickStep::close));
  EXPECT_EQ(state.doc.bene, "ZZZ");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(0));

  // Both steps are tried with the table closed, since each has to find it on its own; the typed
  // text must survive both failures.
  ASSERT_TRUE(session.close("scoco"));
  state.doc.cdenu = "PROD";
  EXPECT_FALSE(run("coksoabl", PickStep::position));
  EXPECT_FALSE(run("coksoabl", PickStep::close));
  EXPECT_EQ(state.doc.cdenu, "PROD");
  EXPECT_FALSE(run("nuexista", PickStep::close));
}

TEST_F(PickersTest, TheWholePickBrowsesTakesTheRowLeftAndPutsTheTableBack) {
  kind("va");
  // An order by code, unlike the one the pick needs for seeking by name, so the check at the end
  // shows that the former order was put back.
  ASSERT_TRUE(session.area("cli")->set_order("codi"));
  state.doc.bene = "ALFA";
  // Plays the user moving down one row from ALFA SRL, where the browse opens, to BETA SA.
  screen.browse_to = [&] { ASSERT_TRUE(session.area("cli")->skip(1)); };
  ASSERT_TRUE(run("bksoabl2", PickStep::whole));
  EXPECT_EQ(state.doc.bene, "BETA SA");  // the row the browse was left on
  EXPECT_EQ(screen.titles, std::vector<std::string>{"CLIENTI"});
  EXPECT_EQ(screen.refreshed, std::vector<std::string>{"bksoabl2"});
  EXPECT_EQ(rt::ascii_lower(session.alias()), "fisdoc");
  EXPECT_EQ(rt::ascii_lower(session.area("cli")->order()), "codi");

  // After Esc the typed name stays and the client code is still 2 from the first pick; taking the
  // row the browse stood on would have made it 4, the code of GAMA.
  screen.choose = false;  // Esc
  screen.browse_to = nullptr;
  state.doc.bene = "GAMA";
  ASSERT_TRUE(run("bksoabl2", PickStep::whole));
  EXPECT_EQ(state.doc.bene, "GAMA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
}

// After the position step the table itself is restricted, so walking it from the top lists just
// what the lookup form would offer. Of the four kinds "ts" is refused by the user's rights and
// "ic" is left out in any case.
TEST_F(PickersTest, TheKindLookupShowsOnlyTheUsersKindsAndNeverIc) {
  settings.user_kind = [](std::string_view k) { return k != "ts"; };
  vars.detr = "";
  ASSERT_TRUE(run("feksoabl", PickStep::position));
  std::vector<std::string> shown;
  rt::WorkArea* a = session.area("fetr");
  ASSERT_TRUE(a->go_top());
  while (!a->eof()) {
    shown.push_back(lib::trimmed(a->value("cdetr")->text()));
    ASSERT_TRUE(a->skip(1));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"re", "va"}));  // no collection kind
  // The walk ended past the last row, where a close would take nothing, so the pointer is put on
  // the second kind, "va", first.
  ASSERT_TRUE(a->go_top());
  ASSERT_TRUE(a->skip(1));
  ASSERT_TRUE(run("feksoabl", PickStep::close));
  EXPECT_EQ(state.doc.fetr, "va");
  EXPECT_EQ(vars.detr, "VANZARE");
}

TEST_F(PickersTest, TheFormLookupListsOnlyTheFormsOfTheDocumentsKind) {
  // A second form for "va", so that the list has something to choose from and "AVI" has a row to
  // land on.
  ASSERT_TRUE(session.insert_into("fetr", {{"cdetr", Value::character("va")},
                                           {"detr", Value::character("VANZARE")},
                                           {"cdotr", Value::character("AV")},
                                           {"dotr", Value::character("AVIZ")}}));
  kind("va");
  vars.dotr = "AVI";
  ASSERT_TRUE(run("flksoabl", PickStep::position));
  EXPECT_EQ(current("fetr", "cdotr"), "AV");
  std::vector<std::string> shown;
  rt::WorkArea* a = session.area("fetr");
  ASSERT_TRUE(a->go_top());
  while (!a->eof()) {
    shown.push_back(current("fetr", "cdetr") + " " + current("fetr", "cdotr"));
    ASSERT_TRUE(a->skip(1));
  }
  // FA comes before AV, as the rows were added; by description AVIZ would precede FACTURA.
  EXPECT_EQ(shown, (std::vector<std::string>{"va FA", "va AV"}));
  ASSERT_TRUE(a->go_top());
  ASSERT_TRUE(run("flksoabl", PickStep::close));
  EXPECT_EQ(state.doc.fldo, "FA");
  EXPECT_EQ(vars.dotr, "FACTURA");
}

// Shows the landing for a known form, for "NA", which falls back to CH, and for the beginning "b",
// which finds BO. The close step then writes the form landed on back into flpl, so each case sets
// it anew.
TEST_F(PickersTest, ThePaymentFormLookupListsTheCollectionFormsOnTheCurrentOne) {
  struct Case {
    const char* flpl;
    const char* lands_on;
  };
  for (const Case& k : std::vector<Case>{{"BO", "BO"}, {"NA", "CH"}, {"", "CH"}, {"b", "BO"}}) {
    state.doc.flpl = k.flpl;
    ASSERT_TRUE(run("icksoabl", PickStep::position));
    EXPECT_EQ(current("fetr", "cdotr"), k.lands_on) << k.flpl;
    ASSERT_TRUE(run("icksoabl", PickStep::close));
    EXPECT_EQ(state.doc.flpl, k.lands_on);
  }
  rt::WorkArea* a = session.area("fetr");
  ASSERT_TRUE(a->go_top());
  int rows = 0;
  while (!a->eof()) {
    EXPECT_EQ(current("fetr", "cdetr"), "ic");
    ++rows;
    ASSERT_TRUE(a->skip(1));
  }
  // BO, CH and the FA that the fixture gives to every kind.
  EXPECT_EQ(rows, 3);
}

}  // namespace
}  // namespace trans
