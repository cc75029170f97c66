// The pickers of module `liste` with their browse (offscreen): the storage place the user
// takes in the browse is written, none when the browse is left; the supplier picker asks the
// browse only under the receipts total's window.
#include "ui/lists/lookups/list_pickers_browse.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class ListPickersBrowse : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    env.messages = &msgs;
    ASSERT_TRUE(s.create_cursor("lopa", "lp N(5), lopa C(30)"));
    ASSERT_TRUE(s.insert_into(
        "lopa", {{"lp", Value::numeric(3)}, {"lopa", Value::character("MAGAZIN 3")}}));
    ASSERT_TRUE(s.create_cursor("fur", "codi N(5), denu C(40)"));
    ASSERT_TRUE(s.insert_into(
        "fur", {{"codi", Value::numeric(2)}, {"denu", Value::character("ALT FURNIZOR")}}));
    b.query_folder = dir().string();
    attach(p, b);
  }

  // The next modal window answered by a key.
  static void answer(Qt::Key key) {
    QTimer::singleShot(0, [key] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      QTest::keyClick(w, key);
    });
  }

  rt::Session s;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  FltBrowse b{env, s, hosts};
  lists::ListPickerVars v;
  lists::ListPickers p{s, v};
};

TEST_F(ListPickersBrowse, ThePlaceTakenInTheBrowseIsWrittenNoneWhenLeft) {
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    v = {};
    answer(take ? Qt::Key_Return : Qt::Key_Escape);
    p.ltsksoabl();
    EXPECT_EQ(v.dest, take ? 3 : 0);
    EXPECT_EQ(v.lopad, take ? "MAGAZIN 3" : "");
  }
}

TEST_F(ListPickersBrowse, TheSupplierPickerBrowsesUnderTheReceiptsTotalOnly) {
  QWidget rectot;
  rectot.setObjectName("rectot");
  ASSERT_TRUE(test::show_active(rectot));
  answer(Qt::Key_Return);
  p.fksoabl();
  EXPECT_EQ(v.furn, "ALT FURNIZOR");
  EXPECT_EQ(v.surs, 2);
  rectot.setObjectName("altceva");
  v = {};
  p.fksoabl();  // no browse: a modal window would wait here for ever
  EXPECT_EQ(v.surs, 2);
  EXPECT_TRUE(v.furn.empty());
}

}  // namespace
}  // namespace ui
