// The filter lookups of a host window without a form set (the listing window, the stock list's
// dialog), on the list firm (offscreen): the container's boxes reach the five windows by their
// lookup names, the place box follows the place type, a pick reaches the filter object, and
// the tables the windows read are opened for them and let go after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "lists/flt/test_filter_container.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/filter_lookups.h"

namespace ui {
namespace {

class HostFilterLookups : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    folder = dir().string() + "/";
    lists::test::write_local(lists::test::ListFirm::standard(), dir().string());
    const sql::Profile p = trans::test::local_profile();
    for (const char* t : {"cli", "fur", "lopa"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder));
    }
    session.close_all();
    trans::test::open_tables(session, dir().string());
    env.messages = &msgs;
    env.user_level = 3;
    host = std::make_unique<QDialog>();
    host->resize(900, 600);
    c = new CntnFlt(o, 3, msgs, host.get());
    (new QVBoxLayout(host.get()))->addWidget(c);
    o.booted = true;
  }

  // The lookups attached to the container, their query files in the test folder.
  void attach() {
    lookups = std::make_unique<FltLookups>(env, session, o, folder);
    lookups->set_query_folder(dir().string());
    lookups->attach(*c);
    ASSERT_TRUE(test::show_active(*host));
  }
  void TearDown() override {
    delete c;
    lookups.reset();
    host.reset();
  }

  std::string folder;
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  lists::Flt o;
  std::unique_ptr<QDialog> host;
  CntnFlt* c = nullptr;
  std::unique_ptr<FltLookups> lookups;
};

TEST_F(HostFilterLookups, WithoutAFormSetABoxFindsNoLookupUntilTheContainerIsGivenThem) {
  EXPECT_EQ(c->ctbkdema()->tb1->lookup(), nullptr);
  attach();
  struct Case {
    int ctl;
    FltCtbk1* box;
    const char* lookup;
  };
  const Case cases[] = {
      {lists::kCtlPropriu, c->ctbklopa(), "frmgklp"},
      {lists::kCtlTerti, c->ctbklopa(), "frmgkcl"},
      {lists::kCtlCustodie, c->ctbklopa(), "frmgkfu"},
      {lists::kCtlGlobal, c->ctbklopa(), "frmgklp"},
      {lists::kCtlPropriu, c->ctbklopa(), "frmgklp"},
      {lists::kCtlPropriu, c->ctbkgrupa(), "frmgkgr"},
      {lists::kCtlPropriu, c->ctbkdema(), "frmgkdc"},
  };
  for (const Case& k : cases) {
    o.set_ctl(k.ctl);
    auto* found = dynamic_cast<FrmgKx*>(k.box->tb1->lookup());
    ASSERT_NE(found, nullptr) << k.ctl << " " << k.lookup;
    EXPECT_EQ(found->name(), k.lookup) << k.ctl;
    EXPECT_EQ(found, lookups->find(k.lookup));
    // A set without a host form of its own: every window is shrunk.
    EXPECT_TRUE(found->shrink) << k.lookup;
  }
}

TEST_F(HostFilterLookups, AnArticlePickedByARightClickReachesTheFilterObject) {
  attach();
  c->ctbkdema()->tb1->right_click();
  QApplication::processEvents();
  auto* k = dynamic_cast<FrmgKx*>(c->ctbkdema()->tb1->lookup());
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(test::show_active(*k));
  ASSERT_NE(k->model(), nullptr) << msgs.status_line();
  int row = -1;
  for (int r = 0; r < k->model()->rowCount(); ++r)
    if (k->model()
            ->data(k->model()->index(r, k->column_of("artnr")), Qt::DisplayRole)
            .toString()
            .trimmed() == "101")
      row = r;
  ASSERT_GE(row, 0);
  const std::string before = o.flt();
  k->grd1().setCurrentIndex(k->model()->index(row, 0));
  ASSERT_TRUE(k->model()->move_to(row));
  ASSERT_TRUE(k->cmdclose());
  EXPECT_EQ(o.artnr, 101);
  EXPECT_EQ(o.dema.substr(0, 8), "SURUB M1");
  EXPECT_EQ(c->ctbkdema()->tb1->text().left(8).toStdString(), "SURUB M1");
  EXPECT_TRUE(c->ctbkdema()->lists::FltBox::exact);
  // With the tick off the pick only shows; the tick then puts the exact fragment in.
  EXPECT_EQ(o.flt(), before);
  c->ctbkdema()->chk1->click();
  EXPECT_NE(o.flt().find("st.artnr = ?flt_artnr"), std::string::npos) << o.flt();
}

TEST_F(HostFilterLookups, TheTablesTheWindowsReadAreOpenedForThemAndLetGoAfter) {
  const char* theirs[] = {"fma", "dcli", "dfur", "lopa", "grdic"};
  for (const char* a : theirs) EXPECT_FALSE(session.used(a)) << a;
  ASSERT_TRUE(session.used("stoc"));
  attach();
  for (const char* a : theirs) EXPECT_TRUE(session.used(a)) << a;
  delete c;
  c = nullptr;
  lookups.reset();
  for (const char* a : theirs) EXPECT_FALSE(session.used(a)) << a;
  // The stock the session had open stays.
  EXPECT_TRUE(session.used("stoc"));
}

}  // namespace
}  // namespace ui
