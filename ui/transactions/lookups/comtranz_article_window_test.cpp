// The article box of a sale through the real article lookup: a right click opens
// "CAUTARE ARTICOL" on the typed name as the host program positions it, and the close loads
// the chosen article into the line with its price proposal, on a local firm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/lookups/comtranz_host.h"

namespace ui {
namespace {

using rt::Value;

// Accepts a browse at once, so no picker waits for a user, and notes the refreshed routines for
// the tests to compare.
class Screen : public trans::PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view routine) override { refreshed.emplace_back(routine); }
  std::string codf() const override { return {}; }
  void set_codf(std::string_view) override {}
  std::vector<std::string> refreshed;
};

// Builds a host form with one article box and the real lookup in the same form set, over three
// articles with stock. A test sets the document kind and the line's article name, then calls
// open_and_close and looks at the line, the screen and the two values noted while the lookup was
// open.
class ComtranzArticleWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    const std::string folder = dir().string() + "/";
    trans::test::make_tables(folder);
    trans::test::open_tables(session, folder);
    // PIULITA has stock 0, so a filter on nonzero stock would hide it and keep SURUB with 4 and
    // SAIBA with 2.
    for (auto [artnr, dema, prva, qty] :
         {std::tuple{10, "SURUB", 5, 4}, {20, "PIULITA", 3, 0}, {30, "SAIBA", 1, 2}}) {
      ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", Value::numeric(artnr)},
                                               {"dema", Value::character(dema)},
                                               {"prva", Value::numeric(prva)},
                                               {"tva", Value::numeric(19)}}));
      ASSERT_TRUE(session.insert_into("stoc", {{"artnr", Value::numeric(artnr)},
                                               {"lp", Value::numeric(1)},
                                               {"stoc", Value::numeric(qty)}}));
    }
    // The relation two lines below seeks in the order stoc has, by the article number padded to 8
    // places, so the order is set first. After that stoc.stoc follows the current row of fmdc, and
    // the lookup's Stoc column and the zero-stock filter both read it.
    ASSERT_TRUE(session.area("stoc")->set_order("alp"));
    ASSERT_TRUE(session.area("fmdc")->set_order(""));
    ASSERT_TRUE(session.area("fmdc")->set_relation("str(artnr,8)", "stoc"));
    // A second, shared opening of stoc under another alias has its own record position, apart from
    // the one the relation moves.
    ASSERT_TRUE(
        session.use(trans::test::table_path(folder, "stoc"),
                    rt::UseOptions::again_in_free_area("stnoskip", rt::dbf::OpenMode::Shared)));
    ASSERT_TRUE(session.select("fisdoc"));
    register_comtranz_host(hosts, context);
    set = std::make_unique<Frms>(env);
    host = &set->add(std::make_unique<Frm>(env));
    host->setObjectName("form1");
    host->set_kind(Frm::Kind::Modeless);
    host->resize(400, 200);
    box = new grid::Tbk(host);
    box->setObjectName("txtDema91");
    // The right click finds the lookup by kform, and the procedures registered above by hostproc.
    box->kform = "FRMGKDEX";
    box->hostproc = "comtranz";
    box->setGeometry(10, 10, 150, 24);
    auto f = std::make_unique<grid::FrmgKdex>(env, session, hosts);
    f->query().set_folder(dir());
    f->fullwidth = f->fullheight = false;
    f->resize(500, 300);
    f->lines_on_server = [] { return false; };
    f->fillarray("", "dema", "Denumire articol", 200);
    f->fillarray("stoc", "stoc", "Stoc", 85);
    f->fillarray("", "artnr", "Cod", 60);
    lookup = &set->add(std::move(f));
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  // The forms refer to env, session and hosts, so they are destroyed first, while those members
  // still live.
  void TearDown() override { set.reset(); }
  void open_and_close(const char* typed) {
    box->setText(typed);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &click);
    ASSERT_TRUE(lookup->isVisible());
    // Row and filter are noted before the close, because closing restores the filter.
    opened_on = lib::trimmed(session.area("fmdc")->value("dema")->text());
    filter_while_open = session.area("fmdc")->filter();
    // Escape runs the closing step too: the sale test finds the article in the line after it.
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    ASSERT_FALSE(lookup->isVisible());
  }

  rt::Session session;
  trans::State state;
  Screen screen;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  // Holds references to session, state and screen, so it must be declared after them.
  ComtranzHostContext context{session, state, screen};
  std::unique_ptr<Frms> set;
  Frm* host = nullptr;
  grid::Tbk* box = nullptr;
  grid::FrmgKdex* lookup = nullptr;
  std::string opened_on, filter_while_open;
};

TEST_F(ComtranzArticleWindowTest, TheSaleArticleBoxLoadsTheChosenArticleIntoTheLine) {
  state.doc.fetr = "va";
  state.setfex("va");
  state.line.dema = "PIU";
  open_and_close("PIU");
  EXPECT_EQ(opened_on, "PIULITA");
  EXPECT_EQ(state.line.artnr, rt::Decimal(20));
  EXPECT_EQ(lib::trimmed(state.line.dema), "PIULITA");
  // The price comes from prva of the chosen row: article 20 was stored with 3.
  EXPECT_EQ(state.line.pftva, rt::Decimal(3));
  EXPECT_EQ(screen.refreshed, std::vector<std::string>{"ksoabl"});
  // The lookup put back the article table's filter when it closed.
  EXPECT_EQ(session.area("fmdc")->filter(), "");
}

TEST_F(ComtranzArticleWindowTest, HiddenZeroStocksFilterTheLookupOfASaleOnly) {
  // Zero stocks are hidden in both passes, so the document kind alone makes the difference: va
  // gets the filter, re keeps an empty one.
  context.search.bkstz = true;
  for (const char* kind : {"va", "re"}) {
    state.doc.fetr = kind;
    state.setfex(kind);
    state.line.dema = "S";
    open_and_close("S");
    EXPECT_EQ(filter_while_open, std::string(kind) == "va" ? "stoc.stoc <> 0" : "") << kind;
  }
}

}  // namespace
}  // namespace ui
