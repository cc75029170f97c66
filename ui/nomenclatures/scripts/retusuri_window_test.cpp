// The window "RETUSURI" over a fixture retusuri, driven offscreen by keys and clicks: its rows
// and shown fields, "log", the double click, the right click and Ctrl+Enter that start a
// script, the configuration text's double click, and the program's configuration browse.
#include "ui/nomenclatures/scripts/retusuri_window.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "lib/collections/list_procs.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/scripts/test_user_scripts.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

class RetusuriWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    root_ = file("");
    fs::create_directories(file("date"));
    folders_.set(data::FolderRole::vzroot, root_);
    folders_.set(data::FolderRole::dpath, file("date/"));
    nom::test::make_partners(file("date/"));
    nom::test::make_retusuri(
        root_, {nom::test::row(2, "Doi", "record", {{"descr", "al doilea"}, {"logcode", "x"}}),
                nom::test::row(1, "Unu", "record",
                               {{"descr", "primul"}, {"cfgtxt", "perioada"}, {"cfgdbf", "cfgunu"}}),
                nom::test::row(3, "Altul", "record", {{"scx", "wretusxx"}}),
                nom::test::row(4, "Trei", "record", {{"descr", "al treilea"}})});
    nom::test::make_config(root_, "cfgunu", {{"a", 1}, {"b", 2}});
    registry_.add("record", [this](nom::ScriptContext& c) {
      runs_.push_back(c.rtname + "@" + rt::ascii_lower(c.session.alias()));
      return rt::Status();
    });
    ASSERT_TRUE(openers_.dcu("cli", "cli"));
    scripts_ = std::make_unique<nom::UserScripts>(session_, openers_, messages_, registry_, "cli");
    ASSERT_TRUE(scripts_->open());
    env_.messages = &messages_;
  }

  std::unique_ptr<RetusuriWindow> window() {
    auto w = std::make_unique<RetusuriWindow>(
        env_, *scripts_, [this](std::string_view alias, std::string_view title) {
          browsed_.push_back(std::string(alias) + "|" + std::string(title));
          return false;
        });
    EXPECT_TRUE(test::show_active(*w));
    return w;
  }

  static QStringList items(QListWidget& l) {
    QStringList out;
    for (int i = 0; i < l.count(); ++i) out << l.item(i)->text();
    return out;
  }
  static QPoint row_point(QListWidget& l, int row) {
    return l.visualItemRect(l.item(row)).center();
  }

  std::string root_;
  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::Session session_;
  data::TableOpeners openers_{session_, folders_, messages_};
  nom::ScriptRegistry registry_;
  std::unique_ptr<nom::UserScripts> scripts_;
  FormEnv env_;
  std::vector<std::string> runs_;
  std::vector<std::string> browsed_;
};

TEST_F(RetusuriWindowTest, TheRowsInOrderAndTheFieldsOfTheCurrentRow) {
  auto w = window();
  EXPECT_EQ(w->windowTitle(), "RETUSURI");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(items(w->lst()), (QStringList{"Unu", "Doi", "Trei"}));
  EXPECT_TRUE(w->descr().isReadOnly());
  EXPECT_EQ(w->descr().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(from_q(w->cfgtxt().statusTip()), "DUBLU CLICK: <Config>");
  struct Shown {
    const char* descr;
    const char* cfgtxt;
    bool log;
  };
  const Shown shown[] = {
      {"primul", "perioada", false}, {"al doilea", "", true}, {"al treilea", "", false}};
  w->lst().setFocus();
  for (int row = 0; row < 3; ++row) {
    if (row > 0) QTest::keyClick(&w->lst(), Qt::Key_Down);
    EXPECT_EQ(w->lst().currentRow(), row);
    EXPECT_EQ(w->descr().toPlainText(), shown[row].descr) << row;
    EXPECT_EQ(w->cfgtxt().toPlainText(), shown[row].cfgtxt) << row;
    EXPECT_EQ(w->log_button().isEnabled(), shown[row].log) << row;
    EXPECT_EQ(from_q(w->lst().item(row)->text()), scripts_->name()) << row;
  }
  EXPECT_TRUE(runs_.empty());
}

TEST_F(RetusuriWindowTest, ADoubleClickStartsTheScriptOfTheRow) {
  auto w = window();
  QTest::mouseClick(w->lst().viewport(), Qt::LeftButton, {}, row_point(w->lst(), 1));
  EXPECT_TRUE(runs_.empty());
  QTest::mouseDClick(w->lst().viewport(), Qt::LeftButton, {}, row_point(w->lst(), 1));
  EXPECT_EQ(runs_, std::vector<std::string>{"Doi@cli"});
  EXPECT_EQ(w->descr().toPlainText(), "al doilea");
  EXPECT_TRUE(w->isVisible());
}

TEST_F(RetusuriWindowTest, ARightClickInTheFocusedListActsAsCtrlEnter) {
  auto w = window();
  w->lst().setFocus();
  QTest::keyClick(&w->lst(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(runs_, std::vector<std::string>{"Unu@cli"});
  QTest::mouseClick(w->lst().viewport(), Qt::RightButton, {}, row_point(w->lst(), 2));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs_, (std::vector<std::string>{"Unu@cli", "Trei@cli"}));
  // Without the focus the list takes a right click as nothing more.
  w->descr().setFocus();
  QTest::mouseClick(w->lst().viewport(), Qt::RightButton, {}, row_point(w->lst(), 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(RetusuriWindowTest, TheConfigurationTextsDoubleClickEditsOnlyARowWithATable) {
  auto w = window();
  QTest::mouseDClick(w->cfgtxt().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(browsed_, std::vector<std::string>{"cfgunu|record - config"});
  EXPECT_EQ(w->cfgtxt().toPlainText(), "perioada");
  w->lst().setFocus();
  QTest::keyClick(&w->lst(), Qt::Key_Down);
  w->findChild<QPushButton*>("config")->click();
  QTest::mouseDClick(w->cfgtxt().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(browsed_.size(), 1u);
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(RetusuriWindowTest, LogIsRefusedAndRenuntaCloses) {
  auto w = window();
  w->lst().setFocus();
  QTest::keyClick(&w->lst(), Qt::Key_Down);
  w->log_button().click();
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{std::string(nom::kScriptLogIsCode)});
  w->findChild<QPushButton*>("renunta")->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(runs_.empty());
}

// The program's browse: titled with the program, every column editable; "Renunta" keeps the
// table as it was.
TEST_F(RetusuriWindowTest, TheConfigurationBrowseEditsEveryColumn) {
  grid::HostRegistry hosts;
  nom::UserScripts::ConfigBrowse browse = retusuri_browse(env_, session_, hosts, nullptr);
  bool seen = false;
  test::when_modal_opens([&](QWidget& m) {
    auto* b = dynamic_cast<grid::Wbr1*>(&m);
    ASSERT_TRUE(b);
    seen = true;
    EXPECT_EQ(from_q(b->windowTitle()), "record - config");
    EXPECT_TRUE(lib::isin("cod", b->p.valid_list));
    EXPECT_TRUE(lib::isin("val", b->p.valid_list));
    b->cmg21().button(2)->click();
  });
  EXPECT_TRUE(scripts_->config(
      [&](std::string_view alias, std::string_view title) { return browse(alias, title); }));
  EXPECT_TRUE(seen);
  rt::Session s;
  auto c = s.use(root_ + "cfgunu.dbf");
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)->reccount(), 2u);
}

}  // namespace
}  // namespace ui
