// shell::OverrideLog (`meminfos`): the operation-password overrides remembered in one
// document, kept in the header's memo among any other text, as blocks of one-cell rows:
//
//   <block>\ CR LF
//   ~<row>~,~<value>~ CR LF        (one line per row)
//   <block>/ CR LF
//
// A block's marks count only at the start of a line, and row names and values are written
// with "%", "~", ",", CR and LF as %25 %7E %2C %0D %0A, so that no text a user typed can end
// a cell or a block early. The block "info" always comes first; it holds the document total
// ("vtfac") and chosen session values.
//
// Writing back (write_memo, append_to) happens only when a cell was written (updated) and
// one of them was an override rather than the total (savedpass).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/decimal.h"

namespace shell {

class OverrideLog {
 public:
  struct Block {
    std::string name;
    std::vector<std::pair<std::string, std::string>> rows;  // row name -> its one cell
  };

  OverrideLog() { clear(); }

  // The block name for the operation that asked for the password.
  static std::string nm(std::string_view operation);

  // The row's only cell becomes the value (the block is added when missing); sets updated,
  // and savedpass unless the row is "vtfac".
  void addcell(std::string_view block, std::string_view row, std::string_view value);
  std::optional<std::string> cell(std::string_view block, std::string_view row) const;

  // uinfo: the document total into "info", rounded to 2 decimals, or a session value by name.
  void uinfo_total(const rt::Decimal& total);
  void uinfo(std::string_view row, std::string_view value) { addcell("info", row, value); }
  // The remembered total, empty when none.
  std::string info() const;
  bool notempty() const;
  void clear();

  const std::vector<Block>& blocks() const { return blocks_; }
  const Block* block(std::string_view name) const;

  // rdmemo over the memo text: every block whose marks both occur is read.
  void read_memo(std::string_view memo);
  // tomemo: each block replaces its old text in the memo or is appended; unchanged unless
  // updated and savedpass.
  std::string write_memo(std::string memo) const;
  // tommemo: the blocks' text appended to a memo value, under the same condition.
  std::string append_to(std::string memo) const;
  // clmemo: the memo without any of the log's blocks.
  std::string clear_memo(std::string memo) const;
  // The readable form of a memo: begin marks become the block name over a rule of "-",
  // end marks go.
  std::string translate(std::string_view text) const;

  // The memo text of one block; empty for a block without rows.
  static std::string block_text(const Block& b);

  bool updated = false;
  bool savedpass = false;
  std::string vtfac2;

 private:
  Block& ensure(std::string_view name);
  std::vector<Block> blocks_;
};

}  // namespace shell
