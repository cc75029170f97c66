#include "runtime/sql/engine.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>

#include "runtime/sql/parser.h"
#include "runtime/sql/sql_functions.h"
#include "runtime/sql/value_codec.h"
#include "runtime/sql/virtual_table.h"

namespace rt::sql {
namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

Error sqlite_error(sqlite3* db, std::string_view statement) {
  const Error& fe = last_function_error();
  if (fe.number != 0)
    return Error(fe.number, fmt::format("SQL: {} in \"{}\"", fe.message, statement));
  return Error(err::kSyntax, fmt::format("SQL: {} in \"{}\"", sqlite3_errmsg(db), statement));
}

// Widths and decimals the statement left to the data, and the type of columns only the
// values tell, settled over all rows; then every value fitted to its column.
void settle_columns(std::vector<Column>& cols, std::vector<std::vector<Value>>& rows) {
  for (size_t c = 0; c < cols.size(); ++c) {
    ColumnType& t = cols[c].type;
    if (t.type == 'U') {
      for (const auto& r : rows) {
        if (!r[c].is_null()) {
          t = type_of(r[c]);
          t.from_data = true;
          break;
        }
      }
      if (t.type == 'U') t = ColumnType::of('L', 1);
    }
    if (t.from_data) {
      if (t.is_text()) {
        int w = 0;
        for (const auto& r : rows)
          if (!r[c].is_null() && r[c].is_text())
            w = std::max(w, static_cast<int>(r[c].text().size()));
        if (t.type == 'C') t.width = std::max(w, 1);
      } else if (t.is_decimal()) {
        int ints = 1, decs = 0;
        for (const auto& r : rows) {
          if (r[c].is_null() || !r[c].is_number()) continue;
          const Decimal d = r[c].number();
          ints = std::max(ints, d.integer_digits() + (d.sign() < 0 ? 1 : 0));
          decs = std::max(decs, d.scale());
        }
        t.decimals = std::min(decs, Decimal::kMaxScale);
        t.width = std::min(20, ints + t.decimals + (t.decimals > 0 ? 1 : 0));
      }
      t.from_data = false;
    }
    for (auto& r : rows) fit_in_place(r[c], t);
  }
}

class Run {
 public:
  Run(std::string_view text, SourceProvider& provider, const ParamValues& params,
      const Settings& settings, Resolver* functions)
      : text_(text),
        provider_(provider),
        params_(params),
        settings_(settings),
        functions_(functions) {}

  Result<QueryResult> go() {
    auto statement = parse(text_);
    if (!statement) return statement.error();
    SchemaLookup schema = [&](const TableRef& t) -> Result<std::vector<Column>> {
      auto src = provider_.find(t);
      if (!src) {
        Error e = src.error();
        e.message = fmt::format("{} in \"{}\"", e.message, text_);
        return e;
      }
      sources_.push_back(*src);
      return (*src)->columns();
    };
    ParamLookup param_types = [&](const std::string& name) -> Result<ColumnType> {
      auto v = params_ ? params_(name) : std::nullopt;
      if (!v) return Error(err::kVariableNotFound, name);
      return type_of(*v);
    };
    auto tr = translate(*statement, text_, schema, param_types, settings_);
    if (!tr) return tr.error();
    const Translation& t = *tr;

    sqlite3* raw = nullptr;
    // The connection is the statement's own, used by this thread alone: it takes no locks.
    if (sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      Db guard(raw);
      return Error(err::kFileAccessDenied, "SQL: cannot open the local SQL engine");
    }
    Db db(raw);
    if (Status s = register_functions(db.get(), &settings_, functions_); !s) return s.error();
    for (size_t i = 0; i < t.sources.size(); ++i) {
      if (Status s = expose_source(db.get(), t.sources[i].vtab, *sources_[i], settings_,
                                   t.sources.size() > 1);
          !s)
        return s.error();
    }
    clear_function_error();
    sqlite3_stmt* raw_stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), t.sql.c_str(), static_cast<int>(t.sql.size()), &raw_stmt,
                           nullptr) != SQLITE_OK)
      return sqlite_error(db.get(), text_);
    Stmt stmt(raw_stmt);
    for (size_t i = 0; i < t.params.size(); ++i) {
      // Asked again at binding: a variable released since the statement was typed is gone.
      auto v = params_(t.params[i]);
      if (!v) return Error(err::kVariableNotFound, t.params[i]);
      bind_value(stmt.get(), static_cast<int>(i + 1), *v);
    }

    const bool dml = t.kind == Translation::Kind::Update || t.kind == Translation::Kind::Delete;
    std::vector<int64_t> rowids;
    std::vector<std::vector<Value>> rows;
    const int first = dml ? 1 : 0;
    for (;;) {
      const int rc = sqlite3_step(stmt.get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return sqlite_error(db.get(), text_);
      if (dml) rowids.push_back(sqlite3_column_int64(stmt.get(), 0));
      std::vector<Value> row;
      row.reserve(t.columns.size());
      for (size_t c = 0; c < t.columns.size(); ++c)
        row.push_back(read_column(stmt.get(), static_cast<int>(c) + first, t.columns[c].type.type));
      rows.push_back(std::move(row));
    }
    for (const auto& src : sources_) src->end_reads();

    QueryResult out;
    out.kind = t.kind;
    switch (t.kind) {
      case Translation::Kind::Select: {
        out.columns = t.columns;
        if (t.top && rows.size() > static_cast<size_t>(*t.top)) {
          size_t keep = static_cast<size_t>(std::max<long long>(*t.top, 0));
          if (keep > 0) {
            const auto& last = rows[keep - 1];
            auto ties = [&](const std::vector<Value>& r) {
              for (int c : t.top_ties) {
                const Value& a = r[static_cast<size_t>(c)];
                const Value& b = last[static_cast<size_t>(c)];
                if (a.is_null() != b.is_null() || (!a.is_null() && !a.identical(b))) return false;
              }
              return true;
            };
            while (keep < rows.size() && ties(rows[keep])) ++keep;
          }
          rows.resize(keep);
        }
        if (t.top_percent) {
          const size_t keep = static_cast<size_t>(
              (static_cast<long long>(rows.size()) * *t.top_percent + 99) / 100);
          if (rows.size() > keep) rows.resize(keep);
        }
        settle_columns(out.columns, rows);
        out.rows = std::move(rows);
        out.into = t.into;
        out.tally = static_cast<long long>(out.rows.size());
        return out;
      }
      case Translation::Kind::Insert: {
        RowSource& target = *sources_[static_cast<size_t>(t.target)];
        const auto& cols = target.columns();
        for (const auto& r : rows) {
          std::vector<Value> full;
          for (const auto& c : cols) full.push_back(blank_of(c.type));
          for (size_t i = 0; i < r.size(); ++i) {
            const auto tc = static_cast<size_t>(t.target_columns[i]);
            full[tc] = fit_to(r[i], cols[tc].type);
          }
          auto added = target.append(full);
          if (!added) return added.error();
          ++out.tally;
        }
        return out;
      }
      case Translation::Kind::Update: {
        RowSource& target = *sources_[static_cast<size_t>(t.target)];
        const auto& cols = target.columns();
        std::vector<int64_t> done;
        for (size_t r = 0; r < rows.size(); ++r) {
          for (size_t i = 0; i < rows[r].size(); ++i) {
            const int tc = t.target_columns[i];
            if (Status s = target.set_value(rowids[r], tc,
                                            fit_to(rows[r][i], cols[static_cast<size_t>(tc)].type));
                !s)
              return s.error();
          }
          done.push_back(rowids[r]);
        }
        std::sort(done.begin(), done.end());
        out.tally = std::unique(done.begin(), done.end()) - done.begin();
        return out;
      }
      case Translation::Kind::Delete: {
        RowSource& target = *sources_[static_cast<size_t>(t.target)];
        for (int64_t row : rowids) {
          if (target.deleted(row)) continue;
          if (Status s = target.set_deleted(row); !s) return s.error();
          ++out.tally;
        }
        return out;
      }
    }
    return out;
  }

 private:
  std::string_view text_;
  SourceProvider& provider_;
  const ParamValues& params_;
  const Settings& settings_;
  Resolver* functions_;
  std::vector<std::shared_ptr<RowSource>> sources_;
};

}  // namespace

ParamValues params_from(std::map<std::string, Value> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<Value> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

Result<QueryResult> run(std::string_view statement, SourceProvider& sources,
                        const ParamValues& params, const Settings& settings, Resolver* functions) {
  return Run(statement, sources, params, settings, functions).go();
}

}  // namespace rt::sql
