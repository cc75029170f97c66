// ftrancfg: the window "TRANZACTII PERMISE PE NIVELE DE SECURITATE" over the document kinds
// allowed per user (shell/users/kinds_per_user.h). The upper page-frame grid "TRANZACTII/DOCUMENTE"
// lists the firm's kinds with a lower-case code not beginning with "ic"; the lower grid
// "UTILIZATORI" the usersft rows of the current kind and form, titled with the kind's
// description, "-" and the form's name. Users whose level is above the kind's are grey.
// Only root edits: the level and the flags of a kind (the level by shell::set_kind_level), and
// `ok` of a user; for anyone else every cell is read only and the rules refuse the write.
// The button "Operatii protejate" shows the protected operations of the program root's
// `policy`, their level editable by root.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/page_frame_grid/pgfg.h"

class QPushButton;

namespace ui {

inline constexpr std::string_view kKindsWindowCaption =
    "TRANZACTII PERMISE PE NIVELE DE SECURITATE";

class KindsPerUserWindow : public Frm {
 public:
  // `fetr` (order cdetr), `usersft` (order ccn) and `users` must be open in `session`.
  // `policy_path`: the program root's policy table.
  KindsPerUserWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                     std::string policy_path, QWidget* parent = nullptr);

  grid::Pgfg& kinds() { return *kinds_; }
  grid::Pgfg& users() { return *users_; }
  QPushButton& policy_button() { return *policy_; }
  // The lower grid follows the current row of the upper one.
  void kind_changed();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void activate_grids();
  bool root() const { return env().user_level == 1; }

  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  std::string policy_path_;
  grid::Pgfg* kinds_ = nullptr;
  grid::Pgfg* users_ = nullptr;
  QPushButton* policy_ = nullptr;
  bool activated_ = false;
};

struct KindsSetup {
  std::string users_folder;  // u_path: users.dbf, usersft.dbf
  std::string fetr_path;     // the firm's kind table
  std::string policy_path;   // the program root's policy table
};

// ftrancfg: closes all tables, brings usersft in step (shell::usersft_sync, its counts shown;
// a table just made is shown once in a plain browse window), opens the tables, runs the window
// modally, then asks to pack the rows marked for deletion and closes all tables.
rt::Status ftrancfg(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const KindsSetup& setup);

}  // namespace ui
