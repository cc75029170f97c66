// output::Conf012 (`conf_012`): the rule of the modal three-choice configuration form set.
// Three options p0, p1 (ticked at start), p2, each bound to a check box Chk1..Chk3 and known
// in the collection `radio` under the name of its number button (Chk11 "0", Chk21 "1", Chk31
// "2"). With `radiobutton` a tick unticks the others and `radio.tag` remembers the ticked
// one; a ticked box cannot be unticked by clicking it. A number button is painted in
// `statuscolor` while its option is on and black otherwise. "Salvare" saves the host's
// settings and closes; "Ok" sets `ok`; "Implicit" has no action of its own. Closing gives 2
// (cold refresh of the host), 1 (refresh) or 0.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "lib/messages/messages.h"
#include "output/clsd.h"

namespace output {

class Conf012Host {
 public:
  virtual ~Conf012Host() = default;
  virtual bool save_settings(lib::Messages& messages) = 0;
};

class Conf012 {
 public:
  static constexpr const char* kCaption = "CONFIGURARE ";
  static constexpr std::array<const char*, 3> kNumberButtons = {"Chk11", "Chk21", "Chk31"};

  // Init(o): keeps the host; the caption gets two blanks and the user's name in brackets.
  void init(Conf012Host* o, const std::string& uname);
  const std::string& caption() const { return caption_; }
  Conf012Host* hostobj() const { return hostobj_; }

  bool p(int n) const { return p_[static_cast<size_t>(n)]; }
  // p<n>_assign: sets the option and repaints its number button.
  void set_p(int n, bool value);
  // A click on option n's box.
  void click(int n);
  // radio_do(name): with radiobutton, unticks every option but the one of that number
  // button; remembers it in radio.tag.
  void radio_do(const std::string& name);
  const std::string& radio_tag() const { return radio_tag_; }
  // The ticked option's number button; empty when none is ticked.
  std::string chkx1() const;
  // The option number of an assign method or number button name ("p2_assign", "Chk31"); -1.
  static int assign_pnr(const std::string& name);
  // The check box bound to p<n>.
  static std::string radio_nr(int n);

  Rgb button_color(int n) const;
  // statusbold_assign: the number buttons are bold or not.
  void set_statusbold(bool bold);
  bool statusbold() const { return statusbold_; }

  bool radiobutton = true;
  bool host_refresh = false;
  bool host_coldrefresh = false;
  Rgb statuscolor = kRed;
  bool ok = false;
  // Runs after a number button's look changed (its number), for the window.
  std::function<void(int)> on_paint;

  // "Salvare": true when the host's settings were saved (the form then closes).
  bool salvare(lib::Messages& messages);
  void ok_click() { ok = true; }
  int unload() const;

 private:
  std::array<bool, 3> p_{false, true, false};
  std::string radio_tag_ = kNumberButtons[1];
  std::string caption_ = kCaption;
  Conf012Host* hostobj_ = nullptr;
  bool statusbold_ = false;
};

}  // namespace output
