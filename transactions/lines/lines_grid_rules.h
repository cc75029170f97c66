// The rules of the document window's lines grid (`frmgt`, one per kind as `frmgtr<kind>`) and
// of its automatic-lines page (`pgfgtaut` over the work table traut), kept apart from the
// widgets so that a test can call them without a screen.
//
// Lines grid:
// - frmgt_column_kind: the kind whose page object `o_<kind>` gives the grid its columns; a
//   transfer "tsk" takes those of "tso".
// - frmgt_hidden_on_server: on the SQL back end the fields "artnr", "tl", "lp", "tvai", "masa",
//   "no", "bax", "palet", "volum", "dema1", "dest", "surs", "tverde" stay in the grid's query
//   but out of its visible columns (compared by the control source's field, without case).
// - frmgt_mark: what a tick in a check-box column writes: `vali` of the header ("Validat"),
//   `listat` ("Listat"), `faok` of the picking state row MG1FD (MG3FD for a hand-over; server
//   only). A control source "alias.field" stands for both when the alias is empty. A user may set a
//   mark when his level is not above the larger of 1 and the level of its operation
//   (`sch_vali`, `sch_listat`; 0 when the operation is not listed); `faok` asks no operation.
// - frmgt_wachit: a double click on the `cant` column of a receipt (re) or supplier order (cf)
//   line, with the SQL back end and `use_cstoc` on, opens the settlement window; the column
//   then has the status text "Dublu click: achitari".
// - frmgt_is_quantity: the column whose edit is a checked line change (field `cant`).
// - frmgt_shown: with `frmgt_hide` the grid window stays hidden while it would show the
//   kind's documents; it still shows the lines of the current document (`doccurent`).
// - frmgt_rows_plan: after the window recorded a new line of a document, how the rows of that
//   document in the grid's cursor follow its lines read again, so that the cursor holds what
//   its statement run again would make: every line already shown is written again on its own
//   record (its header may have changed), the recorded line is added at the end (it is the
//   last record of the lines). Anything else (a line shown that is no longer read, a line read
//   twice, a new line other than the recorded one) leaves it to the statement: no plan.
//
// Automatic-lines page:
// - traut_forecolor: the fore colour expression of a traut column, evaluated on each row: a
//   row whose `cantit` is 0 is grey, a negative one red; when traut has `tcant_`, the
//   "Cantit" column is red where `cant` differs from `tcant_`.
// - traut_note_after_add: the document's note after "Adauga": the flow note of the chain's
//   reached step added after it, a blank between, for every kind but fc (an empty flow note
//   adds nothing; trailing blanks of the note go first).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trans {

std::string frmgt_column_kind(std::string_view kind);
bool frmgt_hidden_on_server(std::string_view control_source);

enum class FrmgtMark { None, Validat, Listat, Faok };
// By the column's alias and control source ("fisdoc", "vali"; "mg1fd", "faok").
FrmgtMark frmgt_mark(std::string_view alias, std::string_view control_source);
// The operation whose level the mark needs; empty for faok and None.
std::string_view frmgt_mark_operation(FrmgtMark mark);
// The level a mark needs of the user when its operation has `oplevel`.
int frmgt_mark_level(int oplevel);
bool frmgt_mark_allowed(int ulevel, int oplevel);

bool frmgt_wachit(std::string_view kind, std::string_view control_source, bool issqs,
                  bool use_cstoc);
bool frmgt_is_quantity(std::string_view control_source);
bool frmgt_shown(bool frmgt_hide, bool doccurent);

struct FrmgtRowsPlan {
  std::vector<std::pair<size_t, int32_t>> rewrite;  // a line read -> the record it goes on
  size_t append = 0;                                // the line read that is added
};
// `shown`: the document's line numbers -> their records in the cursor; `read`: the line
// numbers of its lines read again, in the statement's order; `recorded`: the new line.
std::optional<FrmgtRowsPlan> frmgt_rows_plan(const std::map<int64_t, int32_t>& shown,
                                             const std::vector<int64_t>& read, int64_t recorded);

// traut's colours (RGB numbers as the grid's dynamic colours take them).
inline constexpr int kTrautGrey = 128 + 128 * 256 + 128 * 65536;
inline constexpr int kTrautRed = 255;
std::string traut_forecolor(std::string_view field, bool has_tcant);

std::string traut_note_after_add(std::string_view kind, std::string_view nota,
                                 std::string_view flow_note);

inline constexpr std::string_view kDubluClickAchitari = "Dublu click: achitari";

}  // namespace trans
