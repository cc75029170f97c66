// ui::EditionsWindow (`show_editii`): the history of the program's editions, the memo gv_descr
// of the last row of editiiw.dbf in the program root, read-only, captioned with the text of
// the main toolbar's version label; a double click on the text closes it.
//
// show_editii(): opens only when editiiw.dbf exists in the start root; otherwise the message box
// "Eroare de configurare!" names the missing file ("Fisierul <path> nu exista.."). The table is
// opened in a free work area and closed again; the selected area stays selected.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "ui/base/forms/frm.h"

class QPlainTextEdit;

namespace rt {
class Session;
}

namespace ui {

inline constexpr std::string_view kEditionsTip = "dublu click - iesire";

// gv_descr of the last row of <root>/editiiw.dbf.
rt::Result<std::string> last_edition_text(rt::Session& session, const std::string& root);

class EditionsWindow : public Frm {
 public:
  EditionsWindow(FormEnv env, const std::string& caption, const std::string& text,
                 QWidget* parent = nullptr);
  QPlainTextEdit* text;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// `vzroot`: the program root the table is read from; `vzroot_`: the start root it must be in.
void show_editii(rt::Session& session, FormEnv env, const std::string& vzroot,
                 const std::string& vzroot_, const std::string& version_label,
                 QWidget* parent = nullptr);

}  // namespace ui
