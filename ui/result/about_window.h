// ui::AboutWindow (`about`): the program's title "PROGRAM DE GESTIUNE", the firm's name centred
// in 35 characters, the current edition's version and date, the price variant line, the maker's
// lines (the deploying firm's, given by the caller) and the button "Continuare" that closes the
// window. Everything it shows is read-only; it has no caption text and no minimise or maximise
// button.
//
// about(): reads the current edition from editii.dbf of the start root vzroot_ when the program
// works in a buffer warehouse (tamponvz), else of the root vzroot; the selected work area stays.
// A missing or damaged table is shown in a message box naming it, and no window opens.
#pragma once

#include <string>
#include <vector>

#include "ui/base/forms/frm.h"
#include "ui/result/about_text.h"

class QLabel;
class QPushButton;

namespace ui {

class AboutWindow : public Frm {
 public:
  AboutWindow(FormEnv env, const AboutText& text, const std::vector<std::string>& maker_lines,
              QWidget* parent = nullptr);
  // The texts shown, top down (title, firm, version, date, variant, maker lines).
  std::vector<std::string> lines() const;
  QPushButton* continuare;
};

struct AboutRoots {
  std::string vzroot;   // the program root
  std::string vzroot_;  // the start root
  bool tamponvz = false;
};

void about(rt::Session& session, FormEnv env, const AboutRoots& roots, std::string_view firma,
           std::string_view pvar, const std::vector<std::string>& maker_lines,
           QWidget* parent = nullptr);

}  // namespace ui
