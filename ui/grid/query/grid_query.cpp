/*
 * Brings a form's query file up to date and runs its statement into the form's cursor. The file
 * comes first, even when the bookkeeping then holds the run back, so it follows the statement
 * either way.
 */
#include "ui/grid/query/grid_query.h"

#include "runtime/value/ascii.h"
#include "ui/grid/query/grid_query_file.h"

namespace grid {

std::string mode4_qpr(const SqlParts& parts, std::string_view form) {
  return statement(parts) + " into cursor _" + rt::ascii_lower(form) + " readwr";
}

bool fits_mode4(const SqlParts& parts, std::string_view form) {
  // " into cursor _" has 14 characters, so with an 8-letter form the statement may have at most
  // 233: 233 + 14 + 8 = 255.
  return statement(parts).size() + std::string_view(" into cursor _").size() + form.size() <
         kShortStatement;
}

GridQuery::GridQuery(std::string_view form, std::filesystem::path folder)
    : form_(rt::ascii_lower(form)), cursor_("_" + form_), folder_(std::move(folder)) {}

rt::Result<bool> GridQuery::wrsqls(const SqlParts& parts, lib::Messages& messages) {
  return write_query_file(folder_, form_, statement(parts), messages);
}

rt::Result<bool> GridQuery::fill(StatementRunner& runner, const SqlParts& parts,
                                 std::string_view status, lib::Messages& messages, bool write_file,
                                 bool force) {
  if (write_file) {
    auto w = wrsqls(parts, messages);
    if (!w) return w.error();
  }
  if (!force && !state.may_run()) return false;
  auto r =
      cache.run(runner, statement(parts), cursor_, parts.params, force || state.should_run(status));
  if (!r) return r.error();
  // Recorded only after a real run; a skipped one must not mark the status as done.
  if (*r) state.ran(status);
  return *r;
}

}  // namespace grid
