/*
 * Copies the header of the document in entry into the server table `fddf` and shows the outcome. A
 * call first makes sure that the table exists, then reads the headers' column names and builds one
 * insert from them. It queries again only when nothing was inserted, to tell a copy already there
 * from a missing header. ServerDrafts takes the same path with the state its dialog passes, and
 * turns errors into a message.
 */
#include "printing/document_changes/todrafts.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "printing/document_changes/change_messages.h"
#include "printing/document_changes/document_rekey.h"
#include "transactions/line_writer/server_exec.h"

namespace printing {
namespace {

// The column names of a server table, in their order.
rt::Result<std::vector<std::string>> columns_of(trans::ServerLink& link, const std::string& t) {
  // A table that does not exist gives no rows rather than an error, so an empty list is how
  // make_fddf learns that `fddf` has to be made.
  auto r = trans::server_exec(link,
                              "select column_name from information_schema.columns where "
                              "table_schema = database() and table_name = ?p0 "
                              "order by ordinal_position",
                              {rt::Value::character(t)});
  if (!r) return r.error();
  std::vector<std::string> out;
  for (const auto& set : r->result_sets) {
    for (const auto& row : set.rows) {
      if (!row.empty() && row[0].is_text()) out.push_back(lib::trimmed(row[0].text()));
    }
  }
  return out;
}

// A table that has columns is accepted whatever its shape. Making one takes two statements, and
// MariaDB does not roll back the first when the second fails, which is why the half-made table is
// dropped below.
rt::Status make_fddf(trans::ServerLink& link, const std::string& headers) {
  auto cols = columns_of(link, "fddf");
  if (!cols) return cols.error();
  if (!cols->empty()) return rt::Status::ok();
  auto h = sql::backquoted(headers);
  if (!h) return h.error();
  // Built from a selection, the table takes the headers' columns and none of their indexes.
  auto made = trans::server_exec(
      link, "create table `fddf` engine=InnoDB as select * from " + *h + " where 1 = 0", {});
  if (!made) return made.error();
  auto keyed = trans::server_exec(link,
                                  "alter table `fddf` add column `trlink` boolean not null "
                                  "default 0, add column `id` int not null auto_increment "
                                  "primary key, add index `ffn` (`fetr`, `fldo`, `nrdo`)",
                                  {});
  if (!keyed) {
    // A table without its key would be taken for the drafts table next time.
    (void)trans::server_exec(link, "drop table if exists `fddf`", {});
    // The reason returned is that of the failed alter; the result of the drop is ignored.
    return keyed.error();
  }
  return rt::Status::ok();
}

}  // namespace

rt::Result<bool> todrafts(DocEnv& env) {
  if (!env.server) return false;
  if (auto st = make_fddf(*env.server, env.header_alias); !st) {
    env.messages.ww(-1, std::string(kFddfNeinitializat) + " " + st.error().message);
    return false;
  }
  auto h = sql::backquoted(env.header_alias);
  if (!h) return h.error();
  auto cols = columns_of(*env.server, env.header_alias);
  if (!cols) return cols.error();
  // The same list names the target columns and the selected ones, so values are matched by name
  // and not by position in `fddf`. `id` is left out and numbers itself.
  std::string list;
  for (const std::string& c : *cols) {
    auto q = sql::backquoted(c);
    if (!q) return q.error();
    list += (list.empty() ? "" : ", ") + *q;
  }
  const trans::Document& d = env.state.doc;
  // Trimmed because the statement compares with `binary`, where trailing blanks count: "FA " would
  // not equal "FA".
  const std::vector<rt::Value> key = {rt::Value::character(lib::trimmed(d.fetr)),
                                      rt::Value::character(lib::trimmed(d.fldo)),
                                      rt::Value::numeric(d.nrdo)};
  auto r = trans::server_exec(
      *env.server,
      fmt::format("insert into `fddf` ({0}, `trlink`) select {0}, 1 from {1} "
                  "where binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2 and "
                  "not exists (select 1 from `fddf` d where binary d.`fetr` = ?p0 and "
                  "binary d.`fldo` = ?p1 and d.`nrdo` = ?p2) limit 1",
                  list, *h),
      key);
  if (!r) return r.error();
  if (r->affected_rows > 0) {
    env.messages.ww(-1, kOk);
    return true;
  }
  // No inserted row has two possible causes, a draft already there or no such header, and this
  // count decides between them.
  auto there = trans::server_exec(*env.server,
                                  "select count(*) from `fddf` where binary `fetr` = ?p0 and "
                                  "binary `fldo` = ?p1 and `nrdo` = ?p2",
                                  key);
  if (!there) return there.error();
  long long n = 0;
  if (auto v = trans::first_value(*there)) (void)v->whole_number(n);
  if (n > 0) {
    env.messages.ww(-1, kDocumentulDejaExista);
    return false;
  }
  return rt::Error(
      rt::err::kEndOfFile,
      fmt::format("Documentul {} nu exista",
                  key_text(DocKey{lib::trimmed(d.fetr), lib::trimmed(d.fldo), d.nrdo})));
}

bool ServerDrafts::todrafts(trans::State& state) {
  // todrafts takes the document from env.state, so the env is built anew with the dialog's state
  // and everything else from the stored one.
  DocEnv env{env_.session, env_.messages, state,           env_.server,
             env_.dpath,   env_.header_alias, env_.line_alias, env_.tag};
  // The namespace must be written out: inside this method the plain name finds the member
  // function, which takes a State.
  auto copied = printing::todrafts(env);
  if (!copied) {
    env_.messages.ww(-1, copied.error().message);
    return false;
  }
  return *copied;
}

}  // namespace printing
