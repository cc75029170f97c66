/*
 * Shows the newest entry of the editions table in a modal, read-only window. show_editii() checks
 * that the file exists, has last_edition_text() copy the memo out, and only then builds the window
 * from that string, so the table is already closed while the window is open. Failures on the way
 * end in a message box, if the form environment has one, and no window.
 */
#include "ui/result/editions_window.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <filesystem>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "ui/base/display/qt_text.h"

namespace ui {

rt::Result<std::string> last_edition_text(rt::Session& session, const std::string& root) {
  const int selected = session.selected();
  rt::UseOptions o =
      rt::UseOptions::again_in_free_area("editiiw_show", rt::dbf::OpenMode::ReadOnly);
  auto a = session.use((std::filesystem::path(root) / "editiiw.dbf").string(), o);
  if (!a) {
    (void)session.select(selected);
    return a.status();
  }
  std::string text;
  rt::Status s = (*a)->go_bottom();
  // A table without rows is at its end after go_bottom, and gives an empty text rather than an
  // error.
  if (s && !(*a)->eof()) {
    auto v = (*a)->value("gv_descr");
    if (v)
      text = v->is_text() ? v->text() : std::string();
    else
      s = v.status();
  }
  // Closing comes before the status is tested, so the area is freed and the earlier selection
  // restored after a failed read too.
  session.close((*a)->number());
  (void)session.select(selected);
  if (!s) return s;
  return text;
}

EditionsWindow::EditionsWindow(FormEnv env, const std::string& caption, const std::string& txt,
                               QWidget* parent)
    : Frm(std::move(env), parent) {
  setObjectName("show_editii");
  setWindowTitle(to_q(caption));
  auto* layout = child<QVBoxLayout>(this);
  text = child<QPlainTextEdit>(this);
  text->setObjectName("gv_descr");
  text->setReadOnly(true);
  text->setToolTip(to_q(kEditionsTip));
  text->setPlainText(to_q(txt));
  // A text edit gets its mouse events through its viewport, so a filter on the widget itself would
  // miss the double click.
  text->viewport()->installEventFilter(this);
  layout->addWidget(text);
  resize(560, 420);
}

bool EditionsWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == text->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    release();
    // Ends the event here, so the text edit does not also select the word under the pointer.
    return true;
  }
  return Frm::eventFilter(watched, e);
}

void show_editii(rt::Session& session, FormEnv env, const std::string& vzroot,
                 const std::string& vzroot_, const std::string& version_label, QWidget* parent) {
  const std::filesystem::path file = std::filesystem::path(vzroot_) / "editiiw.dbf";
  // With an error code exists() does not throw; a folder that cannot be read counts as a missing
  // file.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (env.messages != nullptr)
      (void)env.messages->msgbox("Eroare de configurare!",
                                 {"Fisierul " + file.string() + " nu exista.."});
    return;
  }
  auto text = last_edition_text(session, vzroot);
  if (!text) {
    if (env.messages != nullptr) (void)env.messages->msgbox("", {text.error().message});
    return;
  }
  EditionsWindow w(std::move(env), version_label, *text, parent);
  w.exec();
}

}  // namespace ui
