/*
 * Builds the about window from texts that are already read and runs it modally. about() picks the
 * root, has about_text() read the edition and opens the window only when that succeeded, so the
 * constructor never deals with a failed read. The widgets are stacked in one column, and lines()
 * reads the shown texts back from them.
 */
#include "ui/result/about_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"

namespace ui {

AboutWindow::AboutWindow(FormEnv env, const AboutText& text,
                         const std::vector<std::string>& maker_lines, QWidget* parent)
    : Frm(std::move(env), parent) {
  setObjectName("about");
  setWindowTitle(QString());
  // The customize hint lets the title bar buttons be chosen one by one; the mask then takes
  // minimise and maximise away, whatever flags the base window had set.
  setWindowFlags(
      (windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
      ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* layout = child<QVBoxLayout>(this);
  auto add_label = [&](const std::string& s, const char* name) {
    auto* l = child<QLabel>(to_q(s), this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  };
  auto add_box = [&](const std::string& s, const char* name) {
    auto* b = child<QLineEdit>(to_q(s), this);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAlignment(Qt::AlignCenter);
    layout->addWidget(b);
  };
  add_label(std::string(kAboutTitle), "title");
  add_box(text.firm, "firma");
  add_box(text.version, "gvar");
  add_box(text.date, "gv_data");
  add_label(text.variant, "variant");
  for (const std::string& m : maker_lines) add_label(m, "maker");
  continuare = child<QPushButton>(caption("\\<Continuare"), this);
  continuare->setObjectName("continuare");
  layout->addWidget(continuare, 0, Qt::AlignHCenter);
  connect(continuare, &QPushButton::clicked, this, [this] { release(); });
}

std::vector<std::string> AboutWindow::lines() const {
  std::vector<std::string> out;
  // Children come back in the order they were added to the window, so the constructor must create
  // labels and boxes in the order it lays them out. The button passes neither cast and is left
  // out.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* l = qobject_cast<QLabel*>(w)) out.push_back(from_q(l->text()));
    if (auto* b = qobject_cast<QLineEdit*>(w)) out.push_back(from_q(b->text()));
  }
  return out;
}

void about(rt::Session& session, FormEnv env, const AboutRoots& roots, std::string_view firma,
           std::string_view pvar, const std::vector<std::string>& maker_lines, QWidget* parent) {
  const std::string& root = roots.tamponvz ? roots.vzroot_ : roots.vzroot;
  auto text = about_text(session, root, firma, pvar);
  if (!text) {
    // The error must be told before env is moved into the window below; without a message object
    // the call ends silently.
    if (env.messages != nullptr) (void)env.messages->msgbox("", {text.error().message});
    return;
  }
  AboutWindow w(std::move(env), *text, maker_lines, parent);
  w.exec();
}

}  // namespace ui
