// The window of the lines grid's screen configuration (transactions/form/grid_screen_config.h): the
// date field "Dupa data:", the boxes "ordine inversa" (always disabled), "indexat" and
// "ascunde", and the buttons "Ok", "Renunta" and "Implicit". Modal; closing the window
// otherwise counts as "Renunta".
//
// grid_config is the lines grid's `config`: the dialog over the form set's settings, then the
// configuration button's status text ">" + `frmgt_dat1` and a press of the refresh button.
#pragma once

#include <QDialog>
#include <optional>

#include "lib/messages/messages.h"
#include "runtime/value/settings.h"
#include "transactions/form/grid_screen_config.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui_tr {

class GridScreenConfigWindow : public QDialog {
 public:
  GridScreenConfigWindow(trans::GridScreenConfig& config, lib::Messages& messages,
                         QWidget* parent = nullptr);

  QLineEdit* date_box() const { return date_; }
  // "ordine_inversa", "indexat", "ascunde".
  QCheckBox* check(const char* name) const;
  // "ok", "renunta", "implicit".
  QPushButton* button(const char* name) const;
  // What "Ok" gave; nullopt until then.
  const std::optional<trans::GridScreenOptions>& result() const { return result_; }

 private:
  bool take_date();
  void show_values();
  trans::GridScreenConfig& config_;
  lib::Messages& messages_;
  QLineEdit* date_ = nullptr;
  QCheckBox* indexat_ = nullptr;
  QCheckBox* ascunde_ = nullptr;
  std::optional<trans::GridScreenOptions> result_;
};

// The dialog over the form set's `values`: on "Ok" the three settings are written into them
// and given back; nullopt on "Renunta".
std::optional<trans::GridScreenOptions> grid_screen_config(trans::FormSetValues& values,
                                                           rt::Date today,
                                                           const rt::Settings& settings,
                                                           lib::Messages& messages,
                                                           QWidget* parent = nullptr);

// `config` of the lines grid: the dialog, then the configuration button's status text and the
// refresh button pressed (either button may be null).
void grid_config(trans::FormSetValues& values, rt::Date today, const rt::Settings& settings,
                 lib::Messages& messages, QAbstractButton* config_button,
                 QAbstractButton* refresh_button, QWidget* parent = nullptr);

}  // namespace ui_tr
