// The window side of the document window's pickers (trans::PickerScreen): the browse of a
// whole pick is a browse window over the selected table, titled after the nomenclature and
// opened on the row the pick positioned; the user leaves it with "Ok", Enter or a right click
// on a row (the row then current is taken) or with "Renunta" / Esc (nothing taken). The
// repaint and the active header page's fiscal-code box are the form set's, given as functions.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "transactions/lookups/comtranz_pickers.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace ui {

class WindowPickerScreen : public trans::PickerScreen {
 public:
  WindowPickerScreen(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(std::move(env)), session_(session), hosts_(hosts) {}

  bool browse(std::string_view title, std::string_view layout) override;
  void refresh(std::string_view routine) override {
    if (repaint) repaint(routine);
  }
  std::string codf() const override { return page_codf ? page_codf() : std::string(); }
  void set_codf(std::string_view codf) override {
    if (set_page_codf) set_page_codf(codf);
  }

  std::function<void(std::string_view routine)> repaint;
  std::function<std::string()> page_codf;
  std::function<void(std::string_view)> set_page_codf;
  // The folder of the browse's query files (empty: the current folder).
  std::string query_folder;
  // The window's form environment at the time of a browse (its data context changes with the
  // header page); none: the one given at construction.
  std::function<FormEnv()> env_now;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
