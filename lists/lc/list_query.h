// The two levels of a list: the detail statement of the filter object run on the back end
// (the server, or the local tables of the data folder) into the detail cursor of a window,
// and the window's local statement run by the local engine over that cursor into the rows
// its grid shows.
//
// The sales families (va, vr, cc) index a detail cursor of more than 10000 lines on the
// document key before it is grouped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/conditions/condition.h"
#include "lists/lc/list_filter.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "runtime/sql/column_type.h"
#include "runtime/value/value.h"

namespace lists {

struct ListRows {
  std::vector<rt::sql::Column> columns;
  std::vector<std::vector<rt::Value>> rows;
  bool indexed = false;  // the detail cursor got the document-key index
  // The column's position, -1 when absent.
  int column(std::string_view name) const;
  const rt::Value& at(size_t row, std::string_view name) const;
};

// Where a detail statement runs.
class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual rt::Result<ListRows> select(const std::string& statement,
                                      const data::SqlCondition& values) = 0;
};

// The local tables open in a session (with the platform's own SQL).
class LocalListSource : public ListSource {
 public:
  explicit LocalListSource(rt::Session& session) : session_(session) {}
  rt::Result<ListRows> select(const std::string& statement,
                              const data::SqlCondition& values) override;

 private:
  rt::Session& session_;
};

// A server connection; the rows come typed as the list's cursors hold them (the prices-with-
// VAT flag logical).
class ServerListSource : public ListSource {
 public:
  explicit ServerListSource(rt::odbc::Connection& connection) : connection_(connection) {}
  rt::Result<ListRows> select(const std::string& statement,
                              const data::SqlCondition& values) override;

 private:
  rt::odbc::Connection& connection_;
};

// The number of detail lines above which a sales list indexes its detail cursor.
inline constexpr size_t kSalesIndexFrom = 10000;

// The local statement of a window over the detail rows held under `alias`. The detail is
// the same afterwards (its rows may be lent to the statement meanwhile).
rt::Result<ListRows> group_locally(ListRows& detail, std::string_view alias,
                                   const std::string& statement, const data::SqlCondition& values);

// One list window's query: the detail cursor and the grid cursor.
struct ListWindowRows {
  ListRows detail;
  ListRows grid;
};

// The statements of window `window` (1..3) of the filter object now, run through `source`;
// `detail_filled` is told when the detail cursor holds its rows, before it is indexed and
// grouped.
rt::Result<ListWindowRows> query_window(const ListFilter& o, int window, ListSource& source,
                                        const std::function<void()>& detail_filled = {});

// D12 through `source`: the period from the documents of the kind; a failed query or a kind
// without documents leaves the period as it was.
void d12(ListFilter& o, ListSource& source, bool full, rt::Date today = rt::Date::today());

}  // namespace lists
