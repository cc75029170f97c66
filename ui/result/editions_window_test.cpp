/*
 * Checks the window and its entry function on a real table with two editions in a temporary
 * folder. One test opens the window and closes it by a double click, the other leaves the table
 * out of the start root and expects the message alone.
 */
#include "ui/result/editions_window.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class EditionsWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    auto t = session.create_table(file("editiiw.dbf"), {{"gv_descr", 'M', 4, 0}}, "mk");
    ASSERT_TRUE(t);
    ASSERT_TRUE(session.insert_into("mk", {{"gv_descr", Value::memo("editia veche")}}));
    ASSERT_TRUE(session.insert_into("mk", {{"gv_descr", Value::memo("3.2: facturi noi")}}));
    // Closed again, so that the code under test has to open the table itself.
    ASSERT_TRUE(session.close("mk"));
    // This cursor becomes the selected area, which the call must leave selected.
    ASSERT_TRUE(session.create_cursor("lucru", "x C(1)"));
  }
  FormEnv env() {
    FormEnv e;
    e.messages = &msgs;
    return e;
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
};

TEST_F(EditionsWindowTest, ShowsTheLastEditionUnderTheVersionLabelAndADoubleClickCloses) {
  QString title, text, tip;
  bool read_only = false;
  // Registered before the call, because show_editii() blocks until the window closes. The hook
  // copies what it needs into locals, as the window is gone once the call returns, and its double
  // click is what ends the wait.
  test::when_modal_opens([&](QWidget& m) {
    auto& w = static_cast<EditionsWindow&>(m);
    title = w.windowTitle();
    text = w.text->toPlainText();
    tip = w.text->toolTip();
    read_only = w.text->isReadOnly();
    QTest::mouseDClick(w.text->viewport(), Qt::LeftButton);
  });
  show_editii(session, env(), dir().string(), dir().string(), "v3.2 / 15.11.2026");
  EXPECT_EQ(title, "v3.2 / 15.11.2026");
  EXPECT_EQ(text, "3.2: facturi noi");
  EXPECT_EQ(tip, "dublu click - iesire");
  EXPECT_TRUE(read_only);
  EXPECT_EQ(session.alias(), "LUCRU");
  EXPECT_FALSE(session.used("editiiw_show"));
}

TEST_F(EditionsWindowTest, WithoutTheTableInTheStartRootTheMessageNamesTheFile) {
  // The table exists in the program root but not in this folder, so the message shows that the
  // existence check goes by the second path.
  std::filesystem::create_directories(dir() / "start");
  show_editii(session, env(), dir().string(), (dir() / "start").string(), "v");
  ASSERT_EQ(msgs.shown().size(), 1u);
  EXPECT_EQ(msgs.shown()[0].title, "Eroare de configurare!");
  EXPECT_EQ(msgs.shown()[0].text,
            "Fisierul " + (dir() / "start" / "editiiw.dbf").string() + " nu exista..");
}

}  // namespace
}  // namespace ui
