// grid::Fgws (`FGWS`): a set of hidden grid windows inside a form set, opened, shown and
// closed by key, as a window that shows several result lists side by side keeps them.
//
// - newname(): the name base followed by the form set's number of forms plus one; newkey()
//   is the same.
// - doadd(arguments): keeps the arguments (doaddparams, keyed "m.p1", "m.p2", ...), makes a
//   window named newname() through the window maker with the same arguments, adds it to the
//   form set, activates it modeless and hidden through the grid window launcher with the
//   title newname() as it is after the add (also the window's key in the set), gives it a
//   title bar without a close box and the caption "#" + the number of windows the set held
//   before; from the second window on it is placed offs pixels right of and below the last
//   one, wrapping at the screen's edges (lib::fgws_place).
// - doshow(key): activates that window; a key that names no window does nothing.
// - doremove(key): closes the window's record-source alias, hides the window and takes it out
//   of the set. The form set owns its forms until it goes, so the hidden window stays there.
// - inchidetot(): removes every window, the keys gathered first.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/collections/coll_list.h"
#include "runtime/value/value.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/windows/help_pane_window.h"

namespace grid {

class Fgws {
 public:
  // Makes one window of the set's class (`fclass`) with its name and the doadd arguments.
  using Maker =
      std::function<std::unique_ptr<Frmgw>(std::string name, const std::vector<rt::Value>&)>;

  Fgws(ui::Frms& ofrmset, Maker fclass, std::string namebase = "fgw");

  ui::Frms& ofrmset;
  Maker fclass;
  std::string namebase;
  int offs = 50;
  lib::COLL_LIST doaddparams;

  std::string newname() const;
  std::string newkey() const { return newname(); }
  // The name of the window under `key`; empty when none is.
  std::string xname(const std::string& key) const;
  Frmgw* window(const std::string& key) const;
  size_t count() const { return order_.size(); }
  const std::vector<std::string>& keys() const { return order_; }

  Frmgw* doadd(std::vector<rt::Value> arguments);
  void doshow(const std::string& key);
  void doremove(const std::string& key);
  void inchidetot();

 private:
  std::map<std::string, Frmgw*> windows_;
  std::vector<std::string> order_;  // keys in the order the windows came
};

}  // namespace grid
