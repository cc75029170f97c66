/*
 * Turns edited cursor rows into back-quoted, parameterized MySQL statements and reports what
 * became of them. make() resolves key and updatable field names to indexes once, and everything
 * after it works with those indexes. send() decides who owns the transaction and passes rows one
 * by one to send_row(), which builds a text and its value list together. run() looks that text up
 * among the statements already prepared, executes it and returns a count, from which send_row()
 * tells success from conflict. Since values appear in the text only as ?p0, ?p1 and so on, rows of
 * the same shape share one prepared statement.
 */
#include "runtime/odbc/update_sender.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "runtime/value/ascii.h"
#include "runtime/value/connect_string.h"
#include "runtime/value/settings.h"

namespace rt::odbc {
namespace {

std::string quote_name(std::string_view name) {
  std::string out = "`";
  // A back-quote inside the name is doubled, so it cannot end the quoted identifier early: a`b
  // becomes `a``b`.
  for (char c : name) {
    out += c;
    if (c == '`') out += '`';
  }
  return out + "`";
}

// "db.table" -> `db`.`table`
std::string quote_table(std::string_view name) {
  std::string out;
  size_t start = 0;
  while (true) {
    size_t dot = name.find('.', start);
    if (!out.empty()) out += '.';
    // For "db.fisdoc" the first pass takes substr(0, 2) and the second starts at 3 and runs to the
    // end, since npos as a length means the rest. Quoting the whole name at once would name a
    // single table with a dot in it.
    out += quote_name(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

// A cursor's C field is padded to its width; the server is given the text without it.
Value for_server(const Value& v) {
  if (v.type() != Type::Character || v.is_null()) return v;
  const std::string& t = v.text();
  size_t end = t.find_last_not_of(' ');
  // "AB   " goes out as "AB". A field of blanks only becomes an empty string, not NULL; NULLs have
  // already been returned unchanged above.
  return Value::character(end == std::string::npos ? std::string() : t.substr(0, end + 1));
}

Result<size_t> index_of(const std::vector<std::string>& fields, const std::string& name,
                        std::string_view list) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (ascii_iequal(fields[i], name)) return i;
  }
  return Error(err::kFieldNotFound,
               fmt::format("Field '{}' of the {} is not a field of the cursor", name, list));
}

}  // namespace

UpdateSender::UpdateSender(Connection& connection, UpdateTarget target, std::vector<size_t> keys,
                           std::vector<size_t> updatable)
    : connection_(&connection),
      target_(std::move(target)),
      keys_(std::move(keys)),
      updatable_(std::move(updatable)) {}

Result<UpdateSender> UpdateSender::make(Connection& connection, UpdateTarget target) {
  std::vector<size_t> keys, updatable;
  for (const auto& k : target.key_fields) {
    auto i = index_of(target.fields, k, "KeyFieldList");
    if (!i) return i.error();
    keys.push_back(*i);
  }
  for (const auto& u : target.updatable_fields) {
    auto i = index_of(target.fields, u, "UpdatableFieldList");
    if (!i) return i.error();
    updatable.push_back(*i);
  }
  // The WHERE clause starts from the keys, so with none of them it could be empty. A target that
  // sends nothing needs no keys and is accepted.
  if (target.send_updates && keys.empty()) {
    return Error(err::kFunctionArgument,
                 fmt::format("Updates to \"{}\" need a KeyFieldList", target.table));
  }
  return UpdateSender(connection, std::move(target), std::move(keys), std::move(updatable));
}

std::string UpdateSender::column(size_t field) const {
  const std::string& name = target_.fields[field];
  std::string server = name;
  // The map's own lookup is case-sensitive, hence the scan.
  for (const auto& [cursor_name, server_name] : target_.update_names) {
    if (ascii_iequal(cursor_name, name)) server = server_name;
  }
  size_t dot = server.rfind('.');
  // Only the part after the last dot is kept, "fisdoc.nrdoc" giving `nrdoc`, because each
  // statement names a single table.
  return quote_name(dot == std::string::npos ? server : server.substr(dot + 1));
}

std::string UpdateSender::key_description(const std::vector<Value>& values) const {
  const Settings settings;
  std::string out;
  for (size_t k : keys_) {
    if (!out.empty()) out += ", ";
    out += target_.fields[k] + "=" + (k < values.size() ? values[k].display(settings) : "?");
  }
  return out;
}

Result<long long> UpdateSender::run(const std::string& sql, const std::vector<Value>& values) {
  // Indexing creates an empty slot for a new text. It must be erased again when preparing fails,
  // which also ends the life of the reference st.
  auto& st = prepared_[sql];
  if (!st) {
    auto p = Statement::prepare(*connection_, sql);
    if (!p) {
      prepared_.erase(sql);
      return p.error();
    }
    st = std::move(p).value();
  }
  // Maps a marker name back to its position by skipping the first letter: "p2" gives values[2]. An
  // index past the end yields no value, which makes the execution fail instead of sending
  // something else.
  ParameterLookup lookup = [&values](std::string_view name) -> std::optional<Value> {
    size_t i = 0;
    if (name.size() < 2 ||
        std::from_chars(name.data() + 1, name.data() + name.size(), i).ec != std::errc() ||
        i >= values.size())
      return std::nullopt;
    return values[i];
  };
  if (Status s = st->execute(lookup); !s) return s.error();
  if (!st->has_rows()) return st->affected_rows();
  ResultSet rs;
  if (auto got = st->fetch_all(rs); !got) return got.error();
  st->close_cursor();
  // A statement that returns rows, here the COUNT(*) check, is reduced to the first cell of its
  // first row.
  if (rs.rows.empty() || rs.rows[0].empty()) return 0LL;
  return static_cast<long long>(rs.rows[0][0].number().to_int64());
}

Status UpdateSender::send_row(const ChangedRow& row, bool force) {
  const size_t n = target_.fields.size();
  const bool needs_old = row.change != RowChange::Insert;
  const bool needs_new = row.change != RowChange::Delete;
  if ((needs_old && row.old_values.size() != n) || (needs_new && row.new_values.size() != n)) {
    return Error(err::kFunctionArgument,
                 fmt::format("Row {} for \"{}\" does not have one value per field ({})", row.recno,
                             target_.table, n));
  }
  const std::string table = quote_table(target_.table);
  std::vector<Value> params;
  // Stores the value and returns the marker for its position, so calls must follow the order in
  // which the markers are to be numbered.
  auto param = [&params](const Value& v) {
    params.push_back(for_server(v));
    return fmt::format("?p{}", params.size() - 1);
  };

  if (row.change == RowChange::Insert) {
    std::string cols, marks;
    for (size_t f : updatable_) {
      if (!cols.empty()) {
        cols += ", ";
        marks += ", ";
      }
      cols += column(f);
      marks += param(row.new_values[f]);
    }
    auto done = run(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, cols, marks), params);
    return done ? Status::ok() : Status(done.error());
  }

  // Stays empty for a Delete, so under KeyAndModified a deletion is matched by its keys alone.
  std::vector<size_t> modified;
  if (needs_new) {
    for (size_t f : updatable_) {
      if (!row.old_values[f].identical(row.new_values[f])) modified.push_back(f);
    }
    // Edits confined to fields that are not updatable count as success without contacting the
    // server; an UPDATE with an empty SET list would not be valid SQL.
    if (modified.empty()) return Status::ok();
  }
  std::string set;
  for (size_t f : modified) {
    if (!set.empty()) set += ", ";
    set += column(f) + " = " + param(row.new_values[f]);
  }
  // Numbers its markers from the end of `out`, so it serves the statement and the check.
  auto where_clause = [&](std::vector<Value>& out) {
    std::string where;
    auto mark = [&out, &row](size_t f) {
      auto original = row.old_server_text.find(f);
      if (original == row.old_server_text.end()) {
        out.push_back(for_server(row.old_values[f]));
        return fmt::format("?p{}", out.size() - 1);
      }
      // The server's bytes as they were read, compared exactly whatever the column's
      // character set and collation.
      out.push_back(Value::binary(Type::Varbinary, original->second));
      return fmt::format("CONVERT(?p{} USING utf8mb4) COLLATE utf8mb4_bin", out.size() - 1);
    };
    // <=> is true for NULL against NULL, where = would never match and an untouched row would look
    // like a conflict.
    for (size_t k : keys_) {
      if (!where.empty()) where += " AND ";
      where += column(k) + " <=> " + mark(k);
    }
    if (target_.where_type == WhereType::KeyAndModified && !force) {
      for (size_t f : modified) where += " AND " + column(f) + " <=> " + mark(f);
    }
    if (target_.where_type == WhereType::KeyAndUpdatable && !force) {
      for (size_t f : updatable_) {
        // Keys are already in the clause from the loop above.
        if (std::find(keys_.begin(), keys_.end(), f) == keys_.end())
          where += " AND " + column(f) + " <=> " + mark(f);
      }
    }
    return where;
  };
  // The SET values are already in params, so numbering continues after them. With key id and
  // modified field total under KeyAndModified: SET `total` = ?p0 WHERE `id` <=> ?p1 AND `total`
  // <=> ?p2.
  const std::string where = where_clause(params);
  const std::string sql = row.change == RowChange::Update
                              ? fmt::format("UPDATE {} SET {} WHERE {}", table, set, where)
                              : fmt::format("DELETE FROM {} WHERE {}", table, where);
  auto affected = run(sql, params);
  if (!affected) return affected.error();
  if (*affected > 0) return Status::ok();
  // The server counts rows it changed, not rows it found: a row that still matches but
  // already held the new values is no conflict.
  if (row.change == RowChange::Update) {
    // A fresh list makes the check's markers start at ?p0 again. Example under KeyOnly: the column
    // already holds 5 and the edit sets 5, so the UPDATE reports 0 rows, the count finds 1 and the
    // row succeeds.
    std::vector<Value> check_params;
    const std::string check = where_clause(check_params);
    auto found = run(fmt::format("SELECT COUNT(*) FROM {} WHERE {}", table, check), check_params);
    if (!found) return found.error();
    if (*found > 0) return Status::ok();
  }
  return Error(err::kUpdateConflict,
               fmt::format("Update conflict: the row {} ({}) of \"{}\" was changed or deleted on "
                           "the server since it was read",
                           row.recno, key_description(row.old_values), target_.table));
}

SendReport UpdateSender::send(const std::vector<ChangedRow>& rows, SendMode mode, bool force,
                              bool atomic) {
  SendReport report;
  if (!target_.send_updates) {
    for (const auto& r : rows) report.rows.push_back({r.recno, Status::ok()});
    report.committed = true;
    return report;
  }
  bool own_transaction = false;
  // A connection already in manual mode belongs to its owner, so no transaction is opened,
  // committed or rolled back here.
  if (atomic && connection_->transactions() == TransactionMode::Automatic && !rows.empty()) {
    if (Status s = connection_->set_transactions(TransactionMode::Manual); !s) {
      for (const auto& r : rows) report.rows.push_back({r.recno, s});
      return report;
    }
    own_transaction = true;
  }
  bool all_ok = true;
  for (const auto& r : rows) {
    Status s = send_row(r, force);
    all_ok = all_ok && s.is_ok();
    report.rows.push_back({r.recno, s});
    // An atomic send stops at the first failure even under ContinueAll, as the rows are to stand
    // or fall together; later rows then get no entry in the report.
    if (!s && (mode == SendMode::StopAtFirstFailure || atomic)) break;
  }
  if (own_transaction) {
    if (all_ok) {
      if (Status s = connection_->commit(); !s) {
        // A failed commit overrides the success noted for each row.
        for (auto& o : report.rows) o.status = s;
        all_ok = false;
      }
    } else {
      (void)connection_->rollback();
    }
    (void)connection_->set_transactions(TransactionMode::Automatic);
    // After a rollback the rows sent before the failure still carry an ok status; this flag tells
    // that they were not kept.
    report.committed = all_ok;
  } else {
    // Set even when some rows failed: it speaks for the successful ones only, and failures show in
    // their own status.
    report.committed = true;
  }
  return report;
}

}  // namespace rt::odbc
