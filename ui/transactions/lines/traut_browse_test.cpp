/*
 * Drives the modal list over a two-row table and checks the headers, the one writable column and
 * what an edit leaves in the table. show() blocks until the list closes, so the checks on the open
 * window run in a callback registered beforehand, and the table is read afterwards.
 */
#include "ui/transactions/lines/traut_browse.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class TrautBrowseTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    auto w = session.create_table(file("traut.dbf"),
                                  {{"no", 'N', 4, 0},
                                   {"dema", 'C', 35, 0},
                                   {"cath", 'C', 25, 0},
                                   {"cant", 'N', 10, 3},
                                   {"prva", 'N', 14, 4}},
                                  "traut");
    ASSERT_TRUE(w) << w.error().message;
    // Row 1 gets cant 2 and row 2 gets cant 4, both with prva 5, so an edit to 7 or 9 differs from
    // each starting value.
    for (int i = 1; i <= 2; ++i) {
      ASSERT_TRUE(session.insert_into("traut", {{"no", rt::Value::numeric(i)},
                                                {"dema", rt::Value::character("ART")},
                                                {"cant", rt::Value::numeric(i * 2)},
                                                {"prva", rt::Value::numeric(5)}}));
    }
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

TEST_F(TrautBrowseTest, OnlyTheQuantityIsEditableAndAnEditReachesTheWorkTable) {
  TrautBrowseList list(env, session, hosts);
  std::vector<std::string> headers;
  std::string title;
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* br = dynamic_cast<TrautBrowse*>(&w);
    ASSERT_NE(br, nullptr);
    auto* m = br->model();
    for (int c = 0; c < m->columnCount(); ++c) {
      headers.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
      EXPECT_EQ(m->column(c).writable, headers.back() == "cant") << headers.back();
    }
    // kolumn1 counts columns from 1 and the model from 0, hence the subtraction.
    const int cant = br->kolumn1("cant") - 1;
    const int prva = br->kolumn1("prva") - 1;
    br->grd1().setCurrentIndex(m->index(1, prva));
    EXPECT_FALSE(m->setData(m->index(1, prva), "9", Qt::EditRole));
    br->grd1().setCurrentIndex(m->index(1, cant));
    EXPECT_TRUE(m->setData(m->index(1, cant), "7", Qt::EditRole));
    // Escape ends the modal loop; without it show() below would not return.
    QTest::keyClick(&br->grd1(), Qt::Key_Escape);
  });
  list.show(trans::kApasatiEsc, {"no", "dema", "cath", "cant", "prva", "sstoc", "cmin"});
  // sstoc and cmin are not in this work table: no column for them.
  EXPECT_EQ(headers, (std::vector<std::string>{"NO", "DEMA", "CATH", "cant", "PRVA"}));
  auto* w = session.area("traut");
  // Records count from 1, so model row 1 is record 2: its cant went from 4 to 7, while the refused
  // "9" left prva at 5.
  ASSERT_TRUE(w->go(2));
  EXPECT_EQ(w->value("cant")->number(), rt::Decimal(7));
  EXPECT_EQ(w->value("prva")->number(), rt::Decimal(5));
}

}  // namespace
}  // namespace ui
