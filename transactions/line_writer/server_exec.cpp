/*
 * Sends SQL statements to the server over the link's connection and can group them into one
 * transaction. A statement reconnects a lost connection only while commits are automatic. Once
 * ServerSave::begin() has switched to manual mode, server_commit() sends nothing, and the save's
 * own commit() or destructor ends the work.
 */
#include "transactions/line_writer/server_exec.h"

namespace trans {

namespace {

// The link's connection, connected again when it was lost (the server back after a break).
rt::odbc::Connection* live_connection(ServerLink& link) {
  rt::odbc::Connection* c = link.sqs.connection();
  if (!c && link.sqs.doconnect()) c = link.sqs.connection();
  // In manual mode a lost connection is left as it is, since a new one would not hold the
  // statements already sent in that transaction.
  if (c && !c->connected() && c->transactions() == rt::odbc::TransactionMode::Automatic)
    (void)c->ensure_connected();
  return c;
}

}  // namespace

rt::Result<rt::odbc::ExecResult> server_exec(ServerLink& link, const std::string& sql,
                                             const std::vector<rt::Value>& values) {
  rt::odbc::Connection* c = live_connection(link);
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "no server connection");
  return rt::odbc::sqlexec(*c, sql, [&values](std::string_view name) -> std::optional<rt::Value> {
    // A name is one character and then a decimal index, so "p12" picks values[12]; anything else,
    // or an index past the end, gives nullopt.
    if (name.size() < 2) return std::nullopt;
    size_t i = 0;
    for (char ch : name.substr(1)) {
      if (ch < '0' || ch > '9') return std::nullopt;
      i = i * 10 + static_cast<size_t>(ch - '0');
    }
    if (i >= values.size()) return std::nullopt;
    const rt::Value& v = values[i];
    if (v.is_text()) {
      std::string t = v.text();
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return rt::Value::character(std::move(t));
    }
    return v;
  });
}

std::optional<rt::Value> first_value(const rt::odbc::ExecResult& r) {
  for (const auto& set : r.result_sets) {
    // A set without rows is passed over, so the value can come from a later set.
    if (set.rows.empty() || set.rows[0].empty()) continue;
    return set.rows[0][0];
  }
  return std::nullopt;
}

rt::Status server_commit(ServerLink& link) {
  rt::odbc::Connection* c = link.sqs.connection();
  if (c && c->transactions() == rt::odbc::TransactionMode::Manual) return {};
  auto r = server_exec(link, "commit", {});
  if (!r) return r.error();
  return {};
}

ServerSave::~ServerSave() {
  // Null when the save joined another transaction or never began: then neither a rollback nor a
  // mode change is due.
  if (!connection_) return;
  if (open_) (void)connection_->rollback();
  (void)connection_->set_transactions(rt::odbc::TransactionMode::Automatic);
}

rt::Status ServerSave::begin() {
  rt::odbc::Connection* c = live_connection(link_);
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "no server connection");
  if (c->transactions() == rt::odbc::TransactionMode::Manual) return {};
  if (auto st = c->set_transactions(rt::odbc::TransactionMode::Manual); !st) return st;
  connection_ = c;
  open_ = true;
  return {};
}

rt::Status ServerSave::commit() {
  if (!open_) return {};
  // A failed commit leaves open_ true, so the destructor still rolls back.
  if (auto st = connection_->commit(); !st) return st;
  open_ = false;
  if (link_.committed) link_.committed();
  return {};
}

}  // namespace trans
