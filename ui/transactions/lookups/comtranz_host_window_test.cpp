// The document window's lookups through the real lookup boxes and forms: a right click opens
// the partner lookup positioned by the host program, and closing it takes the row into the
// document, on a local firm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/partner_lookups.h"

namespace ui {
namespace {

using rt::Value;

// Stands in for the document screen: it stores the fiscal code it is given and lists the names of
// the routines refreshed, in order, so that a test can tell which refreshes a pick caused.
class Screen : public trans::PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view routine) override { refreshed.emplace_back(routine); }
  std::string codf() const override { return codf_; }
  void set_codf(std::string_view c) override { codf_ = std::string(c); }
  std::vector<std::string> refreshed;
  std::string codf_;
};

// Card services that report success without opening a window. The tests here only choose existing
// rows, so nothing is recorded.
class Cards : public ComtranzServices {
 public:
  bool cliuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool furuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool qmatnou(int, bool, std::string_view) override { return true; }
  void bronw() override {}
  void qmfmechng() override {}
};

// Builds a window with two lookup boxes, their two lookup forms and the host program between them,
// over a client table on disk. `boxes[i]` belongs with `lookups[i]`: 0 is the client pair, 1 the
// dealer pair.
class ComtranzHostWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    const std::string folder = dir().string() + "/";
    const sql::Profile p = trans::test::local_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("cli"), p,
                                        sql::test::macros_for(p), folder));
    // Creating the table may leave it open, so all areas are closed before the file is opened
    // again under the two aliases.
    session.close_all();
    // Both aliases open the same client file, shared, so the rows inserted once through `cli` are
    // also there for `dcli`.
    for (const char* alias : {"cli", "dcli"}) {
      rt::UseOptions o = rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(session.use(folder + sql::local_file_name(sql::test::table("cli")), o));
    }
    // The third number sets both dealer fields: 44 gives DEALER `deal` true and `dcod` 44, while 0
    // leaves ALFA and BETA as ordinary clients.
    for (auto [name, codi, dcod] : {std::tuple{"ALFA", 1, 0}, {"BETA", 2, 0}, {"DEALER", 3, 44}}) {
      ASSERT_TRUE(session.insert_into("cli", {{"denu", Value::character(name)},
                                              {"codi", Value::numeric(codi)},
                                              {"deal", Value::logical(dcod != 0)},
                                              {"dcod", Value::numeric(dcod)}}));
    }
    register_comtranz_host(hosts, context);
    set = std::make_unique<Frms>(env);
    host = &set->add(std::make_unique<Frm>(env));
    host->setObjectName("form1");
    host->set_kind(Frm::Kind::Modeless);
    host->resize(400, 200);
    // `kform` names the lookup a box opens and must match the name of one of the forms added
    // below. The fifth letter of the box name sets its height: `ctbkCli` has 'C' and sits at 10,
    // `ctbkLopad` has 'L' and sits at 60.
    for (auto [name, kform] : {std::pair{"ctbkCli", "frmgkclx"}, {"ctbkLopad", "frmgkclxD"}}) {
      auto* c = new grid::Ctbk(host);
      c->setObjectName(name);
      c->tb1->kform = kform;
      c->tb1->hostproc = "comtranz";
      c->setGeometry(10, name[4] == 'C' ? 10 : 60, 200, 24);
      boxes.push_back(c);
    }
    for (PartnerList l : {PartnerList::clients, PartnerList::dealers}) {
      auto lk = std::make_unique<PartnerLookup>(env, session, hosts, l, cards, state);
      lk->resize(300, 250);
      lk->query().set_folder(dir());
      lookups.push_back(&set->add(std::move(lk)));
    }
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  // The forms hold references to the session, registry, cards and state, so they are destroyed
  // here while those members still exist.
  void TearDown() override { set.reset(); }
  // Sets the document kind in the document itself and then through `setfex`, so that both agree
  // before a box is used.
  void kind(const char* ft) {
    state.doc.fetr = ft;
    state.setfex(ft);
  }
  // Plays one whole pick: type, right click, then Escape in the grid, which closes the lookup and
  // lets the host take the row. A failed ASSERT leaves only this helper, and the calling test goes
  // on to its own checks.
  void pick(grid::Ctbk* box, PartnerLookup* lookup, const char* typed) {
    box->tb1->setText(typed);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            box->tb1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box->tb1, &click);
    ASSERT_TRUE(lookup->isVisible());
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    ASSERT_FALSE(lookup->isVisible());
  }

  rt::Session session;
  trans::State state;
  Screen screen;
  Cards cards;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  ComtranzHostContext context{session, state, screen};
  std::unique_ptr<Frms> set;
  Frm* host = nullptr;
  std::vector<grid::Ctbk*> boxes;
  std::vector<PartnerLookup*> lookups;
};

// "BE" is only a prefix, so the lookup has to stand on BETA for its name and code 2 to reach the
// document.
TEST_F(ComtranzHostWindowTest, TheSaleClientBoxOpensOnTheTypedClientAndTakesIt) {
  kind("va");
  state.doc.bene = "BE";  // the box's variable
  pick(boxes[0], lookups[0], "BE");
  EXPECT_EQ(state.doc.bene, "BETA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
  EXPECT_EQ(screen.refreshed, std::vector<std::string>{"bksoabl2"});
  for (const auto& m : msgs.shown()) EXPECT_NE(m.kind, "warn") << m.text;
}

// Code and location come from different fields of the same row: `ccod` is DEALER's `codi`, 3, and
// `dest` is its `dcod`, 44.
TEST_F(ComtranzHostWindowTest, TheTransferDestinationBoxTakesTheDealersLocation) {
  kind("ts");
  state.doc.tsc2 = true;
  state.doc.lopad = "DEA";
  pick(boxes[1], lookups[1], "DEA");
  EXPECT_EQ(state.doc.lopad, "DEALER");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(3));
  EXPECT_EQ(state.doc.dest, rt::Decimal(44));
}

}  // namespace
}  // namespace ui
