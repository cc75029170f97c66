// ui_tr::PgtrdContext: the data context of the currency line pages' boxes for the names that
// belong to the flow pages' object: "tran.<column>" (the extra-field object tran of the active
// line page 3 or 5), "pretl" (the line's lei price) and "pgtrd.rx.<name>" (the external
// receipt's prices, margins and the two check boxes of page 5; ticking one runs its pmode
// change). Every other name goes to `other`. A name is resolved again at each read and write,
// so the one box name of pages 3 and 5 reaches the object of the page that is active; without
// an active currency page it is an unknown variable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "flows/pgtrd.h"
#include "ui/base/forms/data_context.h"

namespace ui_tr {

class PgtrdContext : public ui::DataContext {
 public:
  PgtrdContext(flows::PGTRD& pgtrd, ui::DataContext& other) : pgtrd_(pgtrd), other_(other) {}

  // The active page 3 or 5 (null otherwise).
  std::function<flows::LinePage*()> active_page;

  rt::Result<std::unique_ptr<ui::Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override { return other_.settings(); }

 private:
  flows::PGTRD& pgtrd_;
  ui::DataContext& other_;
};

}  // namespace ui_tr
