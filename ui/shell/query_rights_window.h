// stergere: the query rights window "Tabel" over the query catalogue `qrys` (open by the
// caller) and `usersqry` of the query program's folder (shell/users/query_rights.h). The upper
// page-frame grid lists the queries (hidden ones only with "arata tot", and then grey); the
// lower grid "UTILIZATORI" the users with their right `ok` for the current query, titled with
// the query's class and title; a user the default rule refuses is grey.
//
// Only root edits: the query's name, class, title, hide and level, a user's `ok`, and the
// bulk buttons "Implicit" (the default rule for the current query), "Implicit toate" (for
// every query, after a question), "Sterge tot" and "Pune tot" (every user of the current
// query refused or allowed). For anyone else they are disabled, the cells read only, and the
// rules refuse the write (shell::usersqry_bulk).
#pragma once

#include <functional>
#include <string>

#include "runtime/base/error.h"
#include "shell/users/query_rights.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/page_frame_grid/pgfg.h"

class QCheckBox;
class QPushButton;

namespace ui {

inline constexpr std::string_view kQueryRightsCaption = "Tabel";
inline constexpr std::string_view kImplicitAllQuestion =
    "Toate [ok] ale tuturor interogarilor revin la valorile implicite?";

class QueryRightsWindow : public Frm {
 public:
  // `qrys`, `usersqry` (order name, related to `users`) and `users` must be open in `session`.
  // `exclusive_mode`: the caller's exclusive_mode (deletion marks shown in the users grid).
  // `userdir`: the user's folder, where both grids keep their layouts (empty: none kept).
  QueryRightsWindow(FormEnv env, rt::Session& session, bool exclusive_mode,
                    std::string userdir = {}, QWidget* parent = nullptr);
  // Closing: both grids save their layouts.
  void save_layouts();

  grid::Pgfg& queries() { return *queries_; }
  grid::Pgfg& users() { return *users_; }
  QPushButton& button(std::string_view name);
  QCheckBox& arata_tot() { return *showhidden_; }
  bool emode() const { return emode_; }
  bool showhidden() const;
  // The lower grid follows the current query.
  void query_changed();
  // The current query's code (0 when none).
  int current_cod() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void activate_grids();
  void bulk(bool all_queries, shell::QueryRightsBulk what);
  void apply_hidden_filter();
  bool root() const { return env().user_level == 1; }

  rt::Session& session_;
  bool emode_ = false;
  grid::Pgfg* queries_ = nullptr;
  grid::Pgfg* users_ = nullptr;
  QCheckBox* showhidden_ = nullptr;
  bool activated_ = false;
};

struct QueryRightsSetup {
  std::string users_folder;      // u_path
  std::string sipath;            // the query program's folder, which holds usersqry
  bool exclusive_mode = false;   // the caller's exclusive_mode
  std::function<bool()> policy;  // the operation level check; none: allowed
  std::string userdir;           // the user's folder for the grids' layouts (empty: none kept)
};

// stergere: checks the operation level, opens users (order ln) and usersqry (order name),
// relates them, runs the window and gives `q_cod`, the code of the query current when it
// closed (0 when refused or none); the caller's work area is selected again and usersqry and
// users closed.
rt::Result<int> stergere(FormEnv env, rt::Session& session, const QueryRightsSetup& setup);

}  // namespace ui
