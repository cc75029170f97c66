// ui::ResultHelpWindow (`qhelp`): the help texts of the result viewer, from q/qhelp.dbf of the
// program's folder, opened apart from the caller's tables (ui::QHelp) and closed with the
// window. A modeless window of its own on the desktop, centred, without a close box or a
// minimise button, captioned with the first row's topic and "  (DUBLU CLICK - Iesire)"; a
// read-only edit box with the text fills it, and a double click in the text closes it.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "ui/result/result_grids.h"

class QPlainTextEdit;

namespace ui {

class ResultHelpWindow : public QDialog {
 public:
  // Opens the help table of `root` with the rows of `condition`; the error names the table.
  static rt::Result<std::unique_ptr<ResultHelpWindow>> open(
      rt::Session& session, const std::string& root,
      std::string_view condition = "class = \"prezult\"", QWidget* parent = nullptr);
  ~ResultHelpWindow() override;

  QPlainTextEdit* text() const { return text_; }
  // Shows the window and runs an event loop until it is closed.
  void run();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  ResultHelpWindow(Key, rt::Session& session, QHelp help, QWidget* parent);

 private:
  rt::Session& session_;
  QHelp help_;
  QPlainTextEdit* text_;
};

}  // namespace ui
