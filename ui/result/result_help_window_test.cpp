/*
 * Drives the help window as a user would, with a real double click inside its event loop. SetUp
 * writes a three-row q/qhelp.dbf and closes it, so the window opens the file itself. The cases
 * check the text shown, and that the table stays open until the window object is destroyed.
 */
#include "ui/result/result_help_window.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class ResultHelpWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    // The Qt application has to exist before the first widget is built.
    ui::test::app();
    std::filesystem::create_directories(dir() / "q");
    auto t = session.create_table(
        file("q/qhelp.dbf"),
        {{"class", 'C', 10, 0}, {"topic", 'C', 20, 0}, {"details", 'M', 10, 0}}, "mk");
    ASSERT_TRUE(t);
    struct Row {
      const char *cls, *topic, *details;
    } rows[] = {{"altceva", "Nu", "alt text"},
                {"prezult", "Vizualizare", "click pe antet"},
                {"prezult", "Filtre", "click dreapta"}};
    for (const Row& r : rows) {
      ASSERT_TRUE(session.insert_into("mk", {{"class", Value::character(r.cls)},
                                             {"topic", Value::character(r.topic)},
                                             {"details", Value::memo(r.details)}}));
    }
    ASSERT_TRUE(session.close("mk"));
  }
  rt::Session session;
};

TEST_F(ResultHelpWindowTest, ShowsTheTextOfItsConditionAndADoubleClickEndsItsLoop) {
  struct Case {
    std::optional<std::string> condition;
    const char* caption;
    const char* text;
  };
  // Without a condition the default class filter matches two rows, and the first, "Vizualizare",
  // is shown; the second case reaches the other row by its topic.
  for (const Case& c : {Case{std::nullopt, "Vizualizare", "click pe antet"},
                        Case{"topic = \"Filtre\"", "Filtre", "click dreapta"}}) {
    auto w = c.condition ? ResultHelpWindow::open(session, dir().string(), *c.condition)
                         : ResultHelpWindow::open(session, dir().string());
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ((*w)->windowTitle().toStdString(),
              std::string(c.caption) + "  (DUBLU CLICK - Iesire)");
    EXPECT_EQ((*w)->text()->toPlainText().toStdString(), c.text);
    EXPECT_TRUE((*w)->text()->isReadOnly());
    EXPECT_FALSE((*w)->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE((*w)->isModal());
    // run() does not return until the window is closed, so the click is scheduled beforehand and
    // fires inside its loop.
    QTimer::singleShot(20, [&] { QTest::mouseDClick((*w)->text()->viewport(), Qt::LeftButton); });
    (*w)->run();
    EXPECT_FALSE((*w)->isVisible());
    // Closing has merely hidden the window; the table goes with the object, which reset()
    // destroys.
    EXPECT_TRUE(session.used("qhelp"));
    w->reset();
    EXPECT_FALSE(session.used("qhelp"));
  }
}

TEST_F(ResultHelpWindowTest, AMissingHelpTableIsAnErrorNamingIt) {
  auto w = ResultHelpWindow::open(session, (dir() / "nicaieri").string());
  ASSERT_FALSE(w);
  EXPECT_NE(w.error().message.find("qhelp"), std::string::npos) << w.error().message;
}

}  // namespace
}  // namespace ui
