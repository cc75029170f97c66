// lib::ClpBoard (the class `CLPBOARD`): a block of cells copied from a spreadsheet or another
// program, read from the clipboard's text, made into the cursor `clpbrd_cursor`, and then
// pasted down a column of the caller's table or inserted into a table as rows. What the
// paste window shows and lets the user pick (the insertion column, the computed column, the
// operation and the coefficient) is held here too, so the window only binds to it.
//
// Reading: lines end at CR LF, CR or LF (a text that ends with a break makes no last, empty
// line); more than `maxlines` breaks are cut there, with "Clipboard limitat la <n> linii".
// Cells are cut at tabs, empty cells kept. The text is typed when it has more than one line
// and every cell of its first line is a header cell "[<name> <type>]" holding one comma
// ("[pret N(12,4)]"); its names and types are checked before any cursor is made from them: a
// name must be a field name used once, a type C(w,0), N(w,d) or F(w,d) within the platform's
// widths. A header that fails is told naming the cell and no cursor is made. Otherwise the
// cells are plain text columns f1, f2, ...
//
// Numbers: a cell reads as a number when, trimmed, it is an optional sign and digits with at
// most one decimal point or decimal comma ("12.50", "-3", "1,5"); with the target type `N`,
// rows whose insertion (or computed column's source) cell is no number are hidden, and hidden
// rows are neither pasted nor inserted. The computed column holds the source cell combined
// with the coefficient (value op coef) in the text form `format`; a division by zero, or a
// result that does not fit, leaves the cell empty and is told once, never as an error.
//
// All texts are bytes in the firm's code page; the window converts the clipboard at its edge.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace lib {

// The number a pasted cell holds (sign, digits, one point or comma), or nullopt.
std::optional<rt::Decimal> clip_number(std::string_view cell);

class ClpBoard {
 public:
  static constexpr std::string_view kCursor = "clpbrd_cursor";

  struct Options {
    char instype = 'C';  // 'N': the target is a number
    bool iscc = false;   // a computed column is added
    char op = '/';       // + - * /
    rt::Decimal coef = rt::Decimal::from_units(1000, 0);
    std::string format = "9999999.99";
    int maxlines = 5000;
  };

  ClpBoard(lib::Messages& messages, std::string_view clipboard, Options options);

  // Empties the reader and reads the text again with the same options.
  void read(std::string_view clipboard);

  const std::string& text() const { return text_; }
  // xshow: the text as read in a message box titled "clipboard".
  void xshow() const { messages_.msgbox("clipboard", {text_}); }
  int lines() const { return static_cast<int>(cells_.size()); }
  int cols() const { return cols_; }
  const std::vector<std::vector<std::string>>& cells() const { return cells_; }
  const Options& options() const { return options_; }

  bool istbl() const { return istbl_; }
  const std::string& flds() const { return flds_; }      // typed: the names, comma separated
  const std::string& schema() const { return schema_; }  // typed: "<name> <type>" pairs
  // Name and type of the i-th header cell (from 1); empty outside the header.
  std::string fldi(int i) const;
  std::string typi(int i) const;
  // The length of the longest cell of the column (from 1), at most 254.
  int mxlen(int col) const;

  // Builds clpbrd_cursor (closing one left open): nothing when there is no cell. A typed
  // header that fails its check, or a typed cell that does not convert, is an error naming
  // it, also told to the user; no cursor is left then.
  rt::Status mkcursor(rt::Session& session);
  bool iscursor() const { return iscursor_; }
  // The cursor's column captions, in order.
  const std::vector<std::string>& captions() const { return captions_; }

  // The column whose values are pasted (from 1); with the target type N and no computed
  // column, rows whose cell there is no number are hidden.
  rt::Status set_inscolumn(rt::Session& session, int n);
  int inscolumn() const { return inscolumn_; }
  // The computed column's source column: its caption "F<n><op><coef>", the hidden rows (type
  // N) and the computed values follow. Only with a computed column.
  rt::Status set_calcolumn(rt::Session& session, int n);
  int calcolumn() const { return calcolumn_; }
  rt::Status set_op(rt::Session& session, char op);
  rt::Status set_coef(rt::Session& session, rt::Decimal coef);
  // Computes the computed column again over every row.
  rt::Status compute(rt::Session& session);
  bool hidden(int32_t recno) const { return hidden_.count(recno) != 0; }

  // Pastes the insertion column down `field` of `alias` from its current row, one shown
  // row of the cursor per row of the alias, until either ends; `on_cell` (may be empty)
  // gets each value after it is written, as the grid column's validation would. The
  // selected area is kept.
  rt::Status dbpaste(rt::Session& session, std::string_view alias, std::string_view field,
                     const std::function<rt::Status(const rt::Value&)>& on_cell = {});
  // The same walk, with `write` putting each value into the current row of the target
  // itself (a grid column's paste, whose cell check may refuse a value).
  using CellWriter = std::function<rt::Status(rt::WorkArea& target, const rt::Value& value)>;
  rt::Status dbpaste_with(rt::Session& session, std::string_view alias, const CellWriter& write);
  // Inserts the shown rows into `alias`, copying the columns of `inscolumns` (captions,
  // comma separated; empty: every column) that are fields of it.
  rt::Status dbins(rt::Session& session, std::string_view alias, std::string_view inscolumns = {});

 private:
  struct HeaderField {
    std::string name;
    rt::dbf::FieldSpec spec;
  };
  bool is_tbl();
  std::optional<std::vector<HeaderField>> typed_header(std::string& bad_cell) const;
  rt::Status hide_non_numbers(rt::Session& session, int col);
  rt::Result<rt::Value> cell_value(rt::WorkArea& cursor, int col);

  lib::Messages& messages_;
  Options options_;
  std::string text_;
  std::vector<std::vector<std::string>> cells_;
  int cols_ = 0;
  bool istbl_ = false;
  std::string flds_, schema_;
  bool iscursor_ = false;
  std::vector<std::string> captions_;
  int inscolumn_ = 1, calcolumn_ = 1;
  std::set<int32_t> hidden_;
};

}  // namespace lib
