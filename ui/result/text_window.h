// ui::NoteWindow: a text window on a control source: an edit box bound to it (tabs not
// accepted, nothing selected on entry, status text "ctrl+enter -> <Ok>") and an "Ok" button
// that ends the window. In the box Enter, Up and Down keep their plain editing meaning (a new
// line, a line up or down); Ctrl+Enter moves to Ok. The text typed is in the source however
// the window is closed.
// - txt: the document's long note, the variable notam, captioned "TEXT";
// - txt14: the note of the warehouse terminal screen on the caller's control source; with the
//   option "/fullwidth" the window spans the main window's width less 10 pixels and stands 25
//   pixels above the main window's bottom.
#pragma once

#include <string>
#include <string_view>

#include "ui/base/forms/frm.h"

class QPushButton;

namespace ui {

class Edb1;

inline constexpr std::string_view kTxtCaption = "TEXT";
inline constexpr std::string_view kTxtStatus = "ctrl+enter -> <Ok>";

class NoteWindow : public Frm {
 public:
  NoteWindow(FormEnv env, std::string control_source, std::string_view caption,
             QWidget* parent = nullptr);
  Edb1* edit() const { return edit_; }
  QPushButton* ok() const { return ok_; }
  // "/fullwidth": the place over the main window of `main_geometry`.
  void fullwidth(const QRect& main_geometry);

 protected:
  void done(int r) override;

 private:
  Edb1* edit_;
  QPushButton* ok_;
};

// txt: the long note window shown modally; notam holds the note afterwards.
void txt(FormEnv env, QWidget* parent = nullptr);

// txt14: the note window on `control_source` shown modally over `main_window`.
void txt14(FormEnv env, std::string_view control_source, std::string_view options,
           QWidget* main_window);

}  // namespace ui
