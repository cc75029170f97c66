// TrautBrowse: the list of the automatic document's work table traut that "Detalii" shows,
// titled "apasati ESC pt a continua..", with the columns the program's name gives (those the
// table holds), `cant` the only editable column and the one the cursor stays in. An edit
// writes into traut at once; Esc closes the list.
#pragma once

#include <string>
#include <vector>

#include "transactions/auto_docs/auto_details.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {

class TrautBrowse : public grid::Frmgw1 {
 public:
  TrautBrowse(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
              std::string traut = "traut", QWidget* parent = nullptr);
  // The columns declared over traut; false when traut is not open.
  bool load(const std::vector<std::string>& columns);

 protected:
  bool t_when(grid::HostCall& c) override;

 private:
  rt::Session& session_;
  std::string traut_;
};

// The TrautList of the engine: the browse shown modally.
class TrautBrowseList : public trans::TrautList {
 public:
  TrautBrowseList(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {}
  void show(std::string_view title, const std::vector<std::string>& columns) override;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
