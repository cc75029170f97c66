// ui::Of2Windows: the windows of of2_ (flows::Of2Details). For the kinds without a split
// "detalii" shows the requested lines with their stock in a read-only list titled "apasati ESC
// pt a continua.." (its layout kept as "of2_2"): name, quantity, price, total stock, average
// cost, margin; Esc leaves it. The issue detail window of the allocation kinds is not here yet:
// "show" shows nothing and "check" refuses the split, so no sale is written without one.
#pragma once

#include <string>
#include <vector>

#include "flows/autoissue/of2.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace ui {

class Of2Windows : public flows::Of2Details {
 public:
  Of2Windows(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(std::move(env)), session_(session), hosts_(hosts) {}
  void show(flows::Of2& program) override;
  bool check(flows::Of2& program) override;
  void stock_list(const std::vector<flows::Of2StockRow>& rows) override;

  static constexpr std::string_view kTitle = "apasati ESC pt a continua..";
  static constexpr std::string_view kLayout = "of2_2";
  // The temporary table the list is shown over, closed after it.
  static constexpr std::string_view kTable = "tstoc";

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
