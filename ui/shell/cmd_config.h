// ui::CmdConfig (`cmd_config`): the "Config" button of a tool window that edits the properties
// of one public settings object in the generic settings form, and writes them back into that
// object when the window goes.
//
// init() (the button's Init, run once its properties are set): dospeci1() takes the lists and
// the settings file from the global object (listfromglobal: its lists without a trailing
// comma; the file and folder of its own settings object). With a non-empty list, the button's
// copies get one property per listed name that the object has, holding its current value, and
// the settings form frmcfg() is made over them (dospeci2() may adjust it). Without a global
// object or with an empty list no form is made and a click shows nothing.
//
// A click shows the form (activated, the focus on its first field) or hides it when shown. On
// destruction (writetoglobal) each property of the global object whose lower-case name is in
// the list takes the copy's value: what was edited reaches the object whether or not it was
// saved to the file.
//
// ui::FrmSettings (`FRM_SETTINGS`): "CONFIGURARE " + the caption words in capitals; one
// labelled field per listed property of the copies (a check box for a logical, a text box
// otherwise; the label the name with a capital and a colon, the description its tool tip);
// edits go into the copies at once (a text that is not a number leaves a number as it was).
// It reads the file into the copies when made; "Salvare" writes the file and hides, "Ok" hides.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/settings/property_registry.h"
#include "lib/settings/usersettings.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"

namespace ui {

// A public settings object as the button sees it: its properties, its own settings object
// and the lists it offers (comma lists, a trailing comma allowed).
struct ConfigGlobal {
  lib::PropertyRegistry& props;
  lib::UserSettings& osettings;
  std::string settings_list;
  std::string descr_list;
};

class FrmSettings : public Frm {
 public:
  FrmSettings(FormEnv env, lib::PropertyRegistry& copies, std::string sname,
              const std::string& settings_list, const std::string& descr_list, std::string xmlfile,
              std::string xmlpath, std::string_view sdescr, QWidget* parent = nullptr);

  QWidget* field(std::string_view name) const;
  QLabel* label(std::string_view name) const;
  QWidget* first_field() const { return order_.empty() ? nullptr : order_.front(); }
  Cmd* save_button() const { return save_; }
  Cmd* ok_button() const { return ok_; }
  lib::UserSettings& osettings() { return settings_; }

 private:
  void show_values();

  lib::PropertyRegistry& copies_;
  lib::UserSettings settings_;
  std::map<std::string, QWidget*> fields_;
  std::map<std::string, QLabel*> labels_;
  std::vector<QWidget*> order_;
  Cmd* save_ = nullptr;
  Cmd* ok_ = nullptr;
};

class CmdConfig : public Cmd {
 public:
  // `find_global` gives the public object of a name, nullptr when there is none.
  CmdConfig(FormEnv env, std::function<ConfigGlobal*(std::string_view)> find_global,
            QWidget* parent = nullptr);
  ~CmdConfig() override;

  std::string global;  // name of the edited object; empty: nothing is edited
  std::string settings_list, descr_list;
  std::string xmlfile, xmlpath;
  std::string sname;
  std::string sdescr;
  std::string gname;

  // Hooks for the window placing the button: fill the lists and the file, adjust the form.
  std::function<void(CmdConfig&)> dospeci1;
  std::function<void(FrmSettings&)> dospeci2;

  void init();
  void listfromglobal();
  void writetoglobal();

  FrmSettings* frmcfg() const { return frmcfg_.get(); }
  lib::PropertyRegistry& copies() { return copies_; }

 private:
  void toggle();

  FormEnv env_;
  std::function<ConfigGlobal*(std::string_view)> find_global_;
  lib::PropertyRegistry copies_{"cmd_config_copies"};
  std::unique_ptr<FrmSettings> frmcfg_;
  bool written_ = false;
};

// The items of a comma list, trimmed, empty ones dropped.
std::vector<std::string> comma_items(std::string_view list);

}  // namespace ui
