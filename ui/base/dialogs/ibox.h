// ui::Ibox (`ibox`): the modal input box that asks for one value: the prompt Lbl1, the text
// box Tb1 and the pair Cmg21 ("Ok", "Renunta"; Esc chooses "Renunta"). With a default value
// its type is the answer's type and the box starts on it; retuvalue starts as the type's
// empty value (blank text, empty date, 0, false).
//
//   exit      retuvalue              ok     bound variable
//   Ok        the box's value        true   that value
//   Renunta   the empty value        false  the empty value (the box is emptied too)
//   Esc       the empty value        false  the empty value
//
// Without a control source the box only hides on every exit, so the caller reads retuvalue
// and ok and may show it again; with one (releonexit) the answer is written into the bound
// variable and the box releases itself.
//
// A password box (passchar) shows every typed character as "#" and never shows the stored
// password it is given as default: the box starts empty, and Ok on a box the user did not
// type into answers the stored password (the user confirms it); anything typed is the answer.
//
// ui::Iboxd (`iboxd`): the same box for a date: the prompt "Pana la:" unless given, the tool
// tip "click dreapta: afisare calendar" on the box, whose right click opens the calendar
// titled with the window's caption; on its first activation the window's size becomes its
// minimum size.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/value.h"
#include "ui/base/forms/frm.h"

namespace ui {

class Cmg;
class Lbl;
class Tb;

struct IboxArgs {
  std::string prompt;
  std::string caption;
  std::optional<rt::Value> default_value;
  bool passchar = false;
  std::string control_source;  // a variable such as "m.dat2"; empty for none
};

class Ibox : public Frm {
 public:
  Ibox(FormEnv env, IboxArgs args, QWidget* parent = nullptr);

  const rt::Value& retuvalue() const { return retuvalue_; }
  bool ok() const { return ok_; }
  char type() const { return type_; }
  const rt::Value& emptvalue() const { return emptvalue_; }
  bool passchar() const { return passchar_; }
  bool releonexit() const { return releonexit_; }

  // Shows the box modally and gives retuvalue when it returns.
  rt::Value ask();

  Lbl* lbl1;
  Tb* tb1;
  Cmg* cmg21;

  // The empty value of a type letter.
  static rt::Value empty_of(const rt::Value& like);

 protected:
  void reject() override;

 private:
  void finish(bool ok);

  rt::Value retuvalue_;
  rt::Value emptvalue_;
  std::optional<rt::Value> stored_password_;
  std::string control_source_;
  char type_ = 'C';
  bool ok_ = false;
  bool typed_ = false;
  bool passchar_ = false;
  bool releonexit_ = false;
};

class Iboxd : public Ibox {
 public:
  Iboxd(FormEnv env, IboxArgs args, QWidget* parent = nullptr);

 protected:
  void readwh() override;
};

}  // namespace ui
