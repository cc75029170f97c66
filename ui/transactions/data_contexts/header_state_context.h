// ui::HeaderStateContext: the data context of the document window's header boxes. A control
// source names a variable of the document in entry ("m.bene", "nota"), which reads and writes
// the trans::State; "pgftr.page<n>.codf" is the fiscal code kept by page n of the header page
// frame. Every other name goes to the outer context (none: the binding fails naming it).
// The state, the fiscal-code store and the outer context outlive the context.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "transactions/document/document_state.h"
#include "ui/base/forms/data_context.h"

namespace ui {

class HeaderStateContext : public DataContext {
 public:
  // `codf` gives the fiscal-code text of a page (1-based), null for a page without one.
  HeaderStateContext(trans::State& state, std::function<std::string*(int page)> codf,
                     DataContext* outer = nullptr);

  rt::Result<std::unique_ptr<Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override;

  // The control source of page n's fiscal code.
  static std::string codf_source(int page);

 private:
  trans::State& state_;
  std::function<std::string*(int)> codf_;
  DataContext* outer_;
  rt::Settings settings_;
};

}  // namespace ui
