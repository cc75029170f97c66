// The built-in automatic programs of orders, over the rows of traut not marked deleted, in table
// order, each taking the row's artnr, cant, prva and tva into the line and saving it through
// the run's line writer (the line's stock step, and with it the reservation, runs there):
// - cdcli_ (kind cc, form CD): rows whose cant is not 0;
// - cdfur_ (kind cf, form CD): every row, quantity 0 included; each saved line's settlement of
//   the oldest client orders is proposed (ach_s) and, after the last row, confirmed once
//   through the settlement pick and moved (ach_v).
// Both advance the thermometer when one is given. A line refused or a settlement refused
// answers false with its reason, and the run takes back what was written.
#pragma once

#include <functional>
#include <string>

#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/settlement.h"

namespace trans {

// The thermometer: (rows done, rows in all).
using Thermometer = std::function<void(int done, int total)>;

class CdcliProgram : public AutoDocProgram {
 public:
  explicit CdcliProgram(Thermometer thrm = {}, std::string traut = "traut")
      : thrm_(std::move(thrm)), traut_(std::move(traut)) {}
  AutoResult action(std::string_view action, AutoDocContext& ctx) override;

 private:
  Thermometer thrm_;
  std::string traut_;
};

class CdfurProgram : public AutoDocProgram {
 public:
  CdfurProgram(Settlement& settlement, Thermometer thrm = {}, std::string traut = "traut")
      : settlement_(settlement), thrm_(std::move(thrm)), traut_(std::move(traut)) {}
  AutoResult action(std::string_view action, AutoDocContext& ctx) override;

 private:
  Settlement& settlement_;
  Thermometer thrm_;
  std::string traut_;
};

// cdcli_ and cdfur_ added to the registry.
void add_order_programs(AutoDocRegistry& registry, Settlement& settlement, Thermometer thrm = {});

}  // namespace trans
