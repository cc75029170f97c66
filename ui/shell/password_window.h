// The program password change window `chpw` (" Schimbare parole "), drawn with Qt over
// shell::Chpw, which decides what a typed password unlocks and what Continua writes. Every box
// turns what is typed into capitals and shows it as "#"; the boxes start empty, so no stored
// form ever reaches the window.
//
// Object names for tests: "WCHPW", "old1" .. "old3", "new1" .. "new3", "pwp", "uss",
// "continua", "renunta".
#pragma once

#include <QDialog>
#include <string>

#include "shell/rights/program_passwords.h"
#include "shell/session/app.h"

class QCheckBox;
class QLineEdit;

namespace ui {

class PasswordWindow : public QDialog {
 public:
  // Continua writes through `chpw` into the settings table at `vzini_path`; a refusal shows
  // its message on the status line and keeps the window open.
  PasswordWindow(shell::Chpw& chpw, rt::Session& session, lib::Messages& messages,
                 std::string vzini_path, QWidget* parent = nullptr);

 private:
  void refresh();

  shell::Chpw& chpw_;
  rt::Session& session_;
  lib::Messages& messages_;
  std::string vzini_path_;
  QLineEdit* old_[3];
  QLineEdit* new_[3];
  QCheckBox* pwp_;
  QCheckBox* uss_;
};

// chpw: the window over the firm's settings table vzini.dbf of the firm folder (ppath): the
// stored forms and switches are read from the table, and what the window left (changed
// passwords are taken at once, whether Continua or Renunta closed it) goes into the session's
// variables browpw, clspw, genpw, pwp and uss.
void chpw(shell::App& app, rt::Session& session, lib::Messages& messages, QWidget* parent = nullptr);

}  // namespace ui
