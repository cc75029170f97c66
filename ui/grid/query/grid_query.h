// grid::GridQuery: the local data work of a grid form's dorstype in a query mode, without
// widgets: the query file brought up to date (wrsqls), then the statement run into the
// cursor `_<form>` when the form's bookkeeping lets it:
// - never while a lookup run is counted (nrdorstype above 0);
// - always when the grid moved since the last run (doqpr_ok off), so the rows are read anew;
// - otherwise only when the statement's text or its parameters changed since the last run,
//   or the cursor is gone.
// A run empties ciexpr and sets doqpr_ok (QueryState::ran). A query file that cannot be
// written stops the fill with its error (the box was shown); a failed run leaves the
// bookkeeping as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/query/grid_query_state.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

// Mode 4 holds the statement itself: `qpr` is the statement, " into cursor _<form>" and
// " readwr"; the mode is used only while the statement and " into cursor _<form>" stay
// shorter than 256 characters (else mode 3, the query file).
inline constexpr size_t kShortStatement = 256;
std::string mode4_qpr(const SqlParts& parts, std::string_view form);
bool fits_mode4(const SqlParts& parts, std::string_view form);

class GridQuery {
 public:
  // `folder`: where the query file lives (the current working folder).
  GridQuery(std::string_view form, std::filesystem::path folder);

  // "_<form>" in lower case.
  const std::string& cursor() const { return cursor_; }
  const std::filesystem::path& folder() const { return folder_; }
  void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

  // wrsqls on the local back end: true when the query file was rewritten.
  rt::Result<bool> wrsqls(const SqlParts& parts, lib::Messages& messages);

  // The fill. `write_file` false for the short statement of mode 4, which runs without a
  // file; `force` runs whatever the bookkeeping says (a refresh asked for). True when the
  // statement ran.
  rt::Result<bool> fill(StatementRunner& runner, const SqlParts& parts, std::string_view status,
                        lib::Messages& messages, bool write_file = true, bool force = false);

  QueryState state;
  QueryCache cache;

 private:
  std::string form_, cursor_;
  std::filesystem::path folder_;
};

}  // namespace grid
