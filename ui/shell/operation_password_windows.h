// The password windows of the rights check and the start screen, drawn with Qt:
//
// - `passw` (QtPasswWindow): the operation password. Its title is the operation check's, the
//   line below says who may answer ("(root)" or "(root/admin)"), the box shows every character
//   as "#". A remembered override tints the window and turns the label red with the tooltip
//   "Parola va fi salvata.. ". Leaving the box with a password the rights object accepts adds
//   the detail to the title once. Ok gives the typed text; Escape or closing gives nothing.
// - `passwfs` (QtPasswfs): the start screen and screen lock, eight one-character boxes kept by
//   shell::PasswfsBoxes; Ok gives the kept letters joined and trimmed.
//
// Neither window starts with a password in a box, nor keeps one after it closes.
//
// Object names for tests: "passw", "passw_who", "passw_label", "passw_box", "passw_ok";
// "passwfs", "passwfs_firm", "passwfs_1" .. "passwfs_8", "passwfs_ok".
#pragma once

#include <QWidget>
#include <string>

#include "shell/rights/firm_passwords.h"
#include "shell/rights/policy.h"

namespace ui {

class QtPasswWindow : public shell::PasswWindow {
 public:
  explicit QtPasswWindow(QWidget* parent = nullptr) : parent_(parent) {}
  std::string passw(const shell::PasswRequest& request,
                    const std::function<bool(std::string_view)>& accepts) override;

 private:
  QWidget* parent_;
};

class QtPasswfs {
 public:
  // `firm`: the firm name shown centred in 35 characters; `maker`: the installation's lines.
  QtPasswfs(std::string firm, std::vector<std::string> maker, QWidget* parent = nullptr)
      : firm_(std::move(firm)), maker_(std::move(maker)), parent_(parent) {}
  // Shows the start screen until Ok; gives the typed password.
  std::string ask();

 private:
  std::string firm_;
  std::vector<std::string> maker_;
  QWidget* parent_;
};

}  // namespace ui
