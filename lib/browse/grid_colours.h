// Dynamic colours, font sizes and row numbers of grid columns, without a screen.
//
// A grid column colours and sizes its cells per row through expressions of the platform's
// language that the grid evaluates for every row it paints. The builders here compose such
// texts so that several modules can each add a condition to the same column without losing
// what the others set: each call wraps the expression in force as its else branch. A colour is
// r + 256 * g + 65536 * b, each part 0..255; a colour text may be a number or rgb(r,g,b).
//
// Row numbers: the rows of a cursor are numbered within runs of equal key values (exact
// comparison), and NRG prints the first row of each run in bold and the following rows
// smaller. NRG works on ColumnLook values that a window copies from and back to its grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"

namespace lib {

// What the colour builders read of a column and write back into it.
struct ColumnLook {
  std::string caption;
  int fontsize = 9;
  int64_t backcolor = 16777215;
  std::string dynamic_forecolor;  // empty: none
  std::string dynamic_backcolor;
  std::string dynamic_fontsize;
  std::string dynamic_fontbold;
  // What NRG saved of the column's own expressions before changing them (added once).
  std::optional<std::string> dynamicfontsize_;
  std::optional<std::string> dynamicfontbold_;
};

// iif(condition,a,b) as the builders write it.
std::string iif_text(std::string_view condition, std::string_view a, std::string_view b);

// dfc: fore colour iif(condition, colour1, colour2); colour2 defaults to the column's fore
// colour expression, or "0" when it has none. Gives the new expression.
std::string dfc(ColumnLook& col, std::string_view condition, std::string_view colour1,
                std::optional<std::string_view> colour2 = std::nullopt);
// dybc: the same for the back colour; colour2 defaults to the column's back colour number.
std::string dybc(ColumnLook& col, std::string_view condition, std::string_view colour1,
                 std::optional<std::string_view> colour2 = std::nullopt);
// dyfs: font size iif(condition, size1, size2); a negative size1 counts from the column's
// font size; size1 is at least 2; size2 defaults to the column's font size.
std::string dyfs(ColumnLook& col, std::string_view condition, int size1,
                 std::optional<int> size2 = std::nullopt);
// dfcx: fore colour by the first true condition of the pairs (at most seven; more is
// err::kFunctionArgument and changes nothing), else the default.
rt::Result<std::string> dfcx(ColumnLook& col,
                             const std::vector<std::pair<std::string, std::string>>& pairs,
                             std::string_view otherwise);
// dfca: iif(condition, colour1, colour2), colour2 defaulting to the fore colour in force.
// dfca1: iif(condition, colour2, colour1): where the condition holds, what is in force (or
// colour2) stays. Both refuse (err::kFunctionArgument, the column unchanged) a column with
// no fore colour expression when no colour2 is given.
rt::Result<std::string> dfca(ColumnLook& col, std::string_view condition,
                             std::string_view colour1 = "0",
                             std::optional<std::string_view> colour2 = std::nullopt);
rt::Result<std::string> dfca1(ColumnLook& col, std::string_view condition,
                              std::string_view colour1 = "0",
                              std::optional<std::string_view> colour2 = std::nullopt);
// dfca_: nests iif(condition, colour, else) into the innermost else branch of the fore colour
// in force (after eval_rgb, so no comma stays inside a colour): the text between its last
// comma and its last ")" becomes that else. A column without an expression starts from "0";
// an expression without a comma is the else as a whole. The result is lower case.
rt::Result<std::string> dfca_(ColumnLook& col, std::string_view condition, std::string_view colour);

// eval_rgb: the text in lower case with every rgb(r,g,b) replaced by its colour number. An
// rgb call that does not evaluate to a number (an unclosed call, a name, parentheses inside)
// is err::kFunctionArgument naming the text.
rt::Result<std::string> eval_rgb(std::string_view text);
// nc2rgb: part r (1), g (2) or b (3) of a colour; any other component 0.
int nc2rgb(int64_t colour, int component);
// coladd1: each part moved by the offset and held within 0..255; coladd as text.
int64_t coladd1(int64_t colour, int offset);
std::string coladd(int64_t colour, int offset);

// nrg: the row number within a run: counter + 1 when key equals previous exactly, else 1;
// previous becomes key and counter the result.
int nrg(const rt::Value& key, rt::Value& previous, int& counter);

// How nrg1 reports progress: the record number and the record count.
using Progress = std::function<void(uint32_t done, uint32_t total)>;

inline constexpr std::string_view kNrgReady = "ASTEPTATI..";
// The message nrg1 shows when the order is on the number field (field in upper case).
std::string nrg_order_message(std::string_view field);

// nrg1: numbers every record of the selected cursor in its present order. A field written in
// upper case has progress on the wait message ("n/total"), any other on `progress`, or,
// without one, on the registered default display (lib/browse/default_progress.h). With the
// order on the number field itself, the message waits for a key and nothing is numbered
// (false). An expression that does not evaluate, or a field that is not there, is an error
// naming it.
rt::Result<bool> nrg1(rt::Session& session, std::string_view key_expression,
                      std::string_view number_field, lib::Messages& messages,
                      const Progress& progress = {});
// donrg: numbers `alias` (empty: the selected) in the order of `tag`, building the tag on
// `index_expression` (empty: the key field) when the alias lacks it; gives whether it
// numbered. The selected area, the order and the record are put back.
rt::Result<bool> donrg(rt::Session& session, std::string_view key_field,
                       std::string_view number_field, lib::Messages& messages,
                       std::string_view alias = {}, std::string_view tag = {},
                       std::string_view index_expression = {});

// NRG: bold first rows and smaller following rows of each run of a grid's cursor.
class NRG {
 public:
  std::string fld;  // key field whose runs are numbered
  std::string ali;  // alias of the grid's cursor
  std::string nrf = "nr";
  int fsize_offset = 2;
  bool dofs = true;
  bool dofb = true;
  bool dfsok = false;
  bool dfbok = false;
  bool auto_ = false;  // kept for the owner
  std::string bflds_lst;
  // The form's smallfont_lst and smallfont_offset, when it has them.
  std::optional<std::string> smallfont_lst;
  std::optional<int> smallfont_offset;

  // Init: bflds from bflds_lst.
  explicit NRG(std::string bflds_lst_ = {});
  // Lower-case captions of the columns that keep their own look.
  bool excluded(std::string_view caption) const;

  // fillnr: numbers the cursor ali in record order when it has nrf; the pointer goes back.
  rt::Status fillnr(rt::Session& session, lib::Messages& messages);
  // cxprepare: applies dfs(1) and dfb(1) once each when ali has nrf; cxrestore takes them back.
  void cxprepare(rt::Session& session, std::vector<ColumnLook>& columns);
  void cxrestore(std::vector<ColumnLook>& columns);
  // mode 1 applies, any other mode restores.
  void dfs(int mode, std::vector<ColumnLook>& columns) const;
  void dfb(int mode, std::vector<ColumnLook>& columns) const;

 private:
  std::vector<std::string> bflds_;  // lower case
};

}  // namespace lib
