// The import buttons as a page places them (offscreen): their enabled state on each page for
// a new, an existing and a corrected document, the grey caption while the companion program
// is missing, the focus after a click, the right click, and the hand-over on the automatic
// lines page.
#include "ui/transactions/header_frame/import_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// A header page with the three note boxes the focus can go to.
class FakePage : public QWidget, public ImportPage {
 public:
  // The boxes are created in tab order, so a button built later on the page follows other in the
  // chain. A button on the stack must be declared after its page: it is then destroyed first and
  // the page does not delete it as a child.
  FakePage() {
    one_line = new QLineEdit(this);
    three_content = new QPlainTextEdit(this);
    short_edit = new QPlainTextEdit(this);
    other = new QLineEdit(this);
  }
  bool correction() const override { return kor; }
  bool take_client(const rt::Decimal&) override { return false; }
  std::string short_note() const override { return {}; }
  void set_short_note(const std::string&) override {}
  std::string long_note() const override { return {}; }
  void set_long_note(const std::string&) override {}
  std::string fetrqry() const override { return "of2_"; }
  void set_fetrqry(const std::string&) override {}
  trans::AutoDocContext* auto_context() override { return nullptr; }
  void show_import(const ImportHandover&) override { ++imports; }
  // Stands in for the page's reaction to a click: each note kind maps to its own box, so a test
  // can tell from focusWidget() which one the logic asked for.
  void focus(ImportFocus where) override {
    switch (where) {
      case ImportFocus::OneLineNote:
        one_line->setFocus();
        break;
      case ImportFocus::ThreeContentNote:
        three_content->setFocus();
        break;
      case ImportFocus::ShortNoteEdit:
        short_edit->setFocus();
        break;
    }
  }
  bool relvo_cf() const override { return false; }

  QLineEdit* one_line;
  QPlainTextEdit* three_content;
  QPlainTextEdit* short_edit;
  QLineEdit* other;
  bool kor = false;
  int imports = 0;
};

// Gives each test its own temporary firm directory, with no companion program in it until
// install() is called. bv and ctx are optional because their paths are known only in SetUp.
class ImportButtonTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The application must exist before a test builds its first widget.
    ui::test::app();
    tst::TempDirTest::SetUp();
    for (const char* d : {"Q", "firma", "lucru"}) fs::create_directories(dir() / d);
    bv.emplace(dir().string(), (dir() / "firma").string(), false);
    // Built from *bv, so bv has to be filled first.
    ctx.emplace(
        RelvoContext{*bv, session, messages, runner, (dir() / "lucru").string() + "/", "ion", 1});
  }
  void install() {
    const fs::path exe = dir() / "Q" / "bv.exe";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // its permissions change. It does nothing but succeed.
    std::ofstream(exe) << "#!/bin/sh\ntrue\n";
    fs::permissions(exe, fs::perms::owner_all);
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  rt::os::SpawnRunner runner;
  trans::AutoDocRegistry registry;
  std::optional<shell::Bv> bv;
  std::optional<RelvoContext> ctx;
};

// What a page's activation knows, for each kind of document; the firm works in automatic
// mode with use_cstoc on, and the document's form is "CD".
ImportEnabling document(bool lnou, bool kor) {
  // The two arguments are independent: document(false, true) is an existing document under
  // correction, document(true, true) a new one under correction.
  ImportEnabling e;
  e.lnou = lnou;
  e.kor = kor;
  e.ccautomat = true;
  e.firm_ccautomat = true;
  e.use_cstoc = true;
  e.fldo = "CD";
  return e;
}

TEST_F(ImportButtonTest, EnabledStateOnEachPageForNewExistingAndCorrectedDocuments) {
  struct Case {
    int page;
    bool fresh, existing, corrected;
  };
  // Pages 8 and 11 take an import only into a new document; the other four also allow existing and
  // corrected ones.
  const std::vector<Case> cases = {
      {1, true, true, true},   {3, true, true, true}, {6, true, true, true},
      {8, true, false, false}, {9, true, true, true}, {11, true, false, false},
  };
  FakePage page;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    HeaderImport logic(*ctx, c.page, page, &registry);
    ImportButton b(logic, &page);
    EXPECT_EQ(b.text(), "IMPORT");
    EXPECT_EQ(b.toolTip(), "Preluare date (click dreapta pt configurare)");
    // One button passes through all three activations, so the state must be able to change back:
    // on page 8 it goes from enabled to disabled and stays there.
    b.activate(document(true, false));
    EXPECT_EQ(b.isEnabled(), c.fresh);
    b.activate(document(false, false));
    EXPECT_EQ(b.isEnabled(), c.existing);
    b.activate(document(false, true));
    EXPECT_EQ(b.isEnabled(), c.corrected);
  }
  // The client order in manual mode, or a new one of another form, or a corrected new one.
  HeaderImport logic(*ctx, 3, page, &registry);
  ImportButton b(logic, &page);
  ImportEnabling manual = document(false, false);
  // Only this flag differs from the existing document that enabled page 3 in the table above, so
  // it alone causes the refusal.
  manual.ccautomat = false;
  b.activate(manual);
  EXPECT_FALSE(b.isEnabled());
  ImportEnabling other_form = document(true, false);
  other_form.fldo = "CO";
  b.activate(other_form);
  EXPECT_FALSE(b.isEnabled());
  // The table has corrected documents only with lnou false; with lnou true the same correction
  // disables page 3.
  b.activate(document(true, true));
  EXPECT_FALSE(b.isEnabled());
}

TEST_F(ImportButtonTest, TheOlderButtonIsForANewDocumentNotCorrectedAndTakesNoFocusOtherwise) {
  FakePage page;
  RelvoImport logic(*ctx, page, registry, {});
  RelvoButton b(logic, &page);
  EXPECT_EQ(b.text(), "relvo");
  EXPECT_EQ(b.toolTip(), "Preluare date din programul Brelvo");
  b.activate(document(true, false));
  EXPECT_TRUE(b.isEnabled());
  EXPECT_NE(b.focusPolicy(), Qt::NoFocus);
  b.activate(document(true, true));
  EXPECT_FALSE(b.isEnabled());
  // Only the focus policy is checked, because activate() does not touch the enabled state when
  // lnou is false.
  b.activate(document(false, false));
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
  // relvo_cf is off: the configuration message and nothing else.
  b.activate(document(true, false));
  QTest::mouseClick(&b, Qt::LeftButton);
  // Stops the test here if nothing was shown, since the next line reads the first entry.
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, kRelvoConfigTitle);
}

TEST_F(ImportButtonTest, AClickMovesTheFocusToThePagesNote) {
  struct Case {
    int page;
    int box;  // 0 the one-line note, 1 the three-content note, 2 the short-note edit
  };
  const std::vector<Case> cases = {{1, 0}, {3, 1}, {6, 2}, {8, 1}, {9, 0}, {11, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // A new page for each case, so no focus is left over from the case before.
    FakePage page;
    page.resize(400, 300);
    HeaderImport logic(*ctx, c.page, page, &registry);
    ImportButton b(logic, &page);
    b.activate(document(true, false));
    // Starts from a box that no case expects, so the final focus must come from the click.
    page.other->setFocus();
    // The message list belongs to the fixture and lives through all six cases; without clearing it
    // the count of 1 would fail from the second case on.
    messages.clear();
    QTest::mouseClick(&b, Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u);  // the program is not installed
    EXPECT_EQ(messages.shown()[0].title, kRelvoConfigTitle);
    // Indexed by box, so the order must match the numbering in Case: page 6 has box 2 and expects
    // short_edit.
    QWidget* want[] = {page.one_line, page.three_content, page.short_edit};
    EXPECT_EQ(page.focusWidget(), want[c.box]);
  }
}

TEST_F(ImportButtonTest, ACorrectionRefusesTheClickAndLeavesTheFocus) {
  FakePage page;
  HeaderImport logic(*ctx, 1, page, &registry);
  ImportButton b(logic, &page);
  page.resize(400, 300);
  page.show();
  page.activateWindow();
  // focusChanged reports the application's focus, so the handler under test runs only once the
  // window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page, 2000));
  page.kor = true;
  page.other->setFocus();
  // The press ends in mousePressEvent, so logic.press() is not run and the configuration message
  // must not appear.
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_TRUE(messages.shown().empty() ||
              messages.shown()[0].title != std::string(kRelvoConfigTitle));
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // the constant, whatever follows it.
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kImportDuringCorrection), 0), 0u);
  EXPECT_EQ(page.focusWidget(), page.other);
}

TEST_F(ImportButtonTest, TabDuringACorrectionIsRefusedWithTheMessage) {
  FakePage page;
  HeaderImport logic(*ctx, 9, page, &registry);
  ImportButton b(logic, &page);  // after page.other in the tab chain
  page.resize(400, 300);
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page, 2000));
  page.other->setFocus();
  page.kor = true;
  // The Tab does give the button the focus for a moment: focusInEvent reports the refusal and the
  // focusChanged handler sends the focus back.
  QTest::keyClick(page.other, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &b);
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kImportDuringCorrection), 0), 0u);
  // The same key without a correction reaches the button, which proves it is next in the chain and
  // that the first Tab was refused, not led elsewhere.
  page.kor = false;
  page.other->setFocus();
  QTest::keyClick(page.other, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &b);
}

TEST_F(ImportButtonTest, TheClientOrderButtonFollowsTheAutomaticMode) {
  FakePage page;
  // Page 8 is the counter-check: automatic_mode(false) disables the button on page 3 and leaves it
  // enabled on page 8.
  for (int p : {3, 8}) {
    SCOPED_TRACE(p);
    HeaderImport logic(*ctx, p, page, &registry);
    ImportButton b(logic, &page);
    b.activate(document(true, false));
    ASSERT_TRUE(b.isEnabled());
    b.automatic_mode(false);
    EXPECT_EQ(b.isEnabled(), p != 3);
    b.automatic_mode(true);
    EXPECT_TRUE(b.isEnabled());
  }
}

TEST_F(ImportButtonTest, TheCaptionIsGreyUntilARightClickFindsTheProgram) {
  FakePage page;
  HeaderImport logic(*ctx, 9, page, &registry);
  ImportButton b(logic, &page);
  const QColor grey(188, 188, 188);
  EXPECT_EQ(b.palette().color(QPalette::ButtonText), grey);
  // The program appears after the button was built, and the caption stays grey until something
  // calls show_cfgok() again; here the right click does.
  install();
  int opened = 0;
  // Set before the click so that no real settings window opens; the counter tells whether the
  // logic let the request through.
  b.open_settings = [&](shell::BvChild& child) {
    ++opened;
    EXPECT_EQ(child.name(), "pgftr_cf");
  };
  QTest::mouseClick(&b, Qt::RightButton);
  EXPECT_EQ(opened, 1);
  EXPECT_NE(b.palette().color(QPalette::ButtonText), grey);
  // A user of level 2 is refused.
  ctx->ulevel = 2;
  // The logic was built on the same ctx, so the new level counts for this click; opened staying at
  // 1 shows the settings function was not called again.
  QTest::mouseClick(&b, Qt::RightButton);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kRelvoNeedsRoot), 0), 0u);
}

// A host whose answers are all empty or false, enough to construct the page.
class NoHost : public TrautPageHost {
 public:
  trans::AutoResult record() override { return {}; }
  bool details() override { return false; }
  std::string flow_note() override { return {}; }
  void to_default_page() override {}
};

TEST_F(ImportButtonTest, TheAutomaticPageShowsTheHandedOverRowsInWhite) {
  auto w = session.create_table((dir() / "lucru" / "traut.dbf").string(),
                                {{"denumire", 'C', 40, 0},
                                 {"pftva", 'N', 13, 4},
                                 {"cantit", 'C', 10, 0},
                                 {"cant", 'N', 10, 3},
                                 {"artnr", 'N', 8, 0}},
                                "traut");
  ASSERT_TRUE(w);
  // Adds three rows with artnr 10, 11 and 12; the count must agree with the 3 handed over below.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(10 + i)}}));
  trans::State state;
  NoHost host;
  TrautPage traut(session, &messages, state, host);
  // Both marks start as true, otherwise the checks after the hand-over would pass without anything
  // being cleared.
  traut.modified = traut.statusbloc = true;
  show_import_on(traut, ImportHandover{**w, 3});
  EXPECT_FALSE(traut.modified);
  EXPECT_FALSE(traut.statusbloc);
  // The grid must exist after the hand-over, as the checks below dereference it.
  ASSERT_NE(traut.pgfgtaut(), nullptr);
  EXPECT_EQ(traut.pgfgtaut()->tba().text(), "3 pozitii");
  EXPECT_EQ(traut.pgfgtaut()->tba().palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(traut.pgfgtaut()->model()->rowCount(), 3);
}

}  // namespace
}  // namespace ui
