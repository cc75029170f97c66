// flows::drafts::kbre: the pick of a draft on page 4 of the flow frame (box nr1, level 1).
//
// The lines page's program becomes of2_. With D the page's level of the document being
// entered, the draft becomes the source when D is not 1 and the draft's chain level is below
// D: the source names the draft (ft01, fd01, nd01); unless the lines grid adds to the document
// shown (current-document mode keeps the chain in hand), the key object reads the draft's
// chain, box 1 takes the draft's number and date, and a draft with no chain becomes the chain
// key (fill2(1)); the `sql` switch goes off, the draft's lines are loaded (SEL with reva_) and
// the proposed lines are shown under nota of the level (the chain's level when it is above
// 1). Otherwise the draft's chain is only shown. A lookup left on no row clears the key.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "flows/drafts/drafts.h"
#include "flows/flow_frame.h"

namespace flows::drafts {

// The engine's source variables the pick sets.
struct Source01 {
  std::string ft01, fd01;
  int64_t nd01 = 0;
};

struct KbreInput {
  FlowFrame& frame;
  FlowFormHost& host;
  const rt::Settings& session;
  bool doccurent = false;
  // SEL with reva_ for the draft.
  std::function<rt::Status(const Link& draft)> sel;
};

rt::Result<PickOutcome> kbre(KbreInput in, const std::optional<DraftRow>& row,
                             const Entering& entering, Source01& source);

}  // namespace flows::drafts
