// lib::ScriptedMessages: the message interface for tests. Every call is recorded in order
// (shown()); questions and key waits take their answers from the script queued with answer()
// and press(), and when the script is empty they give the dialog's default button (nuda "Da",
// msgbox1 and a msgbox that asks "No", ster "Nu", yes_no_cancel "Yes", okcancel "Cancel"), no
// key for inkey, and
// no file for getfile. warn and gwarn are recorded and need no answer. The status line and the
// progress line keep their last text for inspection.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "lib/messages/messages.h"

namespace lib {

class ScriptedMessages : public Messages {
 public:
  struct Shown {
    // "ww", "nuda", "msgbox", "msgbox1", "warn", "gwarn", "ster", "yes_no_cancel", "okcancel",
    // "sayc", "getfile"
    std::string kind;
    std::string title;   // caption, when the call has one
    std::string text;    // the message; a box's lines joined by "\n"; ster: the count
    double seconds = 0;  // ww: how long it was shown (0: until replaced or until a key)
    int top = 0;         // nuda: position asked for
  };

  // Queues the answer of the next question (nuda, msgbox with "?", msgbox1, ster,
  // yes_no_cancel, okcancel).
  void answer(int button) { answers_.push_back(button); }
  // Queues a key for the next inkey or key wait.
  void press(int key) { keys_.push_back(key); }
  // Queues the path the next file dialog gives.
  void choose_file(std::string path) { files_.push_back(std::move(path)); }

  const std::vector<Shown>& shown() const { return shown_; }
  // The texts of the recorded calls of one kind, in order.
  std::vector<std::string> texts(const std::string& kind) const;
  void clear() { shown_.clear(); }
  const std::string& status_line() const { return status_line_; }
  const std::string& progress_line() const { return progress_line_; }

  int nuda(std::string_view msg, std::string_view title = {}, int top = 0) override;
  int msgbox(std::string_view title, const std::vector<std::string>& lines) override;
  int msgbox1(std::string_view title, const std::vector<std::string>& lines) override;
  void warn(std::string_view msg) override;
  void gwarn(std::string_view msg) override;
  int ster(int delnr) override;
  int yes_no_cancel(std::string_view title, std::string_view text) override;
  int okcancel(std::string_view title, std::string_view text) override;
  void sayc(std::string_view msg) override;
  int inkey(std::optional<double> wait_seconds = std::nullopt) override;
  std::string getfile(const FileDialog& dialog) override;
  PointerSurface& screen() override { return screen_; }

  // The main screen's pointer, as a wait pointer left it.
  class Surface : public PointerSurface {
   public:
    int mouse_pointer() const override { return pointer_; }
    void set_mouse_pointer(int shape) override { pointer_ = shape; }
    std::string mouse_icon() const override { return icon_; }
    void set_mouse_icon(std::string path) override { icon_ = std::move(path); }

   private:
    int pointer_ = 0;
    std::string icon_;
  };

 protected:
  void status(std::string_view text, double seconds) override;

 private:
  int next_answer(int default_button);

  std::vector<Shown> shown_;
  std::deque<int> answers_;
  std::deque<int> keys_;
  std::deque<std::string> files_;
  std::string status_line_;
  std::string progress_line_;
  Surface screen_;
};

}  // namespace lib
