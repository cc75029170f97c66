// The header page frame in a document window over the test server's rows: each kind shows its
// page with the SQL back end's captions, and a client picked through the sale page's
// fiscal-code box from the server's client view fills what a pick by name fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/remote/sqlexec.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/controls/cedb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/partner_lookups.h"

namespace ui {
namespace {

using rt::Value;

// Each bool method answers true whatever it is asked and the void ones do nothing, so what the
// tests see comes from the lookups and the partner rows, not from these services.
class Cards : public ComtranzServices {
 public:
  bool cliuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool furuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool qmatnou(int, bool, std::string_view) override { return true; }
  void bronw() override {}
  void qmfmechng() override {}
};

// The active page's fiscal code is the frame's, as the form set wires it.
class FrameScreen : public trans::PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view) override {}
  // Before the first open() there is no frame: the code then reads as empty and set_codf drops
  // what it is given. This lets the host context be built on this screen before a window exists.
  std::string codf() const override { return frame ? frame->active_codf() : std::string(); }
  void set_codf(std::string_view c) override {
    if (frame) frame->set_active_codf(c);
  }
  HeaderFrame* frame = nullptr;
};

// A test calls open() for the window, then start() for the transaction kind, then works on the
// controls. The session and the document state outlive a window, so a test that opens a second one
// must clear what it doesn't want carried over.
class HeaderFrameServerTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    // With "insert ignore" a row that clashes with a unique key is skipped instead of failing the
    // statement. BETA SA is the client to pick in the tests: it alone has blocat 1 and gpret 1, so
    // its values can't be mistaken for defaults or for a neighbour's.
    firm.exec(
        "insert ignore into cli (denu, codi, codf, tred, acod, blocat, gpret, tplata) values "
        "('ALFA SRL', 1, 'RO111', 'N', 11, 0, 0, 10), ('BETA SA', 2, 'RO222', 'N', 12, 1, 1, 20), "
        "('GAMA', 3, 'RO333', 'N', 13, 0, 0, 30)");
    firm.exec("insert ignore into fur (denu, codi, codf) values ('FURNIZOR A', 5, 'F5')");
    load_views();
    // env is filled before open(), which builds the form set and the lookups from it.
    env.messages = &msgs;
    env.user_level = 2;
    env.context = &context;
    register_comtranz_host(hosts, host_context);
  }
  // The windows go first, while the members that the frame's callbacks write to through "this" are
  // still alive. Member destruction alone would free the editor lists before set.
  void TearDown() override { set.reset(); }

  // The document window with the frame and an article field below it.
  void open(trans::HeaderFrameSettings s = {}) {
    set = std::make_unique<Frms>(env);
    window = &set->add(std::make_unique<Frm>(env));
    window->setObjectName("comtranz");
    window->set_kind(Frm::Kind::Modeless);
    window->resize(820, 320);
    HeaderFrameLinks links;
    // The callbacks read article and the other members when they run, not when they are made, so
    // the field can be created after the frame.
    links.focus_article = [this] { article->setFocus(); };
    links.adauga = [this](bool e) { adauga = e; };
    links.edit_text = [this](const std::string& caption, const std::string& text,
                             std::optional<QColor> colour) -> std::optional<std::string> {
      editor_captions.push_back(caption);
      editor_colours.push_back(colour);
      editor_texts.push_back(text);
      return editor_result;
    };
    links.updfsd = [this] {
      ++header_writes;
      return rt::Status();
    };
    links.partners.pickers = &pickers;
    frame = new HeaderFrame(state, nullptr, session, msgs, s, "", false, std::move(links), window);
    frame->setGeometry(0, 0, 800, 200);
    screen.frame = frame;
    article = new QLineEdit(window);
    article->setObjectName("txtDema");
    article->setGeometry(10, 220, 200, 22);
    // The order fixes the indexes: lookups[0] is the client list, lookups[1] the supplier list.
    // open() only appends, so a test that opens again must clear the vector after set.reset(), or
    // index 0 still points into the destroyed window.
    for (PartnerList l : {PartnerList::clients, PartnerList::suppliers}) {
      auto lk = std::make_unique<PartnerLookup>(env, session, hosts, l, cards, state);
      lk->resize(300, 250);
      lk->query().set_folder(dir());
      lookups.push_back(&set->add(std::move(lk)));
    }
    ASSERT_TRUE(ui::test::show_active(*window));
  }
  // Puts the kind into the document and the state before Init, then lets chform turn the frame to
  // it. The issqs given here reaches only the kind's context; the frame has its own from the
  // settings passed to open(), so a test sets both.
  void start(const char* kind, bool issqs = false) {
    state.doc.fetr = kind;
    state.setfex(kind);
    trans::tr o;
    trans::TrContext c;
    c.issqs = issqs;
    ASSERT_TRUE(o.Init(kind, c));
    o.chform(*frame);
  }
  void leave_with(QWidget* w, Qt::Key key) {
    w->setFocus();
    QTest::keyClick(w, key);
  }
  // A right click on a lookup container: its lookup opens; Esc takes the row it stands on.
  void pick(grid::Ctbk* box, PartnerLookup* lookup, const char* typed) {
    // setText changes the box alone, not the document, so callers first store the same text in the
    // document variable behind the box.
    box->tb1->setText(typed);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            box->tb1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box->tb1, &click);
    ASSERT_TRUE(lookup->isVisible());
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    ASSERT_FALSE(lookup->isVisible());
  }

  // The window's views of the partners, as the server gives them.
  void load_views() {
    // cli is fetched twice, so the client list has two views, cli and dcli, each under its own
    // alias. sqlexec must give 1 for each query.
    for (auto [sql, alias] : {std::pair{"select * from cli", "cli"},
                              {"select * from cli", "dcli"},
                              {"select * from fur", "fur"}}) {
      ASSERT_EQ(rt::remote::sqlexec(session, firm.connection(), sql, alias), 1) << alias;
    }
  }

  sql::test::ServerFirm firm;
  rt::Session session;
  trans::State state;
  HeaderFrame* frame = nullptr;
  // The lambda looks at frame on each call, so the context can be built before a window and
  // follows the frame of the latest open().
  HeaderStateContext context{state,
                             [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  FrameScreen screen;
  Cards cards;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  // host_context and pickers are built from the session, state, vars and screen declared above
  // them; moving them higher would hand over members not yet constructed.
  ComtranzHostContext host_context{session, state, screen};
  trans::PickerVars vars;
  trans::PickerContext pickers{session, state, vars, screen, {}};
  std::unique_ptr<Frms> set;
  Frm* window = nullptr;
  QLineEdit* article = nullptr;
  std::vector<PartnerLookup*> lookups;
  std::optional<bool> adauga;
  std::vector<std::string> editor_captions, editor_texts;
  std::vector<std::optional<QColor>> editor_colours;
  std::optional<std::string> editor_result;
  int header_writes = 0;
};

TEST_F(HeaderFrameServerTest, EachKindShowsItsPageUnderTheServerCaptions) {
  for (const char* kind : {"va", "vr", "ts", "cc", "rx"}) {
    trans::HeaderFrameSettings s;
    s.issqs = true;
    ASSERT_NO_FATAL_FAILURE(open(s));
    start(kind, true);
    // Expected pages: rx 11, cc 3, ts 4 through its first letter, and va and vr both 2.
    const int page = std::string(kind) == "rx"   ? 11
                     : std::string(kind) == "cc" ? 3
                     : kind[0] == 't'            ? 4
                                                 : 2;
    EXPECT_EQ(frame->activepage(), page) << kind;
    EXPECT_TRUE(frame->page(page)->isVisible()) << kind;
    // Captions count from 0 and pages from 1, so index 3 is page 4. With issqs on it reads "ts",
    // and the page's field group is named "wtr" plus that caption.
    EXPECT_EQ(frame->page_captions()[3], "ts");
    EXPECT_EQ(frame->field_group(4)->objectName().toStdString(), "wtrts");
    set.reset();
    lookups.clear();
  }
}

TEST_F(HeaderFrameServerTest, AClientByFiscalCodeFromTheServerFillsWhatAPickByNameFills) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  state.doc.bene = "BETA";
  pick(frame->control_as<grid::Ctbk>(2, "ctbkCli"), lookups[0], "BETA");
  // A copy, because state.doc is emptied before the second pick.
  const trans::Document named = state.doc;
  EXPECT_EQ(lib::trimmed(named.bene), "BETA SA");
  EXPECT_EQ(lib::trimmed(frame->active_codf()), "RO222");
  set.reset();
  lookups.clear();

  state.doc = trans::Document{};
  // The client views are queried again, so the second pick starts from newly read rows and not
  // from where the first one left them.
  load_views();
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  *frame->codf(2) = "RO222";
  pick(frame->control_as<grid::Ctbk>(2, "ctbkCodfisc"), lookups[0], "RO222");
  const trans::Document coded = state.doc;
  EXPECT_EQ(coded.bene, named.bene);
  EXPECT_EQ(coded.ccod, named.ccod);
  EXPECT_EQ(coded.gpret, named.gpret);
  EXPECT_EQ(coded.acod, named.acod);
  EXPECT_EQ(coded.tplata, named.tplata);
  EXPECT_EQ(coded.cli_blocat, named.cli_blocat);
  // Equality alone would also hold if both picks left the flag false; BETA SA is stored as
  // blocked, so it must be true.
  EXPECT_TRUE(coded.cli_blocat);
  for (const auto& m : msgs.shown()) EXPECT_NE(m.kind, "warn") << m.text;
}

}  // namespace
}  // namespace ui
