#include "runtime/remote/remote_cursor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "runtime/remote/parameter_lookup.h"
#include "runtime/remote/result_cursor.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace rt::remote {

namespace {

// The first of the Tables list ("fisdoc, fisdocl" -> "fisdoc").
std::string first_table(std::string_view tables) {
  return std::string(trim_blanks(tables.substr(0, tables.find(','))));
}

Result<std::vector<Value>> row_values(const WorkArea& area, const dbf::Record& rec) {
  std::vector<Value> out;
  out.reserve(area.fcount());
  for (size_t i = 0; i < area.fcount(); ++i) {
    auto v = area.table().value(rec, i);
    if (!v) return v.status();
    out.push_back(std::move(v).value());
  }
  return out;
}

}  // namespace

RemoteCursor::RemoteCursor(Key, Session& session, odbc::Connection& connection, std::string alias,
                           std::string sql, RemoteProperties properties)
    : session_(session),
      connection_(connection),
      alias_(ascii_upper(alias)),
      sql_(std::move(sql)),
      properties_(std::move(properties)) {}

RemoteCursor::~RemoteCursor() = default;

Result<std::shared_ptr<RemoteCursor>> RemoteCursor::open(Session& session,
                                                         odbc::Connection& connection,
                                                         std::string alias, std::string sql,
                                                         RemoteProperties properties,
                                                         bool no_data) {
  session.clear_errors();
  auto fail = [&session](const Error& e) -> Error {
    session.note_error(e);
    return e;
  };
  auto self = std::make_shared<RemoteCursor>(Key(), session, connection, std::move(alias),
                                             std::move(sql), std::move(properties));
  auto st = odbc::Statement::prepare(connection, self->sql_,
                                     {.logical_columns = self->properties_.logical_fields});
  if (!st) return fail(st.error());
  self->statement_ = std::move(st).value();
  if (Status s = self->run(); !s) return fail(s.error());
  self->columns_ = self->statement_->columns();
  auto made = create_result_cursor(session, self->alias_, self->columns_);
  if (!made) return made.error();
  WorkArea& a = **made;
  a.set_commit_target(self);
  // A remote view until the opener of an adapter says otherwise.
  a.set_source({2, self->sql_});
  if (Status s = a.set_buffering(self->properties_.buffering); !s) return s.error();
  if (self->properties_.send_updates) {
    if (auto sender = self->sender(a); !sender) return fail(sender.error());
  }
  if (no_data) {
    self->statement_->close_cursor();
    self->complete_ = true;
  } else if (auto got = self->fetch_into(a, self->properties_.fetch_size); !got) {
    return fail(got.error());
  }
  if (Status s = a.go_top(); !s) return s.error();
  return self;
}

Status RemoteCursor::run() {
  if (Status s = statement_->execute(resolver_lookup(session_, session_.settings())); !s) return s;
  if (!statement_->has_rows()) {
    return Error(
        err::kFunctionArgument,
        fmt::format("The query of '{}' gives no rows to make a cursor of: \"{}\"", alias_, sql_));
  }
  return Status::ok();
}

Result<WorkArea*> RemoteCursor::area() {
  WorkArea* a = session_.area(alias_);
  if (a == nullptr || a->commit_target() != this) {
    return Error(err::kAliasNotFound,
                 fmt::format("Alias '{}' is not found: the remote cursor was closed", alias_));
  }
  return a;
}

Status RemoteCursor::set_properties(RemoteProperties properties) {
  auto a = area();
  if (!a) return session_.note(a.status());
  if ((*a)->has_changes()) {
    return session_.note(
        Error(err::kPendingChanges,
              fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  }
  RemoteProperties old = std::move(properties_);
  properties_ = std::move(properties);
  sender_.reset();
  Status s = (*a)->set_buffering(properties_.buffering);
  if (s && properties_.send_updates) {
    if (auto made = sender(**a); !made) s = session_.note(made.status());
  }
  if (!s) {
    properties_ = std::move(old);
    sender_.reset();
    (void)(*a)->set_buffering(properties_.buffering);
  }
  return s;
}

Result<odbc::UpdateSender*> RemoteCursor::sender(WorkArea& area) {
  if (sender_) return &*sender_;
  odbc::UpdateTarget target;
  target.table = first_table(properties_.tables);
  if (target.table.empty()) {
    return Error(err::kFunctionArgument,
                 fmt::format("Updates from '{}' need the Tables property", alias_));
  }
  for (size_t i = 0; i < area.fcount(); ++i) {
    target.fields.push_back(area.field(i));
    // A field whose name was cut or changed from its column's still writes that column.
    if (i < columns_.size() && !ascii_iequal(area.field(i), columns_[i].name))
      target.update_names[area.field(i)] = columns_[i].name;
  }
  target.key_fields = properties_.key_fields;
  target.updatable_fields = properties_.updatable_fields;
  for (const auto& [field, column] : properties_.update_names) {
    for (auto it = target.update_names.begin(); it != target.update_names.end();) {
      it = ascii_iequal(it->first, field) ? target.update_names.erase(it) : std::next(it);
    }
    target.update_names[field] = column;
  }
  target.where_type = properties_.where_type;
  target.send_updates = properties_.send_updates;
  auto made = odbc::UpdateSender::make(connection_, std::move(target));
  if (!made) return made.error();
  sender_.emplace(std::move(made).value());
  return &*sender_;
}

Status RemoteCursor::check_structure(WorkArea& area) const {
  const auto want = cursor_fields(statement_->columns());
  const auto have = area.afields();
  bool same = want.size() == have.size();
  for (size_t i = 0; same && i < want.size(); ++i) {
    same = ascii_iequal(want[i].name, have[i].name) && want[i].type == have[i].type &&
           (want[i].width == 0 || want[i].width == have[i].width) &&
           want[i].decimals == have[i].decimals;
  }
  if (same) return Status::ok();
  return Error(err::kViewDefinitionChanged,
               fmt::format("The definition of '{}' has changed: its query now gives other "
                           "columns (\"{}\")",
                           alias_, sql_));
}

Result<size_t> RemoteCursor::fetch_into(WorkArea& area, size_t rows) {
  if (complete_ || !statement_) return size_t{0};  // no statement: a requery failed
  if (rows == 0) rows = std::numeric_limits<size_t>::max();
  odbc::ResultSet page;
  auto got = statement_->fetch(page, rows);
  if (!got) return got.error();
  if (*got < rows || statement_->at_end()) complete_ = true;
  auto first = append_rows(area, page);
  if (!first) return first.error();
  for (const auto& [cell, text] : page.server_text)
    server_text_[*first + static_cast<uint32_t>(cell.first)][cell.second] = text;
  fetched_ += *got;
  if (complete_) statement_->close_cursor();
  return *got;
}

Result<size_t> RemoteCursor::fetch_more(size_t rows) {
  auto a = area();
  if (!a) return session_.note(a.status()).error();
  auto got = fetch_into(**a, rows == 0 ? properties_.fetch_size : rows);
  if (!got) session_.note_error(got.error());
  return got;
}

Result<size_t> RemoteCursor::fetch_all() {
  auto a = area();
  if (!a) return session_.note(a.status()).error();
  auto got = fetch_into(**a, 0);
  if (!got) session_.note_error(got.error());
  return got;
}

int RemoteCursor::requery() {
  session_.clear_errors();
  auto a = area();
  if (!a) return (void)session_.note(a.status()), 0;
  WorkArea& w = **a;
  if (w.has_changes()) {
    session_.note_error(
        Error(err::kPendingChanges,
              fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
    return 0;
  }
  const auto prepare_and_run = [&]() -> Status {
    statement_.reset();  // whatever the failed run left on the link goes with it
    auto st = odbc::Statement::prepare(connection_, sql_,
                                       {.logical_columns = properties_.logical_fields});
    if (!st) return st.error();
    statement_ = std::move(st).value();
    return run();
  };
  // The statement prepared at open runs again with the new values. When that fails it is
  // prepared anew, so that a query whose columns changed on the server is reported as a
  // changed definition rather than as a driver error about its bound columns.
  Status s = statement_ ? run() : prepare_and_run();
  // A link the server dropped while the cursor was idle (the server restarted) is made again
  // once; inside a transaction the loss stands, its changes being gone.
  if (!s && connection_.connected()) {
    s = prepare_and_run();
  } else if (!s && connection_.transactions() == odbc::TransactionMode::Automatic &&
             connection_.ensure_connected()) {
    s = prepare_and_run();
  }
  if (s) s = check_structure(w);
  if (!s) {
    session_.note_error(s.error());
    return 0;
  }
  // The new rows replace the old in one refill: the cursor's tags, in whatever index files,
  // are built once over all of them, and its order and key range stay as they were; the
  // areas related to this one are placed once, by the move to the first row.
  Result<size_t> got = size_t{0};
  const Status refilled = w.refill([&]() -> Status {
    server_text_.clear();
    fetched_ = 0;
    complete_ = false;
    got = fetch_into(w, properties_.fetch_size);
    return got ? Status::ok() : Status(got.error());
  });
  if (!got) return (void)session_.note_error(got.error()), 0;
  if (!refilled) return (void)session_.note(refilled), 0;
  return 1;
}

Status RemoteCursor::commit_row(WorkArea& area, const BufferedRow& row, bool force) {
  if (!properties_.send_updates) return Status::ok();
  const bool deleted = row.now.deleted();
  odbc::ChangedRow change;
  change.recno = row.recno;
  if (row.appended()) {
    // A row appended and deleted again never reached the server.
    if (deleted) return Status::ok();
    change.change = odbc::RowChange::Insert;
  } else if (deleted && !row.old.deleted()) {
    change.change = odbc::RowChange::Delete;
  } else if (deleted) {
    return Status::ok();
  } else {
    change.change = odbc::RowChange::Update;
  }
  auto old_values = row_values(area, row.old);
  if (!old_values) return old_values.status();
  auto new_values = row_values(area, row.now);
  if (!new_values) return new_values.status();
  change.old_values = std::move(old_values).value();
  change.new_values = std::move(new_values).value();
  const uint32_t recno = row.recno > 0 ? static_cast<uint32_t>(row.recno) : 0;
  if (auto it = server_text_.find(recno); recno > 0 && it != server_text_.end())
    change.old_server_text = it->second;

  auto s = sender(area);
  if (!s) return s.status();
  odbc::SendReport report = (*s)->send({change}, odbc::SendMode::StopAtFirstFailure, force);
  for (const auto& r : report.rows)
    if (!r.status) return r.status;

  if (auto it = server_text_.find(recno); recno > 0 && it != server_text_.end()) {
    if (change.change == odbc::RowChange::Delete) {
      server_text_.erase(it);
    } else {
      // A field written now holds on the server what the cursor holds.
      for (size_t f = 0; f < change.new_values.size(); ++f)
        if (!change.old_values[f].identical(change.new_values[f])) it->second.erase(f);
    }
  }
  return Status::ok();
}

}  // namespace rt::remote
