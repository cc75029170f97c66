// The browses of the text-style dialog (offscreen): the stock list's "Materiale" browse that
// follows each change, and the picker browse taking or not taking a row.
#include "ui/lists/flt_browse.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class FltBrowseTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    env.messages = &msgs;
    ASSERT_TRUE(s.create_cursor("stoc", "artnr N(8), tl C(2), lp N(5)"));
    for (auto [artnr, tl, lp] : {std::tuple{100, " ", 1}, {101, " ", 2}, {103, "c", 41}})
      ASSERT_TRUE(s.insert_into("stoc", {{"artnr", Value::numeric(artnr)},
                                         {"tl", Value::character(tl)},
                                         {"lp", Value::numeric(lp)}}));
    ASSERT_TRUE(s.create_cursor("fma", "artnr N(8), dema C(40), cath C(40), grup N(3)"));
    ASSERT_TRUE(s.insert_into(
        "fma", {{"artnr", Value::numeric(100)}, {"dema", Value::character("SURUB")}}));
    s.set_outer(&v);
    lists::iniflt(v);
    b.query_folder = dir().string();
  }

  rt::Session s;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  lists::TextFilterVars v;
  FltBrowse b{env, s, hosts};
};

TEST_F(FltBrowseTest, TheStockListsBrowseShowsTheFilteredRowsAndGivesTheActivationBack) {
  QWidget owner;
  ASSERT_TRUE(test::show_active(owner));
  lists::TextFilter f(s, v, "listoc");
  b.attach(f);
  v.lp = 2;
  v.totl = 0;
  f.totiv('l');
  ASSERT_NE(b.materiale(), nullptr);
  EXPECT_TRUE(b.materiale()->isVisible());
  EXPECT_EQ(b.materiale()->p.title, "Materiale");
  ASSERT_NE(b.materiale()->model(), nullptr);
  EXPECT_EQ(b.materiale()->model()->rowCount(), 1);
  // The next change shows the same browse again, with the rows of the new condition.
  grid::Wbr1* first = b.materiale();
  v.totl = 1;
  f.totiv('l');
  EXPECT_EQ(b.materiale(), first);
  EXPECT_EQ(b.materiale()->model()->rowCount(), 3);
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
}

TEST_F(FltBrowseTest, ThePickerBrowseTakesTheRowOnlyWhenTheUserChoseIt) {
  lists::TextFilter f(s, v, "fisa");
  b.attach(f);
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    v.artnr = 0;
    QTimer::singleShot(0, [take] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      QTest::keyClick(w, take ? Qt::Key_Return : Qt::Key_Escape);
    });
    f.ksoabl();
    EXPECT_EQ(v.artnr, take ? 100 : 0);
  }
}

}  // namespace
}  // namespace ui
