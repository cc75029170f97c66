/*
 * Loads a file's bytes into a plain text box with line ends reduced to "\n", and writes them back
 * only if the text was modified. The constructor remembers whether the file had any CR LF, and
 * save() uses that to restore the line ends. Closing the window goes through save(), so callers
 * need not call it themselves. edit_text_file owns the choice between leaving the window open and
 * holding the caller in a local event loop.
 */
#include "ui/base/dialogs/text_file_editor.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "lib/messages/messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// Line ends as one "\n" each, as the edit box holds them.
std::string to_lf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      out += '\n';
      // The LF of a CR LF pair is skipped, so the pair gives one "\n"; a lone CR gives one as
      // well.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

TextFileEditor::TextFileEditor(std::filesystem::path file, int64_t selstart, int64_t selend,
                               lib::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)), messages_(messages) {
  setObjectName("modify_file");
  setWindowTitle(to_q(file_.string()));
  edit = child<QPlainTextEdit>(this);
  edit->setObjectName("edit");
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = child<QVBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit);
  std::string bytes;
  std::error_code ec;
  // A missing file is not an error and leaves bytes empty; the error_code overload keeps exists()
  // from throwing.
  if (std::filesystem::exists(file_, ec)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
      messages_.ww(-1, "Fisierul " + file_.string() + " nu poate fi citit");
    } else {
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  // One CR LF is enough: "a\nb\rc\r\n" counts as a CR LF file, and once changed it is written with
  // CR LF on every line.
  crlf_ = bytes.find("\r\n") != std::string::npos;
  edit->setPlainText(to_q(to_lf(bytes)));
  edit->document()->setModified(false);
  // Byte positions of the file become positions of the text: the line ends before them count
  // as one character each.
  const auto position = [&](int64_t at) {
    // For "linia 1\r\n...", offset 9 cuts after the LF and gives 8. Offset 8 cuts between CR and
    // LF, where the lone CR still counts as a line end, so it gives 8 too.
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(at, 0, bytes.size()));
    return static_cast<int>(to_q(to_lf(std::string_view(bytes).substr(0, n))).size());
  };
  // characterCount() includes the final paragraph separator, so an empty document has 1 and its
  // last valid position is 0.
  const int end = static_cast<int>(edit->document()->characterCount()) - 1;
  QTextCursor c = edit->textCursor();
  // The first call places the anchor, the second moves only the cursor; equal positions select
  // nothing.
  c.setPosition(std::min(position(selstart), end));
  c.setPosition(std::min(position(selend), end), QTextCursor::KeepAnchor);
  edit->setTextCursor(c);
  edit->setFocus();
  resize(720, 480);
}

bool TextFileEditor::save() {
  if (!edit->document()->isModified()) return true;
  std::string text = from_q(edit->toPlainText());
  if (crlf_) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
      if (ch == '\n') out += '\r';
      out += ch;
    }
    text = std::move(out);
  }
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test, so that an error in flushing the last bytes is seen as well.
  out.close();
  if (!out) {
    messages_.ww(-1, "Fisierul " + file_.string() + " nu poate fi scris");
    return false;
  }
  // Reached only after a good write; after a failure the text stays modified and the next save()
  // tries again.
  edit->document()->setModified(false);
  return true;
}

void TextFileEditor::closeEvent(QCloseEvent* e) {
  (void)save();
  QWidget::closeEvent(e);
}

TextFileEditor* edit_text_file(const std::filesystem::path& file, int64_t selstart, int64_t selend,
                               std::string_view options, lib::Messages& messages, QWidget* parent) {
  const bool nowait = rt::ascii_lower(options).find("nowait") != std::string::npos;
  // Must live on the heap, as it deletes itself on close. It keeps a reference to messages, which
  // has to outlive a window left open.
  auto* w = new TextFileEditor(file, selstart, selend, messages, parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (nowait) {
    w->show();
    return w;
  }
  w->setWindowModality(Qt::ApplicationModal);
  QPointer<TextFileEditor> alive(w);
  QEventLoop loop;
  // Waits for destruction and not just for closing, so alive is null by the time the loop ends.
  QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
  w->show();
  loop.exec();
  return alive.data();
}

}  // namespace ui
