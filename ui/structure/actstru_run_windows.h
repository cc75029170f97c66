// The windows of a structure-update run (sql::actstru_w), given to it through its hooks:
//
// - ActstruThermo: the progress window of the server pass. Each step shows the pass's title,
//   the bar at the step of the number of steps and the step's text, with the escape note;
//   Escape pressed on it makes the step answer false, which ends the pass. The window is made
//   at the first step and goes with finish() or with the object.
// - open_actstru_log: the run's log file in the text window (Frmtxt), read only, titled by the
//   file's name; the text from `start` is selected for `length` characters (counted in the
//   file, where a line ends with CR LF), so the reader lands on this run's part. A file that
//   cannot be read gives the error and opens nothing.
// - PickBrowse: the table pick "vztr", a grid over one row per entry (ncr, table, fld_list,
//   dpath, key), every row marked for removal; a click on a row's mark unmarks or marks it
//   again. "Ok" confirms: result() holds the keys of the unmarked rows; "Renunta" or Escape
//   cancels: result() is empty. The rows live in a cursor of the window's own data session.
#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/structure_update/actstru_choices.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/dialogs/frmtxt.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/base/forms/frm.h"
#include "ui/base/work_areas/grd.h"

namespace ui {

class ActstruThermo {
 public:
  explicit ActstruThermo(QWidget* parent = nullptr) : parent_(parent) {}
  ~ActstruThermo() { finish(); }
  ActstruThermo(const ActstruThermo&) = delete;
  ActstruThermo& operator=(const ActstruThermo&) = delete;

  // One step of the pass; false when the user pressed Escape.
  bool step(std::string_view title, std::string_view text, int step, int steps);
  void finish();
  Thermo* window() const { return thermo_.get(); }

 private:
  QWidget* parent_;
  std::unique_ptr<Thermo> thermo_;
};

rt::Result<Frmtxt*> open_actstru_log(FormEnv env, const std::string& path, size_t start,
                                     size_t length, QWidget* parent = nullptr);

class PickBrowse : public Frm {
 public:
  PickBrowse(FormEnv env, const std::vector<sql::PickRow>& rows, QWidget* parent = nullptr);

  Grd* grid() const { return grid_; }
  Cmd* ok_button() const { return ok_; }
  Cmd* cancel_button() const { return cancel_; }
  const std::optional<std::set<std::string>>& result() const { return result_; }

 private:
  rt::Session session_;
  Grd* grid_ = nullptr;
  Cmd* ok_ = nullptr;
  Cmd* cancel_ = nullptr;
  std::optional<std::set<std::string>> result_;
};

// The browse the choice window runs for its table pick: a modal PickBrowse.
std::optional<std::set<std::string>> pick_browse(FormEnv env, const std::vector<sql::PickRow>& rows,
                                                 QWidget* parent = nullptr);

}  // namespace ui
