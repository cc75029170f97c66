// ui::DiscCalWindow: the window "Recalculare discount" (`dis_cal`) of nom::DiscCal, centred,
// movable, without a close box. "Perioada:" with the two dates txtDat14 and txtDat25
// (dd.mm.yyyy), "Curs:" txtCurs6 (up to 5 integer digits and 4 decimals, its content selected
// on entry, status text "zero sau unu pt [lei]"), and the buttons of cmgPb7: "Start" (the
// default), "Listare", "Renunta", "Config". Start, Listare and Config take the boxes into the
// program first; a date the box cannot read is said and nothing runs. Renunta (and Esc)
// closes the window.
//
// The lists the program shows are grid windows over its cursors: the result va_ftva2
// read-only under "Clienti la care se vor efectua schimbari", and the threshold grid grila_d
// (GrilaWindow) with both columns editable, Ctrl+N adding a row and Ctrl+T marking one for
// deletion or clearing its mark.
//
// Object names for tests: "dis_cal", "txtDat14", "txtDat25", "txtCurs6", "cmgPb7", "start",
// "listare", "renunta", "config"; the grid windows "wbr_va_ftva2" and "wbr_grila_d".
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "nomenclatures/discounts/disc_cal.h"
#include "output/listing.h"
#include "shell/rights/policy.h"
#include "ui/grid/windows/browse_window.h"

class QLineEdit;
class QPushButton;

namespace ui {

inline constexpr std::string_view kDisCalTitle = "Recalculare discount";
inline constexpr std::string_view kCursStatus = "zero sau unu pt [lei]";
inline constexpr std::string_view kDataGresita = "Data nu este corecta: ";
inline constexpr std::string_view kCursGresit = "Cursul nu este corect: ";
// The caption of the password window that guards the grid.
inline constexpr std::string_view kGrilaPassword = "Grila discount";

// The threshold grid grila_d, edited in place.
class GrilaWindow : public grid::Wbr1 {
 public:
  GrilaWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
              QWidget* parent = nullptr);

 protected:
  bool preview_key(QKeyEvent& e) override;
};

// What the window takes of the program around it.
struct DiscCalDeps {
  FormEnv env;
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  shell::PasswWindow* passw = nullptr;  // the password prompt `passw`
  std::string vzini_path;               // the firm's settings table, with its passwords
  std::string rpath;                    // the report folder
  output::ReportRun report;             // what the listing dialog's Start runs
};

class DiscCalWindow : public QDialog {
 public:
  DiscCalWindow(nom::DiscCal& cal, DiscCalDeps deps, QWidget* parent = nullptr);

  QLineEdit* dat1() const { return dat1_; }
  QLineEdit* dat2() const { return dat2_; }
  QLineEdit* curs() const { return curs_; }
  QPushButton* button(int pb) const;  // 1 Start .. 4 Config

  // pbv: the pressed button's routine.
  void pbv(int pb);

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool take_boxes();
  void refresh_boxes();
  void show_list(const std::string& alias);
  void show_lis(const output::LisCaller& caller);
  bool password_ok();
  void edit_grid();

  nom::DiscCal& cal_;
  DiscCalDeps deps_;
  QLineEdit* dat1_;
  QLineEdit* dat2_;
  QLineEdit* curs_;
  QPushButton* buttons_[4];
};


}  // namespace ui
