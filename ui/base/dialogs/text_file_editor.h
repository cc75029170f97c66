// ui::TextFileEditor: the text editor the program opens a text file in (a log file, a
// listing), with the cursor or the selection where the caller asks: `selstart` and `selend`
// count bytes of the file, as its size does, so a position equal to the size stands after the
// last character. The text is the firm's code page; lines end as the file's do (CR LF when it
// has any, else LF), and a changed text is written back when the window closes.
//
// edit_text_file shows one: modally unless `options` holds "nowait" (any case), when it stays
// open beside the caller and deletes itself once closed. A file that cannot be read or written
// is told through `messages` naming it; a file not there yet opens empty.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace lib {
class Messages;
}  // namespace lib

namespace ui {


class TextFileEditor : public QWidget {
 public:
  TextFileEditor(std::filesystem::path file, int64_t selstart, int64_t selend, lib::Messages& messages,
                 QWidget* parent = nullptr);

  const std::filesystem::path& file() const { return file_; }
  QPlainTextEdit* edit;
  // Writes the text back when it was changed; false when the write failed (told).
  bool save();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::filesystem::path file_;
  lib::Messages& messages_;
  bool crlf_ = false;
};

// Shows `file` in a TextFileEditor; gives it (null once a modal one has closed).
TextFileEditor* edit_text_file(const std::filesystem::path& file, int64_t selstart, int64_t selend,
                               std::string_view options, lib::Messages& messages,
                               QWidget* parent = nullptr);

}  // namespace ui
