// The way in to the user scripts: only levels 1 and 2 reach the list, which opens over the
// partner table and leaves the session as it found it.
#include "ui/nomenclatures/scripts/retusuri_command.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/scripts/test_user_scripts.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class RetusuriCommandTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    std::filesystem::create_directories(file("date"));
    app_.folders().set(data::FolderRole::vzroot, file(""));
    app_.folders().set(data::FolderRole::dpath, file("date/"));
    app_.set("uname", rt::Value::character("ion"));
    nom::test::make_partners(file("date/"));
    nom::test::make_retusuri(file(""), {nom::test::row(1, "Unu", "record")});
    ASSERT_TRUE(session_.create_cursor("other", "x C(1)"));
  }
  void level(int n) { app_.set("ulevel", rt::Value::numeric(rt::Decimal(n))); }

  shell::App app_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  grid::HostRegistry hosts_;
  nom::ScriptRegistry registry_;
  RetusuriCommandEnv env_{app_, session_, messages_, hosts_, registry_, nullptr};
};

TEST_F(RetusuriCommandTest, UsersAboveLevelTwoAreRefused) {
  for (int n : {3, 4, 6}) {
    messages_.clear();
    level(n);
    retusuri(env_, "fur");
    EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{"Operatie interzisa pt nivelul " +
                                                                std::to_string(n) + ". "});
    EXPECT_FALSE(session_.used("retusuri"));
    EXPECT_FALSE(session_.used("fur"));
  }
}

TEST_F(RetusuriCommandTest, AnAdministratorGetsTheListAndTheSessionAsItWas) {
  level(2);
  bool shown = false;
  test::when_window_opens("retusuri", [&](QWidget& w) {
    shown = true;
    auto* lst = w.findChild<QListWidget*>("lst");
    ASSERT_TRUE(lst);
    EXPECT_EQ(lst->count(), 1);
    EXPECT_TRUE(session_.used("fur"));
    w.close();
  });
  retusuri(env_, "fur");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_FALSE(session_.used("retusuri"));
  EXPECT_FALSE(session_.used("fur"));
  EXPECT_EQ(rt::ascii_lower(session_.alias()), "other");
}

}  // namespace
}  // namespace ui
