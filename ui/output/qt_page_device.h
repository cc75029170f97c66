// ui::QtPageDevice: the window layer's output::PageDevice. The preview is a
// QPrintPreviewDialog over the laid-out pages; the printer is the system printer by name (the
// default one when empty), each page drawn by paint_page; a text file is shown read-only in
// the firm's code page. Modal; the caller's windows stay open.
#pragma once

#include <QWidget>

#include "output/report_output.h"
#include "runtime/value/codepage.h"

class QPrinter;

namespace ui {

class QtPageDevice : public output::PageDevice {
 public:
  explicit QtPageDevice(QWidget* parent = nullptr, rt::CodePage page = rt::CodePage::Cp1250)
      : parent_(parent), code_page_(page) {}
  rt::Status preview(const output::Pages& pages, const std::string& title) override;
  rt::Status print(const output::Pages& pages, const std::string& printer, int copies) override;
  void show_text_file(const std::filesystem::path& file) override;

  // Sets the printer's page to the pages' size, without margins.
  static void set_up(QPrinter& printer, const output::Pages& pages);
  // Draws every page on the printer, one printer page each.
  static bool draw(QPrinter& printer, const output::Pages& pages);

 private:
  QWidget* owner() const;
  QWidget* parent_;
  rt::CodePage code_page_;
};

}  // namespace ui
