/*
 * Runs a list window in two passes: query_window sends the detail statement through a ListSource,
 * then group_locally offers those rows to the local SQL engine under an alias and runs the
 * window's second statement over them. Both passes take their parameters from one set of condition
 * values, computed once per query. Server rows are retyped first, so the local statement meets the
 * same logical flag whichever source supplied the detail. A failure in either pass ends the query
 * and comes back as the result's error; d12 returns nothing and drops its errors.
 */
#include "lists/lc/list_query.h"

#include <map>

#include "runtime/odbc/statement.h"
#include "runtime/sql/engine.h"
#include "runtime/sql/memory_source.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace {

// The detail cursor of a window under its alias, for the local statement.
class DetailProvider : public rt::sql::SourceProvider {
 public:
  DetailProvider(std::string alias, std::shared_ptr<rt::sql::RowSource> source)
      : alias_(std::move(alias)), source_(std::move(source)) {}
  // The alias is matched without regard to ASCII case. Every other name is an error, so a local
  // statement can read nothing but the detail.
  rt::Result<std::shared_ptr<rt::sql::RowSource>> find(const rt::sql::TableRef& table) override {
    if (rt::ascii_iequal(table.name, alias_)) return source_;
    return rt::Error{rt::err::kAliasNotFound, "Alias inexistent: " + table.name};
  }

 private:
  std::string alias_;
  std::shared_ptr<rt::sql::RowSource> source_;
};

// Takes the vectors out of r, which is spent afterwards; indexed keeps its default false.
ListRows from_query(rt::sql::QueryResult&& r) {
  ListRows out;
  out.columns = std::move(r.columns);
  out.rows = std::move(r.rows);
  return out;
}

rt::sql::ParamValues values_of(const data::SqlCondition& values) {
  return rt::sql::params_from(values.params);
}

// An exact comparison: the host has to be in lower case to count as sales.
bool sales(const std::string& host) { return host == "va" || host == "vr" || host == "cc"; }

}  // namespace

// Linear search ignoring ASCII case; with duplicate names the first column wins.
int ListRows::column(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (rt::ascii_iequal(columns[i].name, name)) return static_cast<int>(i);
  return -1;
}

// An unknown name throws std::out_of_range: the -1 from column becomes a huge size_t, which
// vector::at rejects. A row past the end throws the same way.
const rt::Value& ListRows::at(size_t row, std::string_view name) const {
  return rows.at(row).at(static_cast<size_t>(column(name)));
}

rt::Result<ListRows> LocalListSource::select(const std::string& statement,
                                             const data::SqlCondition& values) {
  rt::sql::SessionSources sources(session_);
  auto got = rt::sql::run(statement, sources, values_of(values), rt::Settings{});
  if (!got) return got.error();
  return from_query(std::move(*got));
}

rt::Result<ListRows> ServerListSource::select(const std::string& statement,
                                              const data::SqlCondition& values) {
  auto st = rt::odbc::Statement::prepare(connection_, statement);
  if (!st) return st.error();
  // Returns nullopt for a name that has no value, which keeps it distinct from a parameter whose
  // value is null.
  auto done = (*st)->execute([&](std::string_view n) -> std::optional<rt::Value> {
    auto it = values.params.find(std::string(n));
    if (it == values.params.end()) return std::nullopt;
    return it->second;
  });
  if (!done) return done.error();
  rt::odbc::ResultSet rs;
  auto fetched = (*st)->fetch_all(rs);
  if (!fetched) return fetched.error();
  ListRows out;
  for (const rt::odbc::Column& c : rs.columns) {
    // The flag that a form's prices hold VAT is a logical of the cursor.
    const bool flag = rt::ascii_iequal(c.name, "tvam");
    out.columns.push_back({c.name, rt::sql::ColumnType::of(flag ? 'L' : static_cast<char>(c.type),
                                                           c.width, c.decimals)});
  }
  // Looked up once, before the rows. It is -1 when the statement does not select the flag, and the
  // rows then pass through unchanged.
  const int tvam = out.column("tvam");
  for (auto& row : rs.rows) {
    if (tvam >= 0) {
      rt::Value& v = row[static_cast<size_t>(tvam)];
      long long n = 0;
      // Null gives false, a logical keeps its value, and a number is true when whole and not zero:
      // 1 becomes true, 0 becomes false.
      v = rt::Value::logical(
          !v.is_null() &&
          (v.type() == rt::Type::Logical ? v.logical() : v.whole_number(n) && n != 0));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

namespace {

// The cursor of the detail rows under the window's alias. Rows that fit it already are lent
// to it for the statement, not copied, and are back in the detail when it is gone.
class DetailCursor {
 public:
  explicit DetailCursor(ListRows& detail)
      : detail_(detail),
        source_(std::make_shared<rt::sql::MemorySource>(detail.columns)),
        lent_(source_->lend_rows(detail.rows)) {
    // Rows that could not be lent are copied in, and detail_ keeps its own throughout.
    if (!lent_)
      for (const auto& r : detail.rows) source_->add_row(r);
    // The index is added after the rows are in, and left out when the detail has no nrdo column.
    if (detail.indexed) {
      const int nrdo = detail.column("nrdo");
      if (nrdo >= 0) source_->add_index(nrdo);
    }
  }
  // Gives lent rows back; this also runs when the statement failed.
  ~DetailCursor() {
    if (lent_) detail_.rows = source_->take_rows();
  }
  // A copy would take the lent rows back a second time.
  DetailCursor(const DetailCursor&) = delete;
  DetailCursor& operator=(const DetailCursor&) = delete;
  const std::shared_ptr<rt::sql::MemorySource>& source() const { return source_; }

 private:
  ListRows& detail_;
  // Declared before lent_, whose initialiser calls lend_rows on it; members are initialised in
  // declaration order.
  std::shared_ptr<rt::sql::MemorySource> source_;
  const bool lent_;
};

}  // namespace

rt::Result<ListRows> group_locally(ListRows& detail, std::string_view alias,
                                   const std::string& statement, const data::SqlCondition& values) {
  // Has to live until the statement is done: its destructor refills the detail on both return
  // paths below.
  const DetailCursor cursor(detail);
  DetailProvider provider(std::string(alias), cursor.source());
  auto got = rt::sql::run(statement, provider, values_of(values), rt::Settings{});
  if (!got) return got.error();
  return from_query(std::move(*got));
}

rt::Result<ListWindowRows> query_window(const ListFilter& o, int window, ListSource& source,
                                        const std::function<void()>& detail_filled) {
  auto values = o.condition();
  if (!values) return values.error();
  const std::string alias = "_frmglc" + std::to_string(window);
  ListWindowRows out;
  auto detail = source.select(o.scmd(1, ListFilter::grby(window), o.odby(window)), *values);
  if (!detail) return detail.error();
  out.detail = std::move(*detail);
  if (detail_filled) detail_filled();
  // Strictly more: 10000 lines get no index, 10001 do. Only the flag is set here; DetailCursor
  // reads it and builds the index.
  out.detail.indexed = sales(o.list_host()) && out.detail.rows.size() > kSalesIndexFrom;
  // The same alias goes into the statement text and to the provider; if they differed, find would
  // report an unknown alias.
  auto grid = group_locally(out.detail, alias,
                            o.scmd(2, ListFilter::grby(window), o.odby(window), alias), *values);
  if (!grid) return grid.error();
  out.grid = std::move(*grid);
  return out;
}

void d12(ListFilter& o, ListSource& source, bool full, rt::Date today) {
  data::SqlCondition values;
  values.params["lc_fetr"] = rt::Value::character(o.fetr());
  auto got = source.select(ListFilter::period_statement(), values);
  if (!got || got->rows.empty()) return;
  // A null or a value of another type becomes an empty optional; a DateTime is reduced to its
  // date.
  auto date_of = [](const rt::Value& v) -> std::optional<rt::Date> {
    if (v.is_null() || (v.type() != rt::Type::Date && v.type() != rt::Type::DateTime))
      return std::nullopt;
    return v.date();
  };
  // Only the first row counts: its first two columns are the bounds of the period, and either may
  // be empty.
  o.d12(date_of(got->rows[0][0]), date_of(got->rows[0][1]), full, today);
}

}  // namespace lists
