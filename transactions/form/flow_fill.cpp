/*
 * Calls del() on the flow key object before anything else, on load and on clear alike, and refills
 * it only on load.
 */
#include "transactions/form/flow_fill.h"

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"

namespace trans {

std::string flow_link_key(const Document& doc) {
  if (lib::trimmed(doc.ft).empty()) return {};
  auto k = data::doc_key(doc.ft, doc.fd, doc.nd);
  // A key that cannot be formed gives the same empty text as a blank ft, so fill1_on_load() stops
  // after del().
  return k ? *k : std::string();
}

void fill1_on_load(const Document& doc, FlowKeyObject& key) {
  key.del();
  const std::string link = flow_link_key(doc);
  if (!link.empty()) key.fill1(link);
}

void fill1_on_clear(FlowKeyObject& key) {
  key.del();
  key.refresh();
}

void fill1_on_line(FlowFrames& frames) { frames.setenabled(); }

}  // namespace trans
