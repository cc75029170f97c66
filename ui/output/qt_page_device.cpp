/*
 * Puts laid-out pages on a QPrinter, through a preview dialog or straight to a printer, and shows
 * text files in a read-only window. Preview and print share two steps: set_up fixes the paper
 * size, and draw then hands paint_page the full page rectangle that results, so set_up has to come
 * first.
 */
#include "ui/output/qt_page_device.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "ui/output/page_painter.h"

namespace ui {

// Without a parent the dialogs attach to the active modal window, so they open above it. That can
// be null as well, which gives a dialog without an owner.
QWidget* QtPageDevice::owner() const {
  return parent_ != nullptr ? parent_ : QApplication::activeModalWidget();
}

void QtPageDevice::set_up(QPrinter& printer, const output::Pages& pages) {
  // Non-graphical pages count 7.2 pt per unit across and 12 pt per unit down, which is 10 and 6 to
  // the inch: 80 by 66 gives 576 by 792 pt, or 8 by 11 inches.
  const double w_pt = pages.graphical ? pages.width * output::kPointsPerUnit : pages.width * 7.2;
  const double h_pt = pages.graphical ? pages.height * output::kPointsPerUnit : pages.height * 12.0;
  if (w_pt > 0 && h_pt > 0) {
    // ExactMatch keeps Qt from snapping the size to a near standard format. Portrait leaves width
    // and height as given, since a wide page already has the larger width.
    printer.setPageSize(
        QPageSize(QSizeF(w_pt, h_pt), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
  }
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool QtPageDevice::draw(QPrinter& printer, const output::Pages& pages) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  for (size_t i = 0; i < pages.pages.size(); ++i) {
    // begin() has already opened the first page, so a new one is asked for only between pages.
    if (i > 0 && !printer.newPage()) return false;
    const QRectF target = printer.pageLayout().fullRectPixels(printer.resolution());
    paint_page(p, pages, i, QRectF(0, 0, target.width(), target.height()));
  }
  return p.end();
}

rt::Status QtPageDevice::preview(const output::Pages& pages, const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  set_up(printer, pages);
  QPrintPreviewDialog dialog(&printer, owner());
  dialog.setObjectName("report_preview");
  dialog.setWindowTitle(QString::fromStdString(title));
  // The dialog can ask for painting again, so the pages are captured by reference and must live
  // until exec returns.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&pages](QPrinter* p) { (void)draw(*p, pages); });
  dialog.exec();
  return {};
}

rt::Status QtPageDevice::print(const output::Pages& pages, const std::string& printer_name,
                               int copies) {
  QPrinter printer(QPrinter::HighResolution);
  if (!printer_name.empty()) printer.setPrinterName(QString::fromStdString(printer_name));
  if (!printer.isValid())
    return rt::Error(rt::err::kInvalidPath, "Imprimanta nu este disponibila: " + printer_name);
  set_up(printer, pages);
  // Zero or a negative count still prints one copy.
  printer.setCopyCount(std::max(1, copies));
  if (!draw(printer, pages))
    return rt::Error(rt::err::kFileAccessDenied, "Listarea la imprimanta nu a reusit");
  return {};
}

void QtPageDevice::show_text_file(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.readAll();
  const std::string text =
      rt::cp::to_utf8(std::string_view(bytes.constData(), bytes.size()), code_page_);
  QDialog dialog(owner());
  dialog.setObjectName("report_text");
  dialog.setWindowTitle(QString::fromStdString(file.filename().string()));
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QPlainTextEdit(&dialog);
  edit->setReadOnly(true);
  edit->setFont(QFont("DejaVu Sans Mono", 9));
  edit->setPlainText(QString::fromStdString(text).remove(QChar('\f')));
  layout->addWidget(edit);
  dialog.resize(900, 600);
  dialog.exec();
}

}  // namespace ui
