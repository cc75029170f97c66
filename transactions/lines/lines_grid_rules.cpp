/*
 * Holds the decisions of the lines grid as functions of their arguments: which columns are hidden
 * or carry a mark, who may tick, how rows are refreshed, and what colour and note text to use.
 * Names pass through trimmed, field_of and alias_of first, so case and outer blanks do not affect
 * a match. No tables are read and no state is kept, so the caller supplies levels, flags and rows.
 */
#include "transactions/lines/lines_grid_rules.h"

#include <algorithm>
#include <array>

#include "runtime/value/ascii.h"

namespace trans {
namespace {

// Strips blanks and tabs at both ends and returns a view into the caller's text, which must
// outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The field of a control source ("fisdoc.vali" gives "vali"), lower case.
std::string field_of(std::string_view control_source) {
  // The first point is the one that counts, so a source with two points keeps everything after the
  // first: "a.b.c" gives "b.c".
  const size_t dot = control_source.find('.');
  return rt::ascii_lower(
      trimmed(dot == std::string_view::npos ? control_source : control_source.substr(dot + 1)));
}

// The table of a column: its alias, else the part of the control source before the point.
std::string alias_of(std::string_view alias, std::string_view control_source) {
  alias = trimmed(alias);
  // An alias that is given wins over the source. With neither an alias nor a point the result is
  // empty and matches no table.
  if (alias.empty()) {
    const size_t dot = control_source.find('.');
    if (dot != std::string_view::npos) alias = trimmed(control_source.substr(0, dot));
  }
  return rt::ascii_lower(alias);
}

// Entries must be lower case, because they are compared with the lowered result of field_of. The
// size must equal the number of names: a larger one would add empty entries, and an empty control
// source would then count as hidden.
constexpr std::array<std::string_view, 13> kHiddenOnServer = {
    "artnr", "tl",    "lp",    "tvai", "masa", "no",    "bax",
    "palet", "volum", "dema1", "dest", "surs", "tverde"};

}  // namespace

// Kind tsk shares the columns of tso, so " TSK " gives "tso"; other kinds come back trimmed and
// lowered.
std::string frmgt_column_kind(std::string_view kind) {
  const std::string k = rt::ascii_lower(trimmed(kind));
  return k == "tsk" ? std::string("tso") : k;
}

bool frmgt_hidden_on_server(std::string_view control_source) {
  const std::string f = field_of(control_source);
  return std::find(kHiddenOnServer.begin(), kHiddenOnServer.end(), f) != kHiddenOnServer.end();
}

// Table and field must both match. An empty alias with "FISDOC.Vali" gives Validat, while vali
// from another table gives None.
FrmgtMark frmgt_mark(std::string_view alias, std::string_view control_source) {
  const std::string a = alias_of(alias, control_source);
  const std::string f = field_of(control_source);
  if (a == "fisdoc" && f == "vali") return FrmgtMark::Validat;
  if (a == "fisdoc" && f == "listat") return FrmgtMark::Listat;
  // The picking state row of a sale (mg1fd) or of a hand-over (mg3fd).
  if ((a == "mg1fd" || a == "mg3fd") && f == "faok") return FrmgtMark::Faok;
  return FrmgtMark::None;
}

std::string_view frmgt_mark_operation(FrmgtMark mark) {
  switch (mark) {
    case FrmgtMark::Validat:
      return "sch_vali";
    case FrmgtMark::Listat:
      return "sch_listat";
    case FrmgtMark::Faok:
    case FrmgtMark::None:
      break;
  }
  return {};
}

// An operation that is not listed has level 0, which the lower bound turns into 1, so users of
// level 1 can still tick.
int frmgt_mark_level(int oplevel) { return std::max(1, oplevel); }

bool frmgt_mark_allowed(int ulevel, int oplevel) {
  // A user level of 0 or less is refused whatever the operation's level is.
  return ulevel > 0 && ulevel <= frmgt_mark_level(oplevel);
}

bool frmgt_wachit(std::string_view kind, std::string_view control_source, bool issqs,
                  bool use_cstoc) {
  const std::string k = rt::ascii_lower(trimmed(kind));
  return issqs && use_cstoc && (k == "re" || k == "cf") && field_of(control_source) == "cant";
}

bool frmgt_is_quantity(std::string_view control_source) {
  return field_of(control_source) == "cant";
}

bool frmgt_shown(bool frmgt_hide, bool doccurent) { return doccurent || !frmgt_hide; }

// Plans a refresh that rewrites the shown rows in place and appends the recorded one, or gives
// nullopt when the rows read do not fit that. With shown {5: 1, 6: 2}, read {5, 6, 7} and recorded
// 7, the plan rewrites index 0 to row 1 and index 1 to row 2, and appends index 2.
std::optional<FrmgtRowsPlan> frmgt_rows_plan(const std::map<int64_t, int32_t>& shown,
                                             const std::vector<int64_t>& read, int64_t recorded) {
  if (shown.count(recorded) > 0) return std::nullopt;
  FrmgtRowsPlan plan;
  std::map<int64_t, int> seen;
  bool added = false;
  for (size_t i = 0; i < read.size(); ++i) {
    // A key read twice has no single row to go to, so the plan is given up.
    if (++seen[read[i]] > 1) return std::nullopt;
    if (auto at = shown.find(read[i]); at != shown.end()) {
      plan.rewrite.emplace_back(i, at->second);
    } else if (read[i] == recorded) {
      plan.append = i;
      added = true;
    } else {
      return std::nullopt;
    }
  }
  // Keys are unique by now, so equal sizes mean that every shown row was read again. Reading {5,
  // 7} in the example leaves row 6 without data and gives nullopt.
  if (!added || plan.rewrite.size() != shown.size()) return std::nullopt;
  return plan;
}

// Returns an expression for the grid to evaluate per row, not a colour. A quantity of 0 gives
// grey, a negative one red and a positive one 0. With has_tcant, the cantit column first turns red
// where cant differs from tcant_.
std::string traut_forecolor(std::string_view field, bool has_tcant) {
  const std::string by_quantity = "IIF(VAL(cantit)=0," + std::to_string(kTrautGrey) +
                                  ",IIF(VAL(cantit)<0," + std::to_string(kTrautRed) + ",0))";
  if (has_tcant && field_of(field) == "cantit") {
    return "IIF(cant<>tcant_," + std::to_string(kTrautRed) + "," + by_quantity + ")";
  }
  return by_quantity;
}

// Appends the trimmed flow note with one blank between: "A  " and " B " give "A B". For kind fc,
// or with an empty flow note, the note comes back unchanged, trailing blanks included.
std::string traut_note_after_add(std::string_view kind, std::string_view nota,
                                 std::string_view flow_note) {
  std::string out(nota);
  const std::string_view add = trimmed(flow_note);
  if (rt::ascii_lower(trimmed(kind)) == "fc" || add.empty()) return out;
  // The note of one source goes in once: Adauga again after a second pick of it adds nothing.
  if (out.find(add) != std::string::npos) return out;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty()) out += ' ';
  out += add;
  return out;
}

}  // namespace trans
