/*
 * Compares the painted page and the written PDF with stored reference images, and checks the
 * printer, text viewer and preview paths of QtPageDevice. The golden report supplies the pages:
 * golden_pages fills a session, parses the layout and runs it. Tests that read a PDF back call the
 * poppler tools and are skipped where these are not installed. Modal windows are handled by a
 * callback that must be set before the call that opens them, as it is the callback that closes
 * them.
 */
#include "ui/output/page_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "output/golden_report.h"
#include "output/pdf_writer.h"
#include "output/report_output.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/session/work_area.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/output/qt_page_device.h"

namespace ui {
namespace {

constexpr int kWidth = 300;  // pixels of the reference images

std::filesystem::path fixture(const char* name) {
  return tst::source_dir() / "output" / "testdata" / name;
}

// Fills the given session itself, so each test passes a fresh one. The pages are returned by value
// and do not depend on the local report result.
output::Pages golden_pages(rt::Session& session) {
  output::golden::fill(session);
  auto layout = output::ReportLayout::parse(output::golden::kLayout, "stoc.rlx");
  EXPECT_TRUE(layout.is_ok());
  auto r = output::run_report(session, *layout, "");
  EXPECT_TRUE(r.is_ok()) << r.error().message;
  return r->pages;
}

// The defaults describe a failed comparison: 1 is above the limit for `differing` and 0 is below
// the least ink, so images that cannot be compared fail both checks.
struct Difference {
  double differing = 1;  // share of pixels whose grey differs by more than a third
  double ink = 0;        // share of dark pixels in the reference
};

Difference compare(const QImage& got, const QImage& want) {
  Difference d;
  if (got.size() != want.size() || want.isNull()) return d;
  const QImage a = got.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = want.convertToFormat(QImage::Format_Grayscale8);
  long long off = 0, dark = 0;
  for (int y = 0; y < a.height(); ++y) {
    // Rows are fetched one by one because QImage may pad the end of each scan line.
    const uchar* pa = a.constScanLine(y);
    const uchar* pb = b.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      // 85 is a third of 255: greys of 255 and 170 still count as equal, 255 and 169 do not.
      if (std::abs(int(pa[x]) - int(pb[x])) > 85) ++off;
      if (pb[x] < 128) ++dark;
    }
  }
  const double n = double(a.width()) * a.height();
  d.differing = off / n;
  d.ink = dark / n;
  return d;
}

TEST(PagePainterTest, PreviewPageOneMatchesItsReference) {
  (void)test::app();
  rt::Session session;
  const output::Pages pages = golden_pages(session);
  const QImage img = page_image(pages, 0, kWidth);
  const QImage want(QString::fromStdString(fixture("golden_page1_qt.png").string()));
  ASSERT_FALSE(want.isNull());
  const Difference d = compare(img, want);
  // The least ink gives the next limit its meaning. Each dark reference pixel is below 128 and so
  // differs from white by more than 85; a blank image would therefore differ in over 0.02 of the
  // pixels and fail the 0.01 limit.
  EXPECT_GT(d.ink, 0.02);
  EXPECT_LT(d.differing, 0.01) << "ink " << d.ink;
  // A blank page or the second page is far off.
  EXPECT_GT(compare(page_image(pages, 1, kWidth), want).differing, d.ink / 3);
}

TEST(PagePainterTest, PdfPageOneMatchesItsReference) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  (void)test::app();
  tst::TempDir dir;
  rt::Session session;
  ASSERT_TRUE(output::write_pdf(dir.file("stoc.pdf"), golden_pages(session)).is_ok());
  // Only page 1 is rendered, at the width of the reference; -1 for the height lets the tool keep
  // the page's proportions.
  const std::string cmd = "pdftoppm -png -f 1 -l 1 -scale-to-x " + std::to_string(kWidth) +
                          " -scale-to-y -1 " + dir.file("stoc.pdf") + " " + dir.file("p");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage img;
  // The tool pads the page number according to the number of pages in the document, so both
  // spellings are tried and the first that loads is kept.
  for (const char* name : {"p-1.png", "p-01.png"})
    if (img.isNull()) img.load(QString::fromStdString(dir.file(name)));
  ASSERT_FALSE(img.isNull());
  const QImage want(QString::fromStdString(fixture("golden_page1_pdf.png").string()));
  ASSERT_FALSE(want.isNull());
  const Difference d = compare(img, want);
  EXPECT_GT(d.ink, 0.02);
  EXPECT_LT(d.differing, 0.01) << "ink " << d.ink;
}

TEST(QtPageDeviceTest, ThePrinterGetsEveryPageAtThePagesSize) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  (void)test::app();
  tst::TempDir dir;
  rt::Session session;
  const output::Pages pages = golden_pages(session);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.file("printer.pdf")));
  // The page size has to be on the printer before drawing starts, since the first page takes its
  // size from it.
  QtPageDevice::set_up(printer, pages);
  ASSERT_TRUE(QtPageDevice::draw(printer, pages));
  const std::string cmd = "pdftotext -layout " + dir.file("printer.pdf") + " " + dir.file("p.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir.file("p.txt"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string t = text.str();
  EXPECT_NE(t.find("Pagina 1"), std::string::npos);
  EXPECT_NE(t.find("Pagina 2"), std::string::npos);
  EXPECT_NE(t.find("TOTAL GENERAL"), std::string::npos);
  // pdftotext ends each page with a form feed, so two of them mean exactly two pages.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\f'), 2);
  // Half an A4 sheet in points, as the layout's A5 asks.
  const QSizeF size = printer.pageLayout().fullRect(QPageLayout::Point).size();
  // The layout's sizes are in 1/10000 inch: 82700 is 8.27 inches or 595.44 points, and 58200 is
  // 419.04 points. The tolerance of 2 leaves room for the rounding of paper sizes.
  EXPECT_NEAR(size.width(), 82700 * 72.0 / 10000, 2);
  EXPECT_NEAR(size.height(), 58200 * 72.0 / 10000, 2);
}

TEST(QtPageDeviceTest, TextFileIsShownReadOnlyInTheFirmsCodePage) {
  (void)test::app();
  tst::TempDir dir;
  {
    // The inner block closes the stream, so the bytes are on disk before the device reads the
    // file.
    std::ofstream out(dir.file("lst.txt"), std::ios::binary);
    out << "Pia\xfe\xe3 \xee\r\n\f";  // "Piaţă î" in the firm's code page
  }
  QtPageDevice device;
  QString shown;
  bool read_only = false;
  test::when_modal_opens([&](QWidget& w) {
    if (auto* edit = w.findChild<QPlainTextEdit*>()) {
      shown = edit->toPlainText();
      read_only = edit->isReadOnly();
    }
    w.close();
  });
  device.show_text_file(dir.file("lst.txt"));
  EXPECT_TRUE(read_only);
  // trimmed() drops the line end and the form feed, leaving the decoded letters to compare.
  EXPECT_EQ(shown.trimmed().toStdString(), "Piaţă î");
}

TEST(QtPageDeviceTest, PreviewAndPdfRunEachRowOnce) {
  (void)test::app();
  tst::TempDir dir;
  rt::test::MapResolver caller;
  rt::Session session;
  session.set_outer(&caller);
  int calls = 0;
  // Each evaluation of the row expression adds one to `calls`, which turns a second run over the
  // rows into a visible number.
  caller.functions["cnt"] = [&](const rt::ExternalCall&) -> rt::Result<rt::Value> {
    return rt::Value::numeric(++calls);
  };
  output::golden::fill(session);
  std::string xml = output::golden::kLayout;
  // 10 is the length of the replaced text, quotes included. Only the first match changes, and if
  // the layout no longer holds it, replace throws and the test fails.
  xml.replace(xml.find("expr=\"cod\""), 10, "expr=\"cod+str(cnt(),3)\"");
  std::filesystem::create_directories(dir.path() / "repo");
  {
    auto l = output::ReportLayout::parse(xml, "stoc.rlx");
    ASSERT_TRUE(l.is_ok());
    ASSERT_TRUE(l->save(dir.path() / "repo" / "stoc.rlx").is_ok());
  }
  lib::ScriptedMessages messages;
  QtPageDevice device;
  output::ReportRequest r;
  r.session = &session;
  r.messages = &messages;
  r.device = &device;
  // The folder needs its closing slash; together with repof it names the stoc.rlx saved above.
  r.rpath = (dir.path() / "repo").string() + "/";
  r.repof = "stoc";
  r.pdest = "prev";
  bool seen = false;
  test::when_modal_opens([&](QWidget& w) {
    seen = qobject_cast<QPrintPreviewDialog*>(&w) != nullptr;
    w.close();
  });
  auto done = output::grepo(r);
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  EXPECT_TRUE(seen);
  // The preview has opened and painted from pages already laid out: a second run of the report for
  // it would push the count past 24.
  EXPECT_EQ(calls, 24);

  shell::PrintContext ctx;
  ctx.ppath = dir.path().string() + "/";
  shell::PrSettings ps("stoc", ctx);
  ps.set_topdf(true);
  shell::PrintWindow window;
  window.ps = &ps;
  r.window = &window;
  r.pdf_path = dir.path().string();
  // Puts the table back on its first row, so the second run has the same rows to count and ends at
  // 24 + 24 = 48.
  ASSERT_TRUE(session.current()->go_top());
  done = output::grepo(r);
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  EXPECT_TRUE(std::filesystem::exists(done->file));
  EXPECT_EQ(calls, 48);
}

}  // namespace
}  // namespace ui
