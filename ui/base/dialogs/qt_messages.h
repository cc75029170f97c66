// ui::QtMessages: the message interface drawn with Qt. ww writes the status line, a small
// window at the top right of the main window (or of the screen); a timed message waits its
// seconds or until a key or a click; a message with no text and positive seconds pauses.
// nuda, warn, gwarn and ster are the system's own modal dialogs: movable, centred (nuda can be
// placed lower), no window buttons, only their buttons close them. msgbox and msgbox1 are
// message boxes laid out by message_layout.h.
//
// Every dialog and button has an object name ("nuda", "nuda_da", "ster_nu", ...) so that
// tests and scripts can find them.
#pragma once

#include <QPointer>
#include <memory>

#include "lib/messages/messages.h"
#include "runtime/value/codepage.h"

class QLabel;
class QWidget;

namespace ui {

class QtMessages : public lib::Messages {
 public:
  explicit QtMessages(QWidget* main_window = nullptr, rt::CodePage page = rt::CodePage::Cp1250);
  ~QtMessages() override;

  int nuda(std::string_view msg, std::string_view title = {}, int top = 0) override;
  int msgbox(std::string_view title, const std::vector<std::string>& lines) override;
  int msgbox1(std::string_view title, const std::vector<std::string>& lines) override;
  int yes_no_cancel(std::string_view title, std::string_view text) override;
  int okcancel(std::string_view title, std::string_view text) override;
  void sayc(std::string_view msg) override;
  int inkey(std::optional<double> wait_seconds = std::nullopt) override;
  std::string getfile(const lib::FileDialog& dialog) override;
  lib::PointerSurface& screen() override;

  // nuda20: nuda on the touch screens, in a larger window.
  int nuda20(std::string_view msg, std::string_view title = {}, int top = 0);
  // warn shows the window "warn4", gwarn the window "gwarn".
  void warn(std::string_view msg) override;
  void gwarn(std::string_view msg) override;
  int ster(int delnr) override;

  // What the status line shows now (empty when cleared).
  std::string status_text() const;
  // Where sayc writes; without one it writes the status line.
  void set_progress_line(QLabel* label) { progress_ = label; }

 protected:
  void status(std::string_view text, double seconds) override;

 private:
  int question(std::string_view msg, std::string_view title, int top, bool large);
  QString q(std::string_view bytes) const;

  QPointer<QWidget> main_;
  rt::CodePage page_;
  std::unique_ptr<QLabel> status_;
  QPointer<QLabel> progress_;
  class Pointer;
  std::unique_ptr<Pointer> pointer_;
};

}  // namespace ui
