// The rules of the counterpart check boxes of the transfer ("ts"), hand-over ("to") and
// internal-receipt ("ti") header pages, and which lookup each counterpart box opens.
//
// counterpart_changed runs a user's change of the box in this order:
// - transfer: `tsc2` := value, the frame's `tsc` := value (the destination lookup follows),
//   tscv fills the destination from the current row of the table the choice names, refresh;
// - hand-over: `tsc1` := value, tscv fills the destination, the frame's `prc` := value (the
//   lookup follows), refresh, and the document-flow bar is shown exactly for a hand-over to a
//   client while the firm's `avdflow` is on;
// - internal receipt: `tsf` := value, tsfv fills the source, the frame's `rif` := value, refresh.
// A change made with Enter never reaches it: the check boxes ignore Enter.
#pragma once

#include <functional>
#include <string_view>

#include "transactions/document/document_state.h"
#include "transactions/header/header_fields.h"

namespace trans {

enum class CounterpartPage { ts, to, ti };

struct CounterpartSteps {
  // The current row of the table the choice names (dealer clients or storage places, clients
  // or external places, suppliers or external places).
  std::function<Partner(bool ticked)> current = {};
  std::function<void(bool)> frame_flag = {};  // tsc, prc or rif of the frame
  std::function<void()> refresh = {};
  std::function<void(bool shown)> flow_bar = {};  // hand-over only
  bool avdflow = false;
};

void counterpart_changed(State& state, CounterpartPage page, bool ticked,
                         const CounterpartSteps& steps);

// The lookup the counterpart box opens for the choice.
std::string_view counterpart_lookup(CounterpartPage page, bool ticked);

// The engine variable the page's check box is bound to.
std::string_view counterpart_flag(CounterpartPage page);

// The internal receipt's box takes the focus only while the kind is ti.
bool tsf_usable(const Document& doc);

// A hand-over to a blocked client strikes its destination box through.
bool destination_struck(const Document& doc);

}  // namespace trans
