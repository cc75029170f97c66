/*
 * Covers the settings form on its own and then the window over it, with real files in a temporary
 * program root. Saving is proved by building a second Bv over the same two folders, which can know
 * the values only from the settings files. The lookup tests write their own qrys.dbf into the
 * folder Q, which the form reaches through the exepath it takes from bv.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/result/bv_settings_form.h"
#include "ui/result/bv_settings_window.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// A program root with the companion program's folder Q and a firm folder.
class BvSettingsTest : public tst::TempDirTest {
 protected:
  // The folders must exist before bv is built on them; bv is optional because the temporary folder
  // is known only after the base SetUp.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    fs::create_directories(dir() / "Q");
    fs::create_directories(dir() / "firma");
    bv.emplace(dir().string(), firm(), false);
  }
  std::string firm() const { return (dir() / "firma").string(); }

  // qrys.dbf of the companion program: code 21 and a deleted row of code 7.
  void make_queries() {
    // The fields are set by position below, 0 for cod up to 4 for descr, so their order here must
    // stay in step with the set() calls.
    auto t = rt::dbf::Table::create((dir() / "Q" / "qrys.dbf").string(), {{"cod", 'N', 3, 0},
                                                                          {"class", 'C', 10, 0},
                                                                          {"titl", 'C', 20, 0},
                                                                          {"into", 'C', 10, 0},
                                                                          {"descr", 'M', 10, 0}});
    ASSERT_TRUE(t) << t.error().message;
    struct Row {
      int cod;
      const char* klass;
      bool deleted;
    };
    for (const Row& r : {Row{21, "marfa", false}, Row{7, "vechi", true}}) {
      rt::dbf::Record rec = (*t)->blank();
      ASSERT_TRUE((*t)->set(rec, 0, Value::numeric(rt::Decimal::from_units(r.cod, 0))));
      ASSERT_TRUE((*t)->set(rec, 1, Value::character(r.klass)));
      ASSERT_TRUE((*t)->set(rec, 2, Value::character("Intrari pe zile")));
      ASSERT_TRUE((*t)->set(rec, 3, Value::character("traut")));
      ASSERT_TRUE((*t)->set(rec, 4, Value::memo("Intrarile firmei, zi cu zi")));
      // The first byte of a dbf record is its deletion flag, and an asterisk marks the row as
      // deleted.
      if (r.deleted) rec.bytes[0] = '*';
      ASSERT_TRUE((*t)->append(rec));
    }
  }

  lib::ScriptedMessages messages;
  std::optional<shell::Bv> bv;
};

TEST_F(BvSettingsTest, OkSavesTheProgramFolderAndTheQueryForTheNextStart) {
  shell::BvChild& child = bv->add_child("tr2c_re");
  BvSettingsForm f(*bv, child, messages);
  EXPECT_EQ(f.exepath(), bv->exepath());  // a new child: no code, set or table
  EXPECT_EQ(f.cod(), 0);
  EXPECT_EQ(f.props().text("set"), "");
  EXPECT_EQ(f.props().text("dbf"), "");
  const std::string other = (dir() / "Q2").string() + "/";
  f.props().set("exepath", Value::character(other));
  f.props().set("cod", Value::integer(21));
  f.props().set("set", Value::character("vzdos traut"));
  f.props().set("dbf", Value::character("traut"));
  // The form was edited, but the child still has its old code: set() on the props touches the
  // copies only.
  EXPECT_EQ(child.cod(), 0);  // copies until Ok
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(bv->exepath(), other);
  EXPECT_EQ(child.dbf(), "traut");

  // A fresh Bv and a child added under the same name must find the saved values; checking only the
  // first objects would not prove that anything was written.
  shell::Bv again(dir().string(), firm(), false);
  EXPECT_EQ(again.exepath(), other);
  shell::BvChild& c = again.add_child("tr2c_re");
  EXPECT_EQ(c.cod(), 21);
  EXPECT_EQ(c.set(), "vzdos traut");
  EXPECT_EQ(c.dbf(), "traut");
}

TEST_F(BvSettingsTest, ImplicitPutsBackTheBuiltInQueryAndFolder) {
  // Taken before anything is changed, as the folder that implicit() must bring back at the end.
  const std::string builtin_folder = bv->exepath();
  {
    // The inner block saves code 99 and another folder, so that the second Bv starts from settings
    // that differ from the defaults. Without this step implicit() would have nothing to undo.
    BvSettingsForm f(*bv, *bv->child("pgftr_ti"), messages);
    f.props().set("cod", Value::integer(99));
    f.props().set("exepath", Value::character("/alt/"));
    ASSERT_TRUE(f.ok());
  }
  shell::Bv again(dir().string(), firm(), false);
  BvSettingsForm f(again, *again.child("pgftr_ti"), messages);
  EXPECT_EQ(f.cod(), 99);
  // The defaults replace 99 with 21 although the settings file still holds 99; they do not come
  // from that file.
  f.implicit();
  EXPECT_EQ(f.cod(), 21);
  EXPECT_EQ(f.props().text("set"), "vzdos traut");
  EXPECT_EQ(f.props().text("dbf"), "traut");
  EXPECT_EQ(f.exepath(), builtin_folder);
  EXPECT_EQ(again.exepath(), "/alt/");  // nothing saved before Ok
}

TEST_F(BvSettingsTest, TheCodeIsLookedUpInTheProgramsQueryTable) {
  BvSettingsForm f(*bv, bv->add_child("x"), messages);
  // No qrys.dbf exists yet, so the lookup gives an error that names the file, which is a different
  // outcome from a code without a row.
  auto missing = f.query();
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("qrys"), std::string::npos);
  make_queries();
  struct Case {
    int cod;
    std::optional<std::string> klass;
  };
  // Code 21 has a live row, code 7 only a deleted one and code 5 none. The last two give a
  // successful but empty answer, so the deleted row must not be found.
  for (const Case& c : {Case{21, "marfa"}, Case{7, std::nullopt}, Case{5, std::nullopt}}) {
    SCOPED_TRACE(c.cod);
    f.props().set("cod", Value::integer(c.cod));
    auto q = f.query();
    ASSERT_TRUE(q) << q.error().message;
    ASSERT_EQ(q->has_value(), c.klass.has_value());
    if (c.klass) {
      EXPECT_EQ((*q)->klass, *c.klass);
      EXPECT_EQ((*q)->titl, "Intrari pe zile");
      EXPECT_EQ((*q)->into, "traut");
      EXPECT_EQ((*q)->descr, "Intrarile firmei, zi cu zi");
    }
  }
}

TEST_F(BvSettingsTest, TheWindowShowsTheQueryOfTheTypedCodeAndOkSaves) {
  test::app();
  make_queries();
  shell::BvChild& child = bv->add_child("pgftr_re");
  BvSettingsWindow w(*bv, child, messages);
  EXPECT_EQ(w.windowTitle(), "CONFIGURAREA LEGATURII CU BRELVO");
  EXPECT_EQ(w.box("cod")->text(), "0");
  EXPECT_EQ(w.info()->text(), "");
  w.box("cod")->setText("21");
  // setText() does not emit editingFinished, so the signal that starts the lookup is sent by hand.
  Q_EMIT w.box("cod")->editingFinished();
  EXPECT_EQ(w.info()->text(), "  |  marfa  |  Intrari pe zile  |  traut");
  EXPECT_EQ(w.descr()->toPlainText(), "Intrarile firmei, zi cu zi");
  // Nothing listens to this box; its text reaches the form only when Ok collects all the boxes.
  w.box("dbf")->setText("relrez");
  w.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(child.cod(), 21);
  EXPECT_EQ(child.dbf(), "relrez");
  EXPECT_TRUE(fs::exists(fs::path(firm()) / "bv_pgftr_re.xml"));
  // The accepted window still exists and can be clicked. The code goes back to 0, the default of a
  // newly added child, although 21 has just been saved.
  w.findChild<QPushButton*>("implicit")->click();
  EXPECT_EQ(w.box("cod")->text(), "0");
}

}  // namespace
}  // namespace ui
