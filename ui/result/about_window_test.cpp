/*
 * Runs about() as a whole, from the choice of the root to the closed window. Two roots hold
 * editions tables that differ in their version text, so the version shown tells which root was
 * read. The window is modal, so each test that expects one registers its handler before the call.
 */
#include "ui/result/about_window.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// editii.dbf in the folders "prog" (the program root) and "start" (the start root), each with
// its own current edition.
class AboutWindowTest : public tst::TempDirTest {
 protected:
  // The version of each last row is the name of its folder, "prog" or "start". The row "1.0"
  // before it would show up in the result if the first row were taken instead of the last.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    for (const char* root : {"prog", "start"}) {
      std::filesystem::create_directories(dir() / root);
      auto t = session.create_table(file(std::string(root) + "/editii.dbf"),
                                    {{"gvar", 'C', 10, 0}, {"gv_data", 'C', 10, 0}}, "mk");
      ASSERT_TRUE(t);
      ASSERT_TRUE(session.insert_into("mk", {{"gvar", Value::character("1.0")}}));
      ASSERT_TRUE(session.insert_into(
          "mk", {{"gvar", Value::character(root)}, {"gv_data", Value::character("15.11.2026")}}));
      ASSERT_TRUE(session.close("mk"));
    }
    ASSERT_TRUE(session.create_cursor("lucru", "x C(1)"));
  }
  FormEnv env() {
    FormEnv e;
    e.messages = &msgs;
    return e;
  }
  AboutRoots roots(bool tamponvz) {
    return {(dir() / "prog").string(), (dir() / "start").string(), tamponvz};
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
};

TEST_F(AboutWindowTest, ShowsTheEditionOfTheRootInUseAndContinuareCloses) {
  struct Case {
    bool tamponvz;
    const char* version;
  };
  for (const Case& c : {Case{false, "prog"}, Case{true, "start"}}) {
    std::vector<std::string> lines;
    // about() returns only after the window is closed, and the window is gone by then, so the
    // handler copies the lines out before it clicks.
    test::when_modal_opens([&](QWidget& m) {
      lines = static_cast<AboutWindow&>(m).lines();
      static_cast<AboutWindow&>(m).continuare->click();
    });
    about(session, env(), roots(c.tamponvz), " SC Exemplu SRL", "a", {"Autor: firma noastra"});
    const std::vector<std::string> expected = {
        "PROGRAM DE GESTIUNE",
        std::string(10, ' ') + "SC Exemplu SRL" + std::string(11, ' '),
        c.version,
        "15.11.2026",
        "(varianta: pret gestiune = pret vanzare)",
        "Autor: firma noastra"};
    EXPECT_EQ(lines, expected) << c.version;
    EXPECT_EQ(session.alias(), "LUCRU");
  }
}

TEST_F(AboutWindowTest, AMissingEditionsTableIsNamedAndNoWindowOpens) {
  // The start root does hold a table, so the message also shows that with tamponvz false there is
  // no fallback to vzroot_.
  AboutRoots r{(dir() / "nicaieri").string(), (dir() / "start").string(), false};
  about(session, env(), r, "x", "b", {});
  ASSERT_EQ(msgs.texts("msgbox").size(), 1u);
  EXPECT_NE(msgs.texts("msgbox")[0].find("editii"), std::string::npos) << msgs.texts("msgbox")[0];
  EXPECT_EQ(session.alias(), "LUCRU");
}

}  // namespace
}  // namespace ui
