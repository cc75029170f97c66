// lib::CGrid (the class `CGRID`): a small sparse table of text cells, rows keyed by text and
// each row a set of cells, kept as a marked block of text inside a memo field next to
// whatever else the memo holds (the offer comparison keeps there which price cells the user
// marked: rows are article numbers, cells the captions of the marked columns).
//
// The block, lines ended by CR LF, with the default markers and delimiters:
//   cgrid.begin
//   ~<row key>~,~<cell>~,~<cell>~      one line per row that holds a cell, in row order
//   cgrid.end
// A table without cells has an empty block: no markers. Keys and cells are non-empty and
// hold no delimiter; a cell equal to its row's key, or after an empty cell, is not read back.
// Only cell texts are written, so a block read back has its cells keyed by their texts.
//
// In the memo the block always stands on lines of its own: appended after text that does not
// end with a line break, a CR LF goes first. Writing replaces the first block in place (an
// empty table removes it) and changes nothing else of the memo. Reading a memo without a
// block keeps the rows the table has. Both leave the selected area and the memo table's
// order, filter and record pointer as they found them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace lib {

class CGrid {
 public:
  struct Row {
    std::string key;
    std::vector<std::pair<std::string, std::string>> cells;  // (cell key, cell text)
  };

  std::string tb = "cgrid.begin\r\n";  // begin marker
  std::string te = "cgrid.end\r\n";    // end marker
  std::string td = "~";                // written before and after every key and cell
  std::string fs = ",";                // between the row key and the cells, and between cells
  std::string text;                    // the last block read or written
  bool autocolkey = true;              // cells keyed by their own text

  const std::vector<Row>& rows() const { return rows_; }
  void clear() { rows_.clear(); }

  // The part of `block` (default: text) between the markers, markers left out.
  std::string txt(std::string_view block) const;
  std::string txt() const { return txt(text); }
  // Builds the block from the rows into `text`.
  void totext();
  // When the text has a line, empties the table and reads the rows from it.
  void fromtext(std::string_view block);

  // The row holds a cell under that key.
  bool found(std::string_view row, std::string_view cell_key) const;
  // Adds the row at the end when missing, then the cell under `cell_key` (default: its own
  // text) unless the row holds that key.
  void addcell(std::string_view row, std::string_view cell, std::string_view cell_key = {});
  // Removes the cell under `cell_key` (default: its own text): false when the row or the
  // cell is missing.
  bool removecell(std::string_view row, std::string_view cell, std::string_view cell_key = {});

  // Reads the block from the memo `field` of the record of `alias` whose key under `tag` is
  // `key`; a missing record or a memo without block changes nothing.
  rt::Status rdmemo(rt::Session& session, std::string_view alias, std::string_view field,
                    std::string_view tag, const rt::Value& key);
  // Writes the block into that memo (only when the record exists).
  rt::Status tomemo(rt::Session& session, std::string_view alias, std::string_view field,
                    std::string_view tag, const rt::Value& key);
  // Builds the block and appends it, on lines of its own, to the memo text the caller holds.
  void tommemo(std::string& memo);

 private:
  Row* row(std::string_view key);
  // `memo` with `block` appended on lines of its own.
  static std::string appended(std::string memo, const std::string& block);
  // The first stretch from the begin to the end marker, both included; empty when none.
  std::string stretch(std::string_view memo) const;

  std::vector<Row> rows_;
};

}  // namespace lib
