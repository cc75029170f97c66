/*
 * Shows the window over a fake host and checks both directions: what the host supplies must appear
 * in the boxes, and what is typed or clicked must reach the host. The host logs its calls in
 * order, so one comparison at the end checks the whole sequence of a test.
 */
#include "ui/output/listing_listare_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Plays the host with plain fields that a test can read and change directly. The date, row and
// order setters are not logged, so calls holds just the actions.
class Host : public output::ListareHost {
 public:
  rt::Date d1 = *rt::Date::from_ymd(2026, 1, 1), d2 = *rt::Date::from_ymd(2026, 1, 31);
  int tip = 1;
  std::string tag = "nrdo";
  std::vector<std::string> calls;
  rt::Date dat1() const override { return d1; }
  rt::Date dat2() const override { return d2; }
  void set_dat1(rt::Date d) override { d1 = d; }
  void set_dat2(rt::Date d) override { d2 = d; }
  int lstip() const override { return tip; }
  void set_lstip(int row) override { tip = row; }
  std::vector<output::ListeRow> liste() const override {
    return {{"Receptii", "toate receptiile"}, {"Pe furnizori", "grupate pe furnizori"}};
  }
  // Moves the start date alone, which is enough to see whether the window shows the host's new
  // period after the click.
  void d12(const std::string& kind, bool) override {
    calls.push_back("d12 " + kind);
    d1 = *rt::Date::from_ymd(2020, 1, 1);
  }
  void hrefr() override { calls.push_back("hrefr"); }
  void lst_dospeci(output::Listare& f) override {
    calls.push_back("dospeci");
    f.externc = "Furnizor";
  }
  // Records the order tag and the start date as they are during the run, so the log shows values
  // that are put back afterwards.
  void run_list(const std::string& totxv, int sr) override {
    calls.push_back(totxv + " " + std::to_string(sr) + " [" + tag + "] " + d1.dtos());
  }
  std::string order() const override { return tag; }
  void set_order(const std::string& t) override { tag = t; }
  void cld() override { calls.push_back("cld"); }
};

TEST(ListareWindow, FirstShowingFillsTheFormFromTheHost) {
  test::app();
  Host o;
  output::Listare form(o);
  form.mod = "receptii";
  int made = 0;
  {
    // The window lives in an inner block so that its destructor runs before the last check, which
    // expects "cld" as the final call.
    ListareWindow w(form,
                    [&](QWidget* parent) {
                      ++made;
                      return new QWidget(parent);
                    },
                    {});
    ASSERT_TRUE(test::show_active(w));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.cntn_flt1()->objectName(), "Cntn_flt1");
    EXPECT_EQ(w.windowTitle(), "LISTARE RECEPTII");
    EXPECT_EQ(w.ctbk_extern()->lbl1->text(), "Furnizor:");
    EXPECT_EQ(w.ctbk_extern()->tb1->kform, "frmgkext");
    EXPECT_EQ(w.ctbk_extern()->tb1->hostproc, "liste");
    EXPECT_TRUE(w.ctbk_extern()->tb1->dblclick_clear);
    EXPECT_EQ(w.ctbdela()->text(), "01.01.2026");
    EXPECT_EQ(w.ctbpanala()->text(), "31.01.2026");
    EXPECT_EQ(w.lst1()->count(), 2);
    EXPECT_EQ(w.edb11()->toPlainText(), "toate receptiile");
    EXPECT_TRUE(w.edb11()->isReadOnly());
    EXPECT_TRUE(w.ctbdela()->hasFocus());
    for (const char* c : {"ChkPdf", "ChkDbf", "ChkXls", "ChkDraft", "ChkAntet"})
      EXPECT_FALSE(w.check(c)->isEnabled()) << c;
    EXPECT_FALSE(w.button("Config")->isEnabled());
    EXPECT_EQ(w.check("ChkXls")->toolTip(), "export in Excel");
    w.hide();
    ASSERT_TRUE(test::show_active(w));
    EXPECT_EQ(o.calls, std::vector<std::string>{"dospeci"}) << "readwh runs once";
  }
  EXPECT_EQ(o.calls.back(), "cld");
}

TEST(ListareWindow, ButtonsRunTheHostWithTheTypedPeriod) {
  test::app();
  Host o;
  output::Listare form(o);
  form.totxv = "lst_rec";
  form.kind = "in";
  int pdf_cfg = 0;
  ListareWindow w(form, {}, [&] { ++pdf_cfg; });
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.cntn_flt1(), nullptr);
  // setText does not send editingFinished, so the new date can reach the host only if the listare
  // click takes it from the box.
  w.ctbdela()->setText("15.01.2026");
  w.button("listare")->click();
  w.lst1()->setCurrentIndex(1);
  // setCurrentIndex does not send activated, so the signal is sent by hand to stand for a user's
  // choice.
  Q_EMIT w.lst1()->activated(1);
  EXPECT_EQ(o.tip, 2);
  EXPECT_EQ(w.edb11()->toPlainText(), "grupate pe furnizori");
  w.button("Cmd_d12")->click();
  EXPECT_EQ(w.ctbdela()->text(), "01.01.2020");
  w.button("CmdOk")->click();
  QCheckBox* pdf = w.check("ChkPdf");
  QContextMenuEvent right(QContextMenuEvent::Mouse, pdf->geometry().center(),
                          w.mapToGlobal(pdf->geometry().center()));
  // The event goes to the window and not to the disabled box, with the box's centre in window
  // coordinates as its position.
  QApplication::sendEvent(&w, &right);
  EXPECT_EQ(pdf_cfg, 1);
  w.button("renunta")->click();
  EXPECT_FALSE(w.isVisible());
  // The first run carries the typed 15.01.2026. The last one carries 20200101, the start date set
  // by the Cmd_d12 click, and list argument 2 from the cancel button. The empty brackets show that
  // the order was cleared during both runs, and the check on tag shows that it came back as
  // "nrdo".
  EXPECT_EQ(o.calls, (std::vector<std::string>{"dospeci", "lst_rec 1 [] 20260115", "d12 in",
                                               "hrefr", "hrefr", "lst_rec 2 [] 20200101"}));
  EXPECT_EQ(o.tag, "nrdo");
}

}  // namespace
}  // namespace ui
