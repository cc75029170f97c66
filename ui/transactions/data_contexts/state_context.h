// ui_tr::StateContext: the data context of the document window. A control source that names a
// variable of the document's state ("cant", "m.cant", "nrdo") reads and writes the state
// itself, so no box keeps a copy of a line or header value; any other name (a table field,
// a property of the flow pages' objects) goes to the context given as `other`, and without
// one is an unknown variable.
#pragma once

#include "transactions/document/document_state.h"
#include "ui/base/forms/data_context.h"

namespace ui_tr {

class StateContext : public ui::DataContext {
 public:
  StateContext(trans::State& state, const rt::Settings& settings, ui::DataContext* other = nullptr)
      : state_(state), settings_(settings), other_(other) {}

  rt::Result<std::unique_ptr<ui::Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override { return settings_; }

 private:
  trans::State& state_;
  const rt::Settings& settings_;
  ui::DataContext* other_;
};

}  // namespace ui_tr
