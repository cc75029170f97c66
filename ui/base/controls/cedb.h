// ui::Cedb: a captioned memo box: the read-only caption box tb1 (no tab stop) that names what
// is shown, beside the edit box edb1, which takes the rest of the width. cs says what the edit
// box shows: a field or variable name ("m.nota", "_memo.notam", "tran.cod_art") binds it; an
// expression (more than one word, more than one point, or a part that is not a name) leaves
// it unbound and refresh() shows the expression read through the window's data context.
// Once an expression was given, `say` stays on. maxchar > 0 cuts a longer text when the user
// leaves the edit box and says so on the status line. filtericon and nexticon show the filter
// check box chkf and the "next" button cmds; both are hidden at first. Enabling or disabling
// the box does the same to its members.
// Colours: the caption shows tbforecolorgf while the box (a member) has focus and tbforecolorlf
// while it has not: at first the designed caption colour, and that colour darker by 60 in each
// component with focus. set_tbforecolor makes the value the unfocused colour and the value
// darker by 60 the focused one, and shows that. set_edforecolor makes the value the edit box's
// text colour with focus, the value lighter by 40 without it and lighter by 111 when disabled.
#pragma once

#include <string>

#include "ui/base/controls/cntn.h"
#include "ui/base/display/colour.h"

class QToolButton;

namespace ui {

class Chk;
class Edb;

class Cedb : public Cntn {
 public:
  explicit Cedb(QWidget* parent = nullptr);
  ~Cedb() override;

  Tb* tb1;
  Edb* edb1;
  Chk* chkf;
  QToolButton* cmds;

  void set_cs(const std::string& v);
  const std::string& cs() const { return cs_; }
  bool say() const { return say_; }
  // Whether a control source text is an expression rather than a name.
  static bool is_expression(const std::string& v);

  void set_maxchar(int n);
  int maxchar() const;

  void set_filtericon(bool on);
  bool filtericon() const { return filtericon_; }
  void set_nexticon(bool on);
  bool nexticon() const { return nexticon_; }

  // Refreshes both members; with `say` the edit box shows the expression's value.
  void refresh();

  void set_tbforecolor(Colour c);
  void set_edforecolor(Colour c);
  Colour tbforecolorgf = 0, tbforecolorlf = 0;
  // The caption's text colour shown now.
  Colour caption_colour() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_caption_colour(Colour c);

  std::string cs_;
  bool say_ = false;
  bool filtericon_ = false;
  bool nexticon_ = false;
};

}  // namespace ui
