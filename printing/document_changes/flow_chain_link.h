// printing::FlowChainLink: the chain step of a renumbered preparation list, over the flow page's
// key object: the list and its invoice are linked when the object holds no chain yet, and on
// local tables the list's note tells it was cancelled (flows::start_chain_on_renumber).
#pragma once

#include "flows/dflow.h"
#include "printing/document_changes/chnrs.h"
#include "runtime/value/settings.h"

namespace printing {

class FlowChainLink : public ChainLink {
 public:
  FlowChainLink(flows::Dflow& flow, const rt::Settings& settings)
      : flow_(flow), settings_(settings) {}
  rt::Status renumbered(const DocKey& list, const DocKey& invoice) override;

 private:
  flows::Dflow& flow_;
  const rt::Settings& settings_;
};

}  // namespace printing
