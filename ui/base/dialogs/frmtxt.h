// ui::Frmtxt (`frmtxt`): a window that shows a long text read only (edt1, growing with the
// window) with an optional help pane below it (Edb1), an "Ok" button (cmgPb2) that closes it
// and the help button chkHelp ("Afiseaza/inchide ecran HELP"), shown only when the help table
// holds a text for help_topic. The button flips help_visible, which lays the panes out
// (text_panes.h); a double click on the help pane hides it.
//
// help_text() is the lookup: the rows of the help table (vzhelp of the program root) whose
// class is "vzwin" and whose topic, trimmed, equals the topic exactly; the first one's
// details. The table is opened in a free work area and closed again; the selected area stays.
#pragma once

#include <optional>
#include <string>

#include "runtime/base/error.h"
#include "ui/base/forms/frm.h"

class QPushButton;

namespace rt {
class Session;
}

namespace ui {

class Edb1;

rt::Result<std::optional<std::string>> help_text(rt::Session& session,
                                                 const std::string& vzhelp_path,
                                                 std::string_view topic);

class Frmtxt : public Frm {
 public:
  // `session` and `vzhelp_path` serve the help lookup; without a session there is no help.
  Frmtxt(FormEnv env, const std::string& title, const std::string& txt,
         rt::Session* session = nullptr, std::string vzhelp_path = {}, QWidget* parent = nullptr);

  std::string txt;
  std::string help_topic;
  bool help_available = false;
  bool help_visible() const { return help_visible_; }
  void set_help_visible(bool on);
  // True when the topic has a text, which then goes into the help pane.
  bool help_check(std::string_view topic);

  Edb1* edt1;
  Edb1* edb1;
  QPushButton* cmgPb2;
  QPushButton* chkHelp;

 protected:
  void readwh() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  rt::Session* session_;
  std::string vzhelp_path_;
  bool help_visible_ = false;
};

}  // namespace ui
