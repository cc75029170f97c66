// ui::ActstruWindow: the choice window "ACTUALIZARE STRUCTURI" of the structure update on the
// server back end (sql::ActstruChoices holds its rules): the nine step boxes, the table pick
// button showing how many tables the run holds, "Config" showing or hiding the settings
// window, "Ok" and "Renunta" (also Escape, which chooses nothing).
//
// ui::AstrucfgWindow, its settings window "CONFIGURARE ACTUALIZARE STRUCTURI": one labelled
// field per setting of ASTRUCFG in its order (the label the name with a capital initial and a
// colon, the tool tip its description; a check box for xmode), "Salvare" (writes all eight to
// actstru.xml and hides) and "Ok" (hides). It is built with the choice window and reads
// actstru.xml when the file exists; when the choice window closes, its values, saved or not,
// become the run's settings. The run reads actstru.xml nowhere else.
#pragma once

#include <QLabel>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/sql/structure_update/actstru_choices.h"
#include "lib/settings/astrucfg.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"

namespace ui {

class AstrucfgWindow : public Frm {
 public:
  AstrucfgWindow(FormEnv env, const std::string& ppath, QWidget* parent = nullptr);

  lib::ASTRUCFG& settings() { return settings_; }
  QWidget* field(std::string_view name) const;
  QLabel* label(std::string_view name) const;
  Cmd* save_button() const { return save_; }
  Cmd* ok_button() const { return ok_; }

  // The fields' values into the window's own settings object.
  void collect();

 private:
  void show_values();

  lib::ASTRUCFG settings_;
  std::map<std::string, QWidget*> fields_;
  std::map<std::string, QLabel*> labels_;
  Cmd* save_ = nullptr;
  Cmd* ok_ = nullptr;
};

class ActstruWindow : public Frm {
 public:
  // The table pick's browse: given the rows, the keys the user unmarked when confirmed,
  // nothing when cancelled.
  using Browse =
      std::function<std::optional<std::set<std::string>>(const std::vector<sql::PickRow>& rows)>;

  ActstruWindow(FormEnv env, sql::ActstruWSwitches& switches, sql::Vztru& catalogue,
                lib::ASTRUCFG& run_settings, std::string dpath, std::string ppath,
                QWidget* parent = nullptr);

  Chk* box(sql::Choice c) const;
  Cmd* pick_button() const { return pick_; }
  Cmd* config_button() const { return config_; }
  Cmd* ok_button() const { return ok_; }
  Cmd* cancel_button() const { return cancel_; }
  AstrucfgWindow* settings_window() const { return settings_window_; }
  Browse browse;

 protected:
  void readwh() override;
  void reject() override;

 private:
  void show_boxes();
  void close_with(bool keep);

  sql::ActstruChoices choices_;
  sql::Vztru& catalogue_;
  lib::ASTRUCFG& run_settings_;
  std::string dpath_, ppath_;
  std::vector<std::pair<sql::Choice, Chk*>> boxes_;
  Cmd* pick_ = nullptr;
  Cmd* config_ = nullptr;
  Cmd* ok_ = nullptr;
  Cmd* cancel_ = nullptr;
  AstrucfgWindow* settings_window_ = nullptr;
  bool closed_ = false;
};

}  // namespace ui
