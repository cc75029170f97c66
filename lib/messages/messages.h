// lib::Messages: everything the logic layers show the user or ask of them, without knowing
// how it is drawn. The windowed program plugs in its dialogs; tests use lib::ScriptedMessages,
// which records what was shown and answers from a script. The results are those the callers
// test: nuda gives 2 for "Da" and 1 for "Nu", ster 1 for "Da" and 2 for "Nu", msgbox1 gives 6
// for yes and 7 for no.
//
// Texts are bytes in the firm's code page, as the rest of the logic holds them; the drawing
// side converts them at its edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

// Answers of the platform's message boxes.
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
inline constexpr int kCancel = 2;
inline constexpr int kOk = 1;
// Answers of nuda.
inline constexpr int kNuda_Da = 2;
inline constexpr int kNuda_Nu = 1;
// Answers of ster.
inline constexpr int kSter_Da = 1;
inline constexpr int kSter_Nu = 2;

// Key codes the logic reacts to (the platform's INKEY numbering).
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyEnd = 6;

// What a wait pointer works on: the main screen or one form.
class PointerSurface {
 public:
  virtual ~PointerSurface() = default;
  virtual int mouse_pointer() const = 0;
  virtual void set_mouse_pointer(int shape) = 0;
  virtual std::string mouse_icon() const = 0;
  virtual void set_mouse_icon(std::string path) = 0;
};

// The arguments of the file-open dialog (getfp).
struct FileDialog {
  std::string folder;      // start folder; empty: the current one
  std::string extensions;  // "exe" or "dbf;txt"
  std::string text;        // the text shown above the file list
  std::string open_caption;
  int button_type = 0;
  std::string title;
};

class Messages {
 public:
  virtual ~Messages() = default;

  // ww: the status-line message. seconds == 1 shows it and goes on; another positive value
  // shows it for that many seconds; a negative one (-1) appends " Apasati o tasta..." and
  // waits for a key; 0 clears the status line. Gives empty text, as callers expect of it.
  std::string ww(double seconds, std::string_view msg = {});

  // nuda: modal question with "Nu" and "Da" ("Da" the default); top > 0 places the window
  // that many pixels from the top, else it is centred. 2 for "Da", 1 for "Nu" and for a
  // window closed otherwise.
  virtual int nuda(std::string_view msg, std::string_view title = {}, int top = 0) = 0;

  // msgbox: centred message box with the title and the lines. A title with "?" asks Yes/No
  // ("No" the default) and gives the pressed button (6 or 7); other boxes give kOk.
  virtual int msgbox(std::string_view title, const std::vector<std::string>& lines) = 0;

  // msgbox1: centred Yes/No box with a stop icon, "No" the default: 6 yes, 7 no.
  virtual int msgbox1(std::string_view title, const std::vector<std::string>& lines) = 0;

  // warn: a modal warning of at most four rows of 40 columns with one "Ok" button; gwarn:
  // the wide one, three rows of 74 columns, captioned " ATENTIE ! ". Text beyond the last row
  // is not shown; line breaks are not treated specially.
  virtual void warn(std::string_view msg) = 0;
  virtual void gwarn(std::string_view msg) = 0;

  // ster: "Se vor sterge <delnr> pozitii, confirmati stergerea?" with "Da" and "Nu" ("Nu" the
  // default). Numbered the other way round from nuda: 1 for "Da", 2 for "Nu" and for a window
  // closed otherwise.
  virtual int ster(int delnr) = 0;

  // A Yes/No/Cancel box (the developer's tracer): 6, 7 or 2.
  virtual int yes_no_cancel(std::string_view title, std::string_view text) = 0;

  // okcancel: the system message box with a question icon and the buttons OK and Cancel,
  // Cancel the default: 1 (kOk) for OK, 2 (kCancel) for Cancel and for a box closed otherwise.
  virtual int okcancel(std::string_view title, std::string_view text) = 0;

  // sayc: clears the main window and writes msg on its progress line.
  virtual void sayc(std::string_view msg) = 0;

  // Input of a key: nullopt polls without waiting, 0 waits until a key is pressed, n waits
  // at most n seconds. Gives the key code, or 0 when no key came.
  virtual int inkey(std::optional<double> wait_seconds = std::nullopt) = 0;

  // The file-open dialog: the chosen path, or empty text.
  virtual std::string getfile(const FileDialog& dialog) = 0;

  // The main screen, for wait pointers without a form.
  virtual PointerSurface& screen() = 0;

 protected:
  // What ww puts on the status line: empty text clears it; seconds 0 keeps the text until
  // the next one, a positive value shows it that long.
  virtual void status(std::string_view text, double seconds) = 0;
};

// The text ww shows for -1.
inline constexpr std::string_view kPressAKey = " Apasati o tasta...";

}  // namespace lib
