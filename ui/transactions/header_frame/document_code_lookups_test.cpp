// The document-type and issued-code boxes of the header frame, with their lookups answered by
// the host module "agst", on a program root holding small code tables.
#include "ui/transactions/header_frame/document_code_lookups.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/transaction_objects/tr_object.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/header_frame/header_frame.h"

namespace ui {
namespace {

using rt::Value;

// One row of a code table; vanz = 1 offers the code to sales and cump = 1 to purchases, as the
// lists expected below show.
struct CodeRow {
  const char* code;
  const char* name;
  int vanz, cump;
};

// Holds one program root, document state and host registry for a whole test, while open builds a
// new window for each case. A test changes state.doc and agst.tvainc, opens a lookup with a right
// click, moves in its grid and closes it, then compares the document with the expected row.
class DocumentCodeLookupsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Comes first, since Qt widgets need an application object before they are made.
    ui::test::app();
    folders.set(data::FolderRole::vzroot, dir().string());
    // INT/int and FCT/fct differ only in letter case, so a comparison that ignored case would mix
    // them up. RCP belongs to purchases only, and NUL to neither side, so it must not turn up in a
    // list.
    table("codcv", "dencv",
          {{"INT", "Intern", 1, 1},
           {"int", "Intern TVA incasare", 1, 1},
           {"FCT", "Factura", 1, 0},
           {"fct", "Factura TVA incasare", 1, 0},
           {"RCP", "Receptie", 0, 1},
           {"NUL", "Niciuna", 0, 0}});
    table("codem", "denem", {{"OBS", "Obisnuit", 1, 1}, {"X01", "Special", 0, 1}});
    env.messages = &msgs;
    env.user_level = 2;
    env.context = &context;
    register_agst_host(hosts, agst);
  }
  // Destroys the window, frame and lookups while the session, state and host context they refer to
  // still exist.
  void TearDown() override { set.reset(); }

  // Writes a code table of the program root, with t serving as alias, code column and index tag
  // alike. The ASSERT macros leave only this function, so SetUp goes on after a failure here.
  void table(const char* t, const char* name, std::initializer_list<CodeRow> rows) {
    auto a = session.create_table(
        file(std::string(t) + ".dbf"),
        {{t, 'C', 3}, {name, 'C', 30}, {"descr", 'C', 40}, {"vanz", 'N', 1}, {"cump", 'N', 1}});
    ASSERT_TRUE(a);
    for (const CodeRow& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{t, Value::character(r.code)},
                                 {name, Value::character(r.name)},
                                 {"descr", Value::character(std::string("despre ") + r.code)},
                                 {"vanz", Value::numeric(r.vanz)},
                                 {"cump", Value::numeric(r.cump)}}));
    }
    // Indexed on the code, where capitals sort before small letters: FCT, INT, fct, int.
    rt::cdx::TagSpec tag;
    tag.expression = t;
    tag.tag = t;
    ASSERT_TRUE((*a)->index_on(tag));
    // Closed again, so that the code under test has to open the table through the openers.
    ASSERT_TRUE(session.close(t));
  }

  // The document window with the header frame and the code lookups of its form set.
  void open(const char* kind) {
    // Assigning the new set destroys an earlier one with its forms, so pointers from a previous
    // open must not be used afterwards.
    set = std::make_unique<Frms>(env);
    window = &set->add(std::make_unique<Frm>(env));
    window->setObjectName("comtranz");
    window->set_kind(Frm::Kind::Modeless);
    window->resize(820, 320);
    // The window is the parent and deletes the frame, so the fixture keeps only a plain pointer.
    frame = new HeaderFrame(state, nullptr, session, msgs, {}, "", false, {}, window);
    frame->setGeometry(0, 0, 800, 200);
    forms = add_document_code_lookups(*set, env, session, hosts);
    for (grid::FrmgK* f :
         {forms.types_sale, forms.types_purchase, forms.issued_sale, forms.issued_purchase}) {
      f->resize(400, 200);
    }
    // Needs both the frame's boxes and the forms, so it follows the two steps that make them.
    bound = bind_document_code_lookups(*frame, forms);
    // Set after the host was registered; this works because the registry's functions hold a
    // pointer to agst. The frame is looked up when the repaint runs.
    agst.refresh = [this] { frame->refresh(); };
    ASSERT_TRUE(ui::test::show_active(*window));
    // fetr is one of the variables the host passes to the procedures, so it must hold the kind
    // before a lookup opens.
    state.doc.fetr = kind;
    state.setfex(kind);
    trans::tr o;
    trans::TrContext c;
    ASSERT_TRUE(o.Init(kind, c));
    // Brings the page of this kind to the front; page() and box() depend on it.
    o.chform(*frame);
  }
  int page() const { return frame->activepage(); }
  // Looks on the active page only; null when that page has no such box.
  grid::Tbk* box(const char* field) { return frame->control_as<grid::Tbk>(page(), field); }
  // A right click on the box opens its lookup.
  grid::FrmgK* open_lookup(const char* field) {
    grid::Tbk* tb = box(field);
    if (!tb) return nullptr;
    // The position is given both in the box's own coordinates and on the screen, as a real right
    // click would carry it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), tb->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers at once, so the lookup has had its chance to open before the next line.
    QApplication::sendEvent(tb, &click);
    // Returns the bound form whether or not it opened, so callers check isVisible as well.
    return tb->lookup();
  }
  // The codes the lookup's grid shows, in its order.
  static std::vector<std::string> shown(grid::FrmgK& lookup) {
    // Reads column 0, the code column that the lookup's constructor adds first. A lookup without a
    // model gives an empty list.
    std::vector<std::string> out;
    if (!lookup.model()) return out;
    for (int r = 0; r < lookup.model()->rowCount(); ++r) {
      out.push_back(lib::trimmed(lookup.model()
                                     ->data(lookup.model()->index(r, 0), Qt::DisplayRole)
                                     .toString()
                                     .toStdString()));
    }
    return out;
  }
  // The code of the row the lookup stands on.
  std::string current(grid::FrmgK& lookup) {
    // Asks the cursor behind the grid, not the grid itself. A missing cursor or one at its end
    // gives an empty string.
    rt::WorkArea* a = session.area(lookup.grsource);
    if (!a || a->eof()) return {};
    return lib::trimmed(a->value(size_t{0})->text());
  }
  // The user, in the lookup as the window system activates it, moves down `rows` rows.
  void move_down(grid::FrmgK& lookup, int rows) {
    // With no rows to move the window is not activated either, and the lookup stays on the row it
    // opened on.
    if (rows == 0) return;
    ASSERT_TRUE(ui::test::show_active(lookup));
    for (int i = 0; i < rows; ++i) QTest::keyClick(&lookup.grd1(), Qt::Key_Down);
  }
  // Escape does not cancel here: the tests below find the current row's code in the document after
  // this call. Pending events are then run, so that whatever the closing queued is done before the
  // checks.
  void close_with_escape(grid::FrmgK& lookup) {
    QTest::keyClick(&lookup.grd1(), Qt::Key_Escape);
    QApplication::processEvents();
  }
  void expect_no_warning() {
    for (const auto& m : msgs.shown()) EXPECT_NE(m.kind, "warn") << m.text;
  }

  // The order of the members matters: openers, context and agst keep references to members
  // declared above them, and set, declared after those, is destroyed before them.
  rt::Session session;
  data::FolderRoles folders;
  lib::ScriptedMessages msgs;
  data::TableOpeners openers{session, folders, msgs};
  trans::State state;
  HeaderStateContext context{state,
                             [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  FormEnv env;
  grid::HostRegistry hosts;
  AgstHostContext agst{session, openers, state};
  std::unique_ptr<Frms> set;
  Frm* window = nullptr;
  HeaderFrame* frame = nullptr;
  DocumentCodeForms forms;
  int bound = 0;
};

TEST_F(DocumentCodeLookupsTest, EachCodeBoxOfTheFrameGetsItsForm) {
  struct Case {
    const char* kind;
    int page;
    const char* field;
    const char* form;
    // Purchases ("re") stand on page 1 and sales ("va") on page 2, each with its own pair of
    // forms.
    const char* title;
  } cases[] = {{"re", 1, "codcv", "Frmgkccr", "Tip document"},
               {"re", 1, "codem", "frmgkcer", "Tip emis"},
               {"va", 2, "codcv", "Frmgkccv", "Tip document"},
               {"va", 2, "codem", "frmgkcev", "Tip emis"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.field);
    ASSERT_NO_FATAL_FAILURE(open(c.kind));
    // Four for either kind, because the boxes of every page exist from the start and not just
    // those of the page shown.
    EXPECT_EQ(bound, 4);
    EXPECT_EQ(page(), c.page);
    grid::Tbk* tb = box(c.field);
    ASSERT_NE(tb, nullptr);
    ASSERT_NE(tb->lookup(), nullptr);
    EXPECT_EQ(tb->lookup()->name(), c.form);
    EXPECT_EQ(tb->lookup()->hostproc, "agst");
    // lookup() returns the general form type; the title can be read only through
    // DocumentCodeLookup.
    auto* lookup = dynamic_cast<DocumentCodeLookup*>(tb->lookup());
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->title(), c.title);
    // Takes the old window down before the next open; otherwise the new set would be made while
    // the old one still exists.
    set.reset();
  }
}

// Traced for "va": vanz = 1 leaves INT, int, FCT and fct, and without tvainc the small-letter
// codes drop out, giving FCT and INT. For "re", cump = 1 leaves INT, int and RCP whatever tvainc
// says. X01 has vanz = 0, so sales see only OBS.
TEST_F(DocumentCodeLookupsTest, EachBoxListsTheCodesOfItsSide) {
  struct Case {
    const char* kind;
    bool tvainc;
    const char* field;
    std::vector<std::string> codes;
  } cases[] = {
      // A firm without VAT on collection offers sales the capital codes only.
      {"va", false, "codcv", {"FCT", "INT"}},
      {"va", true, "codcv", {"FCT", "INT", "fct", "int"}},
      {"re", false, "codcv", {"INT", "RCP", "int"}},
      {"re", true, "codcv", {"INT", "RCP", "int"}},
      {"va", false, "codem", {"OBS"}},
      {"re", false, "codem", {"OBS", "X01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.field + (c.tvainc ? " tvainc" : ""));
    // The registered host reads the flag at each call, so setting it here is enough and nothing is
    // registered again.
    agst.tvainc = c.tvainc;
    ASSERT_NO_FATAL_FAILURE(open(c.kind));
    grid::FrmgK* lookup = open_lookup(c.field);
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(lookup->isVisible());
    EXPECT_EQ(shown(*lookup), c.codes);
    close_with_escape(*lookup);
    EXPECT_FALSE(lookup->isVisible());
    expect_no_warning();
    set.reset();
  }
}

// The downs count rows from the document's own code. Sales list FCT, INT, fct, int, so two down
// from FCT is fct; purchases list INT, RCP, int, so one down from INT is RCP. Only the code "int"
// sets stvai to 1.
TEST_F(DocumentCodeLookupsTest, ATypePickSetsTheCodeItsNameAndVatOnCollection) {
  struct Case {
    const char* kind;
    const char* before;  // the document's code when the lookup opens (it opens on it)
    int downs;           // rows moved down before the pick
    const char* code;
    const char* name;
    int stvai;
  } cases[] = {
      {"va", "int", 0, "int", "Intern TVA incasare", 1},  {"va", "FCT", 0, "FCT", "Factura", 0},
      {"va", "FCT", 2, "fct", "Factura TVA incasare", 0},  // lower case, yet not "int"
      {"re", "int", 0, "int", "Intern TVA incasare", 1},  {"re", "INT", 1, "RCP", "Receptie", 0},
  };
  // Needed for the small-letter sale codes: without it "int" and "fct" would not be in the sale
  // list.
  agst.tvainc = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.code);
    state.doc = trans::Document{};
    state.doc.codcv = c.before;
    // Starts from the opposite value, so the check passes only if the pick really wrote stvai.
    state.doc.stvai = rt::Decimal(c.stvai == 1 ? 0 : 1);  // the wrong mark, put right by the pick
    ASSERT_NO_FATAL_FAILURE(open(c.kind));
    grid::FrmgK* lookup = open_lookup("codcv");
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(lookup->isVisible());
    EXPECT_EQ(current(*lookup), c.before) << "the list opens on the document's code";
    move_down(*lookup, c.downs);
    close_with_escape(*lookup);
    // Trimmed because a character field comes back padded to its width, here 3 for the code and 30
    // for the name.
    EXPECT_EQ(lib::trimmed(state.doc.codcv), c.code);
    EXPECT_EQ(lib::trimmed(state.doc.dencv), c.name);
    EXPECT_EQ(state.doc.stvai, rt::Decimal(c.stvai));
    EXPECT_EQ(lib::trimmed(box("codcv")->text().toStdString()), c.code);
    EXPECT_EQ(frame->control_as<Tb>(page(), "txtDencv")->text().toStdString(),
              "(" + std::string(c.name) + ")")
        << "the window is repainted after the pick";
    expect_no_warning();
    set.reset();
  }
}

// Opens several lookups in one window without rebuilding it, so each step starts from the code the
// previous one left: FCT, two down to fct, one down to int, then int again with no move. The
// issued-code lookup in between must not disturb this.
TEST_F(DocumentCodeLookupsTest, EachOpeningListsAfreshAndGivesBackTheSelectedArea) {
  agst.tvainc = true;
  state.doc.codcv = "FCT";
  ASSERT_NO_FATAL_FAILURE(open("va"));
  // Leaves a cursor of the test's own selected, so that a lookup which failed to restore the work
  // area would be noticed.
  ASSERT_TRUE(session.create_cursor("mine", "x N(1)"));
  struct Step {
    const char* field;
    const char* opens_on;
    int downs;
    const char* code;
  } steps[] = {{"codcv", "FCT", 2, "fct"},
               {"codem", "", 0, "OBS"},  // the document has no issued code yet
               {"codcv", "fct", 1, "int"},
               {"codcv", "int", 0, "int"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.field) + " " + s.code);
    grid::FrmgK* lookup = open_lookup(s.field);
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(lookup->isVisible());
    if (std::string(s.field) == "codcv") {
      EXPECT_EQ(shown(*lookup), (std::vector<std::string>{"FCT", "INT", "fct", "int"}));
    }
    // An empty opens_on means the document has no code to open on, so the starting row is not
    // checked.
    if (*s.opens_on) {
      EXPECT_EQ(current(*lookup), s.opens_on);
    }
    move_down(*lookup, s.downs);
    close_with_escape(*lookup);
    EXPECT_FALSE(lookup->isVisible());
    EXPECT_EQ(lib::trimmed(std::string(s.field) == "codcv" ? state.doc.codcv : state.doc.codem),
              s.code);
    // Checked after each step, as each lookup selects areas of its own. The alias comes back in
    // capitals though it was created as "mine".
    EXPECT_EQ(session.alias(), "MINE") << "the work area selected before the lookup";
  }
  // The last type picked was int, which sets the mark.
  EXPECT_EQ(state.doc.stvai, rt::Decimal(1));
  expect_no_warning();
}

// Purchases list OBS and X01, so one row down from OBS gives X01; sales list OBS alone.
TEST_F(DocumentCodeLookupsTest, AnIssuedCodePickSetsTheCodeAndItsName) {
  struct Case {
    const char* kind;
    int downs;
    const char* code;
    const char* name;
  } cases[] = {
      {"re", 0, "OBS", "Obisnuit"}, {"re", 1, "X01", "Special"}, {"va", 0, "OBS", "Obisnuit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.code);
    state.doc = trans::Document{};
    // A type and mark that belong together, so any change made by the issued-code pick would show
    // in the checks at the end.
    state.doc.codcv = "int";
    state.doc.stvai = rt::Decimal(1);
    state.doc.codem = "OBS";
    ASSERT_NO_FATAL_FAILURE(open(c.kind));
    grid::FrmgK* lookup = open_lookup("codem");
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(lookup->isVisible());
    move_down(*lookup, c.downs);
    close_with_escape(*lookup);
    EXPECT_EQ(lib::trimmed(state.doc.codem), c.code);
    EXPECT_EQ(lib::trimmed(state.doc.denem), c.name);
    EXPECT_EQ(lib::trimmed(box("codem")->text().toStdString()), c.code);
    // The issued code leaves the document type alone.
    EXPECT_EQ(state.doc.codcv, "int");
    EXPECT_EQ(state.doc.stvai, rt::Decimal(1));
    expect_no_warning();
    set.reset();
  }
}

// The member pointers let one loop check codcv with dencv and codem with denem. With tvainc left
// false the first rows are FCT for sales, INT for purchases and OBS for the issued codes.
TEST_F(DocumentCodeLookupsTest, AnUnknownCodeTypedAndLeftOpensTheListOnItsFirstRow) {
  struct Case {
    const char* kind;
    const char* field;
    std::string trans::Document::*code;
    std::string trans::Document::*name;
    const char* taken;
    const char* taken_name;
  } cases[] = {
      {"va", "codcv", &trans::Document::codcv, &trans::Document::dencv, "FCT", "Factura"},
      {"re", "codcv", &trans::Document::codcv, &trans::Document::dencv, "INT", "Intern"},
      {"re", "codem", &trans::Document::codem, &trans::Document::denem, "OBS", "Obisnuit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.field);
    state.doc = trans::Document{};
    ASSERT_NO_FATAL_FAILURE(open(c.kind));
    grid::Tbk* tb = box(c.field);
    ASSERT_NE(tb, nullptr);
    tb->setFocus();
    // Three letters fill the code's width and match no row of either table.
    QTest::keyClicks(tb, "ZZZ");
    // Tab moves the focus away, and it is leaving the box that opens the lookup; pending events
    // are run before the check.
    QTest::keyClick(tb, Qt::Key_Tab);
    QApplication::processEvents();
    grid::FrmgK* lookup = tb->lookup();
    ASSERT_TRUE(lookup->isVisible()) << "leaving the box after typing opens the lookup";
    EXPECT_EQ(state.doc.*c.code, "ZZZ") << "the box wrote what was typed";
    EXPECT_EQ(current(*lookup), c.taken) << "an unknown code is not in the list";
    // Closing takes the first row, so the unknown code is replaced by a listed one and its name is
    // filled in.
    close_with_escape(*lookup);
    EXPECT_EQ(lib::trimmed(state.doc.*c.code), c.taken);
    EXPECT_EQ(lib::trimmed(state.doc.*c.name), c.taken_name);
    expect_no_warning();
    set.reset();
  }
}

// Uses a registry and context of its own, because SetUp has already filled the fixture's with
// openers that find the tables.
TEST_F(DocumentCodeLookupsTest, AFailedStepIsToldAndLeavesTheDocumentAlone) {
  // A program root without the code tables.
  data::FolderRoles empty;
  empty.set(data::FolderRole::vzroot, (dir() / "nowhere").string());
  data::TableOpeners none{session, empty, msgs};
  grid::HostRegistry registry;
  AgstHostContext bare{session, none, state};
  // Without this the failed step would answer false but show no message.
  bare.messages = &msgs;
  int refreshed = 0;
  bare.refresh = [&] { ++refreshed; };
  register_agst_host(registry, bare);
  state.doc.codcv = "FCT";
  state.doc.dencv = "Factura";
  state.doc.stvai = rt::Decimal(1);
  grid::HostCall call;
  // kbri is called with the name of the box, while kbrs further down takes the name of the form.
  call.name = "txtCodcv15";
  // The registry answers with an optional, so this tells a step that ran and failed from an empty
  // answer.
  EXPECT_EQ(registry.call("agst", "kbri", call), std::optional<bool>(false));
  EXPECT_EQ(state.doc.codcv, "FCT");
  EXPECT_EQ(state.doc.dencv, "Factura");
  EXPECT_EQ(state.doc.stvai, rt::Decimal(1)) << "a failed step writes nothing back";
  EXPECT_FALSE(msgs.texts("warn").empty());
  // A name the procedures do not know is no failure and repaints nothing.
  call.name = "txtOther";
  EXPECT_EQ(registry.call("agst", "kbri", call), std::optional<bool>(true));
  call.name = "frmgklp";
  EXPECT_EQ(registry.call("agst", "kbrs", call), std::optional<bool>(true));
  EXPECT_EQ(refreshed, 0);
  // A known form name makes kbrs ask for the repaint even though no list was built, so the count
  // goes from 0 to 1.
  call.name = "Frmgkccv";
  EXPECT_EQ(registry.call("agst", "kbrs", call), std::optional<bool>(true));
  EXPECT_EQ(refreshed, 1);
}

}  // namespace
}  // namespace ui
