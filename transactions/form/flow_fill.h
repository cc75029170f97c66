// The document-flow frame's key object as the engine drives it (fill1): loading a document of
// a flow kind empties the active flow page's key object (del) and fills it with the header's
// chain link ft + fd + STR(nd,7) (fill1); clearing for a new document empties it and refreshes
// the frame; numbering or saving a line enables the frame's controls (setenabled). A document
// without a chain link only empties the key object.
#pragma once

#include <string>

#include "transactions/document/document_state.h"
#include "transactions/document_writer/flow_frames.h"

namespace trans {

// The active flow page's key object.
class FlowKeyObject {
 public:
  virtual ~FlowKeyObject() = default;
  virtual void del() = 0;
  virtual void fill1(const std::string& link_key) = 0;
  virtual void refresh() = 0;
};

// The header's chain link as a document key; empty when the header has none.
std::string flow_link_key(const Document& doc);

void fill1_on_load(const Document& doc, FlowKeyObject& key);
void fill1_on_clear(FlowKeyObject& key);
void fill1_on_line(FlowFrames& frames);

}  // namespace trans
