// trans::FlowFrames: what the engine asks of the page frames of the document flows (`pgtrd`
// for the lines pages, `pgft` for the document-flow frame), made by the entry program before
// the window and filled by the flows. Every step does nothing by default, so that a program
// without flows runs the same engine.
#pragma once

#include <string_view>

#include "transactions/document/document_state.h"

namespace trans {

class FlowFrames : public PageHooks {
 public:
  // pgtrd.MEMVINI1: the lines pages' start values after a kind was started.
  virtual void MEMVINI1() {}
  // Whether the document-flow frame shows its page 2 (pgft).
  virtual bool shows_page2() const { return false; }
  // of2f_(action) of the frame's page 2 ("addfsd1", "addfsd2"); false stops the header write.
  virtual bool of2f_(std::string_view /*action*/) { return true; }
  // setenabled of the frame after numbering or saving a line.
  virtual void setenabled() {}
};

}  // namespace trans
