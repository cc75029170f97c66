/*
 * Hands the list's number and the invoice's key to the flow library, returning its error and
 * otherwise dropping its answer.
 */
#include "printing/document_changes/flow_chain_link.h"

#include "flows/linking.h"

namespace printing {

rt::Status FlowChainLink::renumbered(const DocKey& list, const DocKey& invoice) {
  const flows::Link to{invoice.fetr, invoice.fldo, invoice.nrdo.to_int64()};
  auto started = flows::start_chain_on_renumber(flow_, list.nrdo.to_int64(), to, settings_);
  if (!started) return started.error();
  return {};
}

}  // namespace printing
