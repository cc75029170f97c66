// The refresh of a 'public' generator's detail window on the test server: the work table is
// the adapter's live cursor, so the refresh drops the unsaved cell changes and reads the source
// again.
#include <gtest/gtest.h>

#include <QTest>

#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "flows/generation/test_variables.h"
#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"
#include "ui/base/forms/test_app.h"
#include "ui/flows/detail_window.h"

namespace ui {
namespace {

class PublicGen : public flows::FETRQRY {
 public:
  PublicGen(flows::GenerationServices s, sql::SQS& sqs) : FETRQRY(std::move(s), "pub"), sqs_(sqs) {
    dtform_type = "public";
    dtform_class = "cdetre";
  }

 protected:
  // Feeds traut with the lines of nd01, which is 15 once SEL has run. The order by rn makes record
  // numbers predictable: cant 4 is record 1, and a line added as rn 3 comes last.
  std::unique_ptr<flows::GenerationAdapter> make_adapter() override {
    return std::make_unique<flows::GenerationAdapter>(
        sql::AdapterServices{services().session, sqs_, services().messages}, "traut",
        "select rn, cant from srcl where nrdo = ?nd01 order by rn");
  }

 private:
  sql::SQS& sqs_;
};

TEST(MariaDbDetailWindow, RefreshOfAPublicGeneratorDropsTheEditsAndReadsTheSourceAgain) {
  ui::test::app();
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  link.exec("create table srcl (nrdo int, rn int, cant decimal(10,3))");
  // Both quantities of 15 are whole, so the mask starts without a point; the line of 16 would show
  // in the row count if the condition were lost.
  link.exec("insert into srcl values (15, 1, 4), (15, 2, 2), (16, 1, 9)");
  rt::Session session;
  flows::test::MapVariables vars;
  session.set_outer(&vars.resolver);
  lib::ScriptedMessages messages;
  sql::Handles handles;
  sql::SQS sqs(handles, messages, {db.connection_string(), db.name()}, true);
  FormEnv env;
  env.messages = &messages;
  env.user_level = 1;
  grid::HostRegistry hosts;
  DetailWindowsQt windows(env, session, hosts);
  flows::GenerationServices s{session, messages, vars};
  s.windows = &windows;
  PublicGen g(s, sqs);
  ASSERT_TRUE(g.SEL("rx", "FE", 15));
  bool ran = false;
  // Registered before DTBROW, which blocks until the window closes; the click on Ok at the end of
  // the handler lets it return.
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<DetailWindow*>(&top);
    ASSERT_NE(w, nullptr);
    grid::GridModel* m = w->model();
    const int cant = w->kolumn1("cant") - 1;
    ASSERT_GE(cant, 0);
    EXPECT_EQ(m->column(cant).input_mask.find('.'), std::string::npos) << "whole quantities";
    EXPECT_TRUE(m->setData(m->index(0, cant), "7", Qt::EditRole));
    // Added through the separate link while the window is open, so only a new read of the source
    // can bring it in. Its 1.25 also needs two decimals, which the whole quantities did not.
    link.exec("insert into srcl values (15, 3, 1.25)");
    EXPECT_TRUE(w->dorefresh());
    EXPECT_EQ(m->rowCount(), 3) << "the source read again";
    const std::string mask = m->column(cant).input_mask;
    // When the mask has no point, find gives npos and substr would throw; min turns that into the
    // mask's end, so the check fails on an empty string instead.
    EXPECT_EQ(mask.substr(std::min(mask.size(), mask.find('.'))), ".99")
        << "the masks follow the rows read again";
    EXPECT_EQ(m->data(m->index(2, cant), Qt::DisplayRole).toString().toStdString(), "1.25");
    rt::WorkArea* traut = session.area("traut");
    ASSERT_TRUE(traut->go(1));
    EXPECT_EQ(traut->value("cant")->number(), rt::Decimal(4)) << "the unsaved edit dropped";
    ran = true;
    QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);
  });
  g.DTBROW();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace ui
