/*
 * Drives a real choice window by mouse and button clicks and checks what it leaves behind in the
 * three objects it works on: the step switches, the table catalogue and the run's settings. Each
 * test builds the window on the fixture's switches and catalogue and on its own settings object,
 * with the temporary folder serving as both data and firm folder. Results are read after "Ok" or
 * "Renunta", because closing is what hands the settings over.
 */
#include "ui/structure/actstru_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// The window works on references to sw_ and vztru_, so both live in the fixture and outlast the
// window, which is a local of the test body. googletest builds a new fixture for each test, so a
// catalogue narrowed by one test is whole again in the next.
class ActstruWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The application object has to exist before the first widget is built.
    test::app();
    sql::Profile p;
    auto v = sql::Vztru::create({.profile = p, .macros = sql::test::macros_for(p)});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
  }
  std::string ppath() const { return dir().string() + "/"; }
  FormEnv env() {
    FormEnv e;
    e.messages = &messages_;
    return e;
  }
  // The click lands 5 pixels from the left edge, on the tick mark: a check box ignores clicks
  // outside its mark and text, and the middle of a wide box can be such a place.
  static void click(Chk* c) {
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
  }
  static bool ticked(const Chk* c) { return c->checkState() == Qt::Checked; }
  // One digit per box in the order of choice_boxes(), so "001111111" means that the first two
  // boxes are off and the other seven on.
  std::string boxes(const ActstruWindow& w) {
    std::string s;
    for (const sql::ChoiceBox& b : sql::choice_boxes()) s += ticked(w.box(b.choice)) ? '1' : '0';
    return s;
  }

  lib::ScriptedMessages messages_;
  std::optional<sql::Vztru> vztru_;
  sql::ActstruWSwitches sw_;  // every choice on, as the run sets them
};

TEST_F(ActstruWindowTest, TheWindowOpensWithNothingChosenAndRenuntaKeepsItSo) {
  lib::ASTRUCFG run(ppath());
  ActstruWindow w(env(), sw_, *vztru_, run, ppath(), ppath());
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.windowTitle(), "ACTUALIZARE STRUCTURI");
  EXPECT_EQ(boxes(w), "000000000");
  // The switches start with every choice on, so this shows that opening the window clears them.
  EXPECT_FALSE(sw_.any());
  EXPECT_EQ(w.pick_button()->text().toStdString(), std::to_string(vztru_->count()));
  EXPECT_EQ(w.box(sql::Choice::Doddb)->text().toStdString(), "&Stergere baza de date (Server)");

  click(w.box(sql::Choice::Dotot));
  EXPECT_EQ(boxes(w), "111111111");
  click(w.box(sql::Choice::Doddb));
  EXPECT_EQ(boxes(w), "001111111");
  // Seven boxes are still ticked here, so the empty switches below come from the cancel and not
  // from the clicks.
  w.cancel_button()->click();
  EXPECT_TRUE(w.released());
  EXPECT_FALSE(sw_.any());
}

TEST_F(ActstruWindowTest, OkKeepsTheChoicesAndTheSavedSettingsReachTheRun) {
  {
    // The file must be written before the window is built, since that is when its settings window
    // reads it.
    lib::ASTRUCFG saved(ppath());
    ASSERT_TRUE(saved.props().set("xmode", rt::Value::logical(true)));
    ASSERT_TRUE(saved.osettings().save(messages_));
  }
  lib::ASTRUCFG run(ppath());
  ActstruWindow w(env(), sw_, *vztru_, run, ppath(), ppath());
  ASSERT_TRUE(test::show_active(w));
  click(w.box(sql::Choice::Doddbc));
  click(w.box(sql::Choice::Dois));
  w.ok_button()->click();
  EXPECT_TRUE(w.released());
  // Two clicks leave four switches on: ticking one step can bring others with it.
  EXPECT_TRUE(sw_.doddbc && sw_.dochkdbc && sw_.dochkdbc2 && sw_.dois);
  EXPECT_FALSE(sw_.doddb || sw_.dochkdb || sw_.dosprocs || sw_.dosviews || sw_.dotot);
  EXPECT_TRUE(run.xmode());  // the settings window was never opened
}

TEST_F(ActstruWindowTest, TheSettingsWindowSavesAllEightOrOnlyChangesTheRun) {
  lib::ASTRUCFG run(ppath());
  ActstruWindow w(env(), sw_, *vztru_, run, ppath(), ppath());
  ASSERT_TRUE(test::show_active(w));
  w.config_button()->click();
  AstrucfgWindow* s = w.settings_window();
  ASSERT_TRUE(s->isVisible());
  EXPECT_EQ(s->windowTitle(), "CONFIGURARE ACTUALIZARE STRUCTURI");
  EXPECT_EQ(s->label("sqlpth")->text().toStdString(), "Sqlpth:");
  EXPECT_EQ(s->field("host")->toolTip().toStdString(), "sql-server hostname");
  ASSERT_NE(dynamic_cast<Chk*>(s->field("xmode")), nullptr);
  auto* host = dynamic_cast<Tb*>(s->field("host"));
  ASSERT_NE(host, nullptr);
  host->setText("srv9");
  s->ok_button()->click();  // hides, saves nothing
  EXPECT_FALSE(s->isVisible());
  EXPECT_FALSE(std::filesystem::exists(dir() / "actstru.xml"));
  // The hidden window keeps "srv9" in its field, so saving after reopening writes that value.
  w.config_button()->click();
  s->save_button()->click();
  EXPECT_TRUE(std::filesystem::exists(dir() / "actstru.xml"));
  w.ok_button()->click();
  EXPECT_EQ(run.text("host"), "srv9");

  // A separate object reads the file back, because run already got its host from the closing
  // window.
  lib::ASTRUCFG reader(ppath());
  reader.osettings().check();
  EXPECT_EQ(reader.text("host"), "srv9");
  EXPECT_EQ(reader.text("dclone"), "csv");
}

TEST_F(ActstruWindowTest, ThePickKeepsTheUnmarkedTablesAndACancelKeepsAll) {
  lib::ASTRUCFG run(ppath());
  ActstruWindow w(env(), sw_, *vztru_, run, ppath(), ppath());
  const size_t all = vztru_->count();
  // Empty stands for a cancelled pick. The hook captures it by reference, so filling it later
  // turns the same hook into a confirmed one.
  std::optional<std::set<std::string>> answer;
  w.browse = [&](const std::vector<sql::PickRow>& rows) {
    EXPECT_EQ(rows.size(), vztru_->count());
    return answer;
  };
  ASSERT_TRUE(test::show_active(w));
  w.pick_button()->click();
  EXPECT_EQ(vztru_->count(), all);
  // The keys handed back are the tables that stay, so two keys leave a count of 2.
  answer = std::set<std::string>{vztru_->items()[0].key, vztru_->items()[3].key};
  w.pick_button()->click();
  EXPECT_EQ(vztru_->count(), 2u);
  EXPECT_EQ(w.pick_button()->text().toStdString(), "2");
}

}  // namespace
}  // namespace ui
