// The windows of the text-style automatic programs tsts_, reva_ and reco_, browses over the
// work table traut opened beside the automatic-document window.
//
// - TstsBrowseWindow: the check browse of tsts_ (flows::TstsBrowse), titled as the browse
//   model says, its layout kept as "_tsts_". Only the quantity can be typed; a quantity is
//   checked against the row's stock (CANTV), which takes the row out or back. Ctrl+K goes to
//   the next row in error or changed (only after a check that found something), Ctrl+Up and
//   Ctrl+Down to the first and last rows, Ctrl+H shows only the rows in error or changed, or
//   all again. Esc leaves it; traut's filter is put back as it was.
// - ProgramListWindow: the list of reva_ or reco_ (flows::ProgramList), titled "apasati ESC pt
//   a continua..", its editable columns checked by their cell checks (the margin, the sale
//   price and the discount of the row recomputed).
// - TrautProgramWindows: the windows the programs open (flows::TstsWindows and
//   flows::ProgramListWindows), modal; tsts_'s lists of rows without an article or going below
//   their stock are read-only browses of those rows.
#pragma once

#include <functional>
#include <string>

#include "flows/traut_programs/margin_lines.h"
#include "flows/traut_programs/tsts.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {

class TstsBrowseWindow : public grid::Frmgw1 {
 public:
  TstsBrowseWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                   flows::TstsBrowse& browse, std::string traut = "traut",
                   QWidget* parent = nullptr);
  ~TstsBrowseWindow() override;
  // The columns traut holds; false when traut is not open.
  bool load();
  // The browse's keys; true when the key was one of them.
  bool browse_key(int key, Qt::KeyboardModifiers mods);
  // The grid on the browse's current row.
  void show_current();

 protected:
  bool t_when(grid::HostCall& c) override;
  bool t_valid(grid::HostCall& c) override;
  bool preview_key(QKeyEvent& e) override;

 private:
  void apply_filter();

  rt::Session& session_;
  flows::TstsBrowse& browse_;
  std::string traut_;
  std::string earlier_filter_;
};

class ProgramListWindow : public grid::Frmgw1 {
 public:
  ProgramListWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    flows::ProgramList list, std::string traut = "traut",
                    QWidget* parent = nullptr);
  bool load();

 protected:
  bool t_when(grid::HostCall& c) override;
  bool t_valid(grid::HostCall& c) override;

 private:
  rt::Session& session_;
  flows::ProgramList list_;
  std::string traut_;
};

struct TrautWindowsDeps {
  FormEnv env;
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  std::string traut = "traut";
  std::function<void(const std::string&)> refresh = {};     // wtrana's fields shown again
  std::function<void(const std::string&)> total_line = {};  // wtrana's row 10
  std::function<void(std::string_view)> number_check = {};  // the engine's number check
};

class TrautProgramWindows : public flows::TstsWindows, public flows::ProgramListWindows {
 public:
  explicit TrautProgramWindows(TrautWindowsDeps deps) : d_(std::move(deps)) {}
  void list(std::string_view title, std::string_view condition,
            const std::vector<int32_t>& recnos) override;
  void browse(flows::TstsBrowse& browse) override;
  void refresh(const std::string& deterr) override;
  void total_line(const std::string& text) override;
  void number_check(std::string_view host) override;
  void show(const flows::ProgramList& list) override;

 private:
  TrautWindowsDeps d_;
};

}  // namespace ui
