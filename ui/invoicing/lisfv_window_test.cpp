// The window "LISTARE FACTURA" over the invoice print driver, on a sale of three BERE at 9.99:
// it shows the document, its client and its totals, proposes the printer in the configured
// A4 format, opens the PDF settings on a right click on "PDF", prints to the preview with
// "Listare" and stays, and closes on "Continua".
#include "ui/invoicing/lisfv_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "invoicing/test_invoice_firm.h"
#include "lib/values/local_names.h"
#include "printing/reports/default_layouts.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Fixture for a demo sale whose print dialog is driven from inside the test. SetUp leaves one
// calculated line of three at 9.99 in firm.state, and print() runs the real driver on it. The
// recording device and the pdf_cfg_opened counter hold what the dialog caused.
class LisfvWindowTest : public invoicing::test::InvoiceFirm {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(invoicing::test::InvoiceFirm::SetUp());
    ASSERT_TRUE(printing::install_default_layouts(rpath));
    ASSERT_TRUE(printing::add_default_print_configuration(firm.session));
    names.set("firma", rt::Value::character("Firma Demo SRL"));
    firm.session.set_outer(&names);
    ASSERT_NO_FATAL_FAILURE(start_sale());
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "3", "9.99"));
    ASSERT_TRUE(firm.engine->totals().calcvt());
  }
  // The session was handed the address of names, a member of this fixture that is destroyed before
  // the firm in the base class. Clearing it here keeps the session from holding a dangling
  // pointer.
  void TearDown() override { firm.session.set_outer(nullptr); }

  // The driver run with its window; `work` acts in the window once it is shown.
  bool print(const std::function<void(LisfvForm&)>& work) {
    invoicing::LisfvContext c;
    c.session = &firm.session;
    c.messages = &firm.messages;
    c.dorepo = &dorepo;
    c.marks = &marks;
    c.report.device = &device;
    c.rpath = rpath;
    c.ppath = firm.dpath;
    c.cursor.rpath = rpath;
    c.pdf_cfg = [this] { ++pdf_cfg_opened; };
    LisfvWindows windows(firm.session.settings());
    invoicing::Lisfv driver(c, windows);
    bool ran = false;
    // The hook must be set before driver.lisfv runs, since the dialog opens inside that call.
    // ASSERT_NE leaves just this lambda, so with a wrong window type ran stays false and the check
    // after the run fails too.
    ui::test::when_window_opens("lisfv", [&](QWidget& w) {
      auto* form = dynamic_cast<LisfvForm*>(&w);
      ASSERT_NE(form, nullptr) << w.objectName().toStdString();
      ran = true;
      work(*form);
      // If the work left the dialog open it is rejected here, so that the driver's call can come
      // back.
      if (form->isVisible()) form->reject();
    });
    printing::InvoicePrintValues values;
    auto done = driver.lisfv(firm.state, values);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    EXPECT_TRUE(done) << done.error().message;
    // An error and a plain "not printed" both come back as false; the EXPECT above tells them
    // apart.
    return done && *done;
  }

  lib::LocalNames names{nullptr};
  // Members are built in the order of declaration, so marks has to stand before dorepo, which
  // takes it.
  trans::HeaderMarks marks{firm.session};
  printing::Dorepo dorepo{firm.session, firm.messages, marks, {}};
  printing::test::RecordingDevice device;
  int pdf_cfg_opened = 0;
};

TEST_F(LisfvWindowTest, ItShowsTheInvoiceAndProposesThePrinterInA4) {
  print([&](LisfvForm& f) {
    EXPECT_EQ(f.windowTitle().toStdString(), "LISTARE FACTURA");
    EXPECT_EQ(f.box("txtM_fldo25")->text().toStdString(), "FA");
    EXPECT_EQ(f.box("txtM_nrdo26")->text().toStdString(), firm.state.doc.nrdo.to_string());
    EXPECT_EQ(f.box("TxtDest")->text().toStdString(), "CLIENT SAPTE SRL");
    // 3 x 9.99 = 29.97; the VAT of 5.69 is 19 % of that (5.6943) rounded to two decimals, and
    // 29.97 + 5.69 = 35.66.
    EXPECT_EQ(f.box("txtM_vtftva28")->text().trimmed().toStdString(), "29.97");
    EXPECT_EQ(f.box("txtM_vttva29")->text().trimmed().toStdString(), "5.69");
    EXPECT_EQ(f.box("txtM_vtftva30")->text().trimmed().toStdString(), "35.66");
    EXPECT_TRUE(f.lla(2)->isChecked()) << "la imprimanta";
    EXPECT_TRUE(f.format(invoicing::kA4)->isChecked());
    EXPECT_TRUE(f.format(invoicing::kA5)->isEnabled()) << "one line fits A5 too";
    EXPECT_FALSE(f.button(4)->isEnabled()) << "a final invoice has no change to final";
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2),
                            f.pdf()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.pdf(), &right);
  });
  EXPECT_EQ(pdf_cfg_opened, 1) << "a right click on PDF opens the PDF settings";
}

TEST_F(LisfvWindowTest, ListarePrintsToThePreviewAndStaysContinuaCloses) {
  // Both flags start at the opposite of the expected value, so the test fails if the work in the
  // window never runs.
  bool open_after_print = false, open_after_continue = true;
  const bool printed = print([&](LisfvForm& f) {
    QTest::mouseClick(f.lla(1), Qt::LeftButton);
    QTest::mouseClick(f.button(1), Qt::LeftButton);
    open_after_print = f.isVisible();
    QTest::mouseClick(f.button(2), Qt::LeftButton);
    open_after_continue = f.isVisible();
  });
  EXPECT_TRUE(printed);
  // The whole list is compared, so a second call to the device, such as a real print after the
  // preview, would fail here.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"preview lisfv"}));
  EXPECT_TRUE(open_after_print);
  EXPECT_FALSE(open_after_continue);
  EXPECT_FALSE(firm.live("fisdoc")[0]["listat"].logical()) << "the screen alone marks nothing";
}

}  // namespace
}  // namespace ui
