/*
 * Drives both listing windows with clicks over a recording report runner, so a test can check the
 * widgets and the request that reaches the runner. Runs supplies the callback and keeps the
 * requests, ProbeLis1 counts the dospeci calls, and Lis1WindowTest supplies a print context over a
 * temporary folder. test::app() comes first in each test, because Qt needs the application before
 * any widget.
 */
#include "ui/output/listing_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

struct Runs {
  std::vector<output::ListRequest> got;
  output::ReportRun run() {
    // The callback holds `this`, so a Runs must outlive the Lis or Lis1 that calls it.
    return [this](const output::ListRequest& r) {
      got.push_back(r);
      return rt::Status();
    };
  }
};

TEST(LisWindow, TheCallersChoiceIsProposedAndStartLeavesTheDialogOpen) {
  test::app();
  lib::ScriptedMessages shown;
  Runs runs;
  output::Lis lis({"/r/", "stoc", "", "", 3, "", "win", ""}, runs.run(), shown);
  LisWindow w(lis);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.windowTitle(), " Listare ");
  EXPECT_TRUE(w.choice(3)->isChecked());
  EXPECT_TRUE(w.start()->isDefault());
  // Moving from the proposed 3 to 2 before "Start" shows that the clicked choice decides pdest.
  w.choice(2)->click();
  w.start()->click();
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(runs.got.size(), 1u);
  EXPECT_EQ(runs.got[0].pdest, "noej to print");
  w.cancel()->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(runs.got.size(), 1u);
}

class ProbeLis1 : public output::Lis1 {
 public:
  using Lis1::Lis1;
  int dospeci_calls = 0;

 protected:
  void dospeci() override { ++dospeci_calls; }
};

class Lis1WindowTest : public tst::TempDirTest {
 protected:
  shell::PrintContext context() {
    shell::PrintContext c;
    c.ppath = dir().string() + "/";
    c.rpath = "/rap/";
    c.repof = "lista";
    return c;
  }
};

TEST_F(Lis1WindowTest, PdfAndXlsFollowTheChoiceAndBindToTheSettings) {
  test::app();
  lib::ScriptedMessages shown;
  Runs runs;
  ProbeLis1 d("doclis", "c", "", context(), runs.run(), shown);
  Lis1Window w(d);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(d.dospeci_calls, 1);
  EXPECT_TRUE(w.choice(1)->isChecked());
  EXPECT_TRUE(w.pdf()->isEnabled());
  w.pdf()->click();
  EXPECT_TRUE(d.ps().topdf());
  w.xls()->click();
  EXPECT_TRUE(d.ps().toxls());
  // The text file choice disables both boxes but keeps their ticks: back on choice 2, the request
  // still carries topdf.
  w.choice(3)->click();
  EXPECT_FALSE(w.pdf()->isEnabled());
  EXPECT_FALSE(w.xls()->isEnabled());
  w.choice(2)->click();
  EXPECT_TRUE(w.pdf()->isEnabled());
  w.start()->click();
  ASSERT_EQ(runs.got.size(), 1u);
  EXPECT_TRUE(runs.got[0].topdf);
  EXPECT_EQ(runs.got[0].pdest, "noej to print");
  w.hide();
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(d.dospeci_calls, 1) << "dospeci runs on the first showing only";
}

TEST_F(Lis1WindowTest, RenuntaHidesAndGivesTheFocusBack) {
  test::app();
  lib::ScriptedMessages shown;
  QWidget host;
  auto* box = new QLineEdit(&host);
  auto* other = new QLineEdit(&host);
  ASSERT_TRUE(test::show_active(host));
  // The focus starts on `other`, so finding it on `box` at the end must come from `ak` and not
  // from a plain return to the previous control.
  other->setFocus();
  ASSERT_EQ(host.focusWidget(), other);
  ProbeLis1 d("doclis", "c", "", context(), {}, shown);
  Lis1Window w(d, &host);
  w.akgo = true;
  w.ak = box;
  ASSERT_TRUE(test::show_active(w));
  w.cancel()->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(host.focusWidget(), box);
}

}  // namespace
}  // namespace ui
