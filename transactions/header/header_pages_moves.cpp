/*
 * Carries a change of a counterpart check box into the document and answers small questions about
 * each page. The page selects the flag, the caller's current callback supplies the partner, and
 * tscv or tsfv copies it into the state. The flag has to be written first, because those two read
 * it to choose the type code.
 */
#include "transactions/header/header_pages_moves.h"

#include <string>

namespace trans {
namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// Without a callback an empty partner is used, so the counterpart fields are blanked rather than
// kept.
Partner current(const CounterpartSteps& steps, bool ticked) {
  return steps.current ? steps.current(ticked) : Partner{};
}

}  // namespace

void counterpart_changed(State& state, CounterpartPage page, bool ticked,
                         const CounterpartSteps& steps) {
  Document& d = state.doc;
  switch (page) {
    case CounterpartPage::ts:
      d.tsc2 = ticked;
      if (steps.frame_flag) steps.frame_flag(ticked);
      tscv(state, current(steps, ticked));
      if (steps.refresh) steps.refresh();
      return;
    case CounterpartPage::to:
      d.tsc1 = ticked;
      // tscv goes by the document's fetr, not by the page; with another kind it would read tsc2
      // and fill lopad.
      tscv(state, current(steps, ticked));
      if (steps.frame_flag) steps.frame_flag(ticked);
      if (steps.refresh) steps.refresh();
      // Called for both outcomes, so clearing the box passes false to the bar.
      if (steps.flow_bar) steps.flow_bar(ticked && steps.avdflow);
      return;
    case CounterpartPage::ti:
      d.tsf = ticked;
      tsfv(state, current(steps, ticked));
      if (steps.frame_flag) steps.frame_flag(ticked);
      if (steps.refresh) steps.refresh();
      return;
  }
}

std::string_view counterpart_lookup(CounterpartPage page, bool ticked) {
  switch (page) {
    case CounterpartPage::ts:
      return ticked ? "frmgkclxD" : "frmgklp";
    case CounterpartPage::to:
      return ticked ? "frmgkclx" : "frmgkle";
    case CounterpartPage::ti:
      return ticked ? "frmgkfux" : "frmgkle";
  }
  return {};
}

std::string_view counterpart_flag(CounterpartPage page) {
  switch (page) {
    case CounterpartPage::ts:
      return "tsc2";
    case CounterpartPage::to:
      return "tsc1";
    case CounterpartPage::ti:
      return "tsf";
  }
  return {};
}

bool tsf_usable(const Document& doc) { return trimmed(doc.fetr) == "ti"; }

bool destination_struck(const Document& doc) {
  return trimmed(doc.fetr) == "to" && doc.tsc1 && doc.cli_blocat;
}

}  // namespace trans
