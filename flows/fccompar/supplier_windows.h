// flows::fccompar::SupplierWindows: what page 2 of the flow frame opens with its key object:
// "Verifica" runs the check of the chain's documents (fcverif) over the lines the engine keeps
// open as tran. An error of the check (a lines table that is not open, a missing tag) is said
// with a warning and changes nothing.
#pragma once

#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace flows::fccompar {

class SupplierWindows : public SupplierFlowWindows {
 public:
  SupplierWindows(rt::Session& session, lib::Messages& messages)
      : session_(session), messages_(messages) {}

  void compara(Dflow& key) override;
  void verifica(Dflow& key) override;

 private:
  rt::Session& session_;
  lib::Messages& messages_;
};

}  // namespace flows::fccompar
