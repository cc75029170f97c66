// flows::ErrorRules: the error rules of a document generator (ERR objects of FETRQRY), checked
// against the work table before the document is made and shown as message boxes on its detail
// window.
//
// A rule is data: a short key, a type ('e' blocks, 'w' asks), the text shown, whether it gets a
// message box (toedb), and a compiled check over one row of the work table, never a condition
// text evaluated at run time. The check names the fields it reads; refresh() decodes only
// those, once per row, and runs every rule in one pass over the table.
//
// - refresh (ERR_REFR): the work table's filter cleared; per rule the record numbers of the
//   rows that are not marked deleted and meet the check (buffered changes included) in aq, cn
//   their count, ai back to 0; the rule's filter text names those record numbers.
// - allow (the visit of DETALIIOK): in the order the rules were added, the first 'e' rule with
//   rows refuses after its box ("Atentie!", "Exista " cn " pozitii", descr + "."); a 'w' rule
//   with rows asks Nu/Da with descr + ". Continuati?" and Nu refuses; rules without rows are
//   passed silently.
// - flt (EDBX_FLT): the filter texts of the rules with toedb, rows and a ticked box, joined
//   with " or "; empty when none.
// - next (ERR.NEXT): the rule's next row, back to its first after its last; a row that cannot
//   be reached any more is skipped silently.
// - filt (ERR.FILT): the rule's box ticked or not, the work table filtered to flt().
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/work_area.h"
#include "runtime/value/value.h"

namespace flows {

// The values of the fields a check named, in the order it named them, for one row.
using RuleRow = std::span<const rt::Value>;

struct RuleCheck {
  std::vector<std::string> fields;
  std::function<bool(RuleRow)> holds;
};

// ERR: one error rule.
struct ErrorRule {
  std::string key;  // short code; also the title of its message box
  char type = 'e';  // 'e' error, 'w' warning
  std::string descr;
  bool toedb = false;  // gets a message box on the detail window
  RuleCheck cond;
  int cn = 0;               // rows found by the last refresh
  std::vector<int32_t> aq;  // their record numbers
  size_t ai = 0;            // position (1-based) in aq of the row shown last; 0 none yet
  bool chkf = false;        // the rule's filter box is ticked
  std::string flt;          // condition that a row is one of aq; empty without rows
};

class ErrorRules {
 public:
  // IERRORS of the base: no rules.
  void clear() { rules_.clear(); }
  // A rule added after the others; a rule with the same key is replaced in its place.
  ErrorRule& add(std::string key, char type, std::string descr, RuleCheck cond, bool toedb = false);
  std::vector<ErrorRule>& rules() { return rules_; }
  const std::vector<ErrorRule>& rules() const { return rules_; }
  ErrorRule* find(std::string_view key);

  rt::Status refresh(rt::WorkArea& w);
  bool allow(lib::Messages& messages) const;
  std::string flt() const;
  rt::Status next(std::string_view key, rt::WorkArea& w);
  rt::Status filt(std::string_view key, bool checked, rt::WorkArea& w);

 private:
  std::vector<ErrorRule> rules_;
};

// The filter text over record numbers of aq ("" for none).
std::string recno_filter(const std::vector<int32_t>& aq);

inline constexpr std::string_view kAtentie = "Atentie!";
inline constexpr std::string_view kExista = "Exista ";
inline constexpr std::string_view kPozitii = " pozitii";
inline constexpr std::string_view kContinuati = ". Continuati?";
inline constexpr std::string_view kExistaErori = "Exista erori, nu se genereaza documente..";

}  // namespace flows
