// sql::ReindexChoice: what the window "REINDEXARE" shows and chooses, apart from drawing it.
// One box per table of the reindex, in the window's order; the three firm-folder tables are
// captioned in upper case ("FETR", "TR2C", "DOC") and counted in the firm folder, the others
// in the data folder. When the window opens, each table's rows are counted (rn): a table that
// exists is captioned "<table> [<rows>]", bold when it has rows; a missing one
// "<table> ( nu exista )", grey. "ALL" is then ticked: every existing table is chosen, a
// missing one never is.
//
// choice(table) answers the reindex for the selection flag ri_<table>: 1 chosen, 0 not,
// nothing for a table the window does not hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

// The 44 captions before counting, in the window's order.
const std::vector<std::string>& reindex_window_tables();

// rn: the rows of the table `file` in the data folder (tip "d") or the firm folder (any other
// tip); -1 when its file does not exist or does not open as a table.
long long rn(std::string_view file, std::string_view tip, const std::string& dpath,
             const std::string& ppath);

struct ReindexBox {
  std::string table;    // lower case
  char folder = 'd';    // 'd' data folder, 'p' firm folder
  long long rows = -1;  // -1: missing
  std::string caption;
  bool bold = false;
  bool grey = false;
  bool chosen = false;
};

class ReindexChoice {
 public:
  // The first activation: counts, captions, and "ALL" ticked.
  ReindexChoice(const std::string& dpath, const std::string& ppath);

  const std::vector<ReindexBox>& boxes() const { return boxes_; }
  bool all() const { return all_; }
  // "ALL": every existing table takes its value; missing tables keep theirs.
  void set_all(bool on);
  // A box changed by the user; false (nothing changed) for a missing table or an unknown one.
  bool set(std::string_view table, bool on);
  std::optional<int> choice(std::string_view table) const;

 private:
  std::vector<ReindexBox> boxes_;
  bool all_ = false;
};

}  // namespace sql
