// The line writer's paths on the SQL back end.
#include <fmt/format.h>

#include "data/sql/server_rows/ifm_server.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/session/outer_is.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {
namespace {

// Texts go to the server without their trailing blanks.
rt::Value bound(const rt::Value& v) {
  if (v.is_text()) {
    // The copy is trimmed, not the caller's value: "AB  " is sent as "AB", and a text of blanks
    // alone is sent as an empty text.
    std::string t = v.text();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return rt::Value::character(std::move(t));
  }
  // Numbers, nulls and other values that are not text pass through as they are.
  return v;
}

}  // namespace

// Runs one statement whose parameters are written ?p0, ?p1 and so on, each number being an index
// into values. Callers must therefore number the placeholders in the order in which they push the
// values.
rt::Result<rt::odbc::ExecResult> LineWriter::server_exec(const std::string& sql,
                                                         const std::vector<rt::Value>& values) {
  rt::odbc::Connection* c = server_->sqs.connection();
  // Without a live connection one connect is tried; if that gives none either, the caller gets an
  // error result and nothing is sent.
  if (!c && server_->sqs.doconnect()) c = server_->sqs.connection();
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "no server connection");
  return rt::odbc::sqlexec(*c, sql, [&values](std::string_view name) -> std::optional<rt::Value> {
    // The name arrives as "p3": the letter is dropped and 3 picks values[3]. A name without digits
    // after its first letter would make stoul throw.
    const size_t i = static_cast<size_t>(std::stoul(std::string(name.substr(1))));
    if (i >= values.size()) return std::nullopt;
    return values[i];
  });
}

// The alias "tran", in any letter case, stands for a table chosen by the document's kind; any
// other alias is itself the table name. Insert, change and removal all take their table from here,
// so they agree on it.
std::string LineWriter::server_lines() const {
  return rt::ascii_iequal(settings_.line_alias, "tran") ? lines_table(state_.doc.fetr)
                                                        : settings_.line_alias;
}

// Counts the stock rows with the line's key. The layout decides whether prvp and lot belong to the
// key, so the same line can match under one layout and not under another.
rt::Result<bool> LineWriter::server_has_row() {
  const Line& l = state_.line;
  std::string sql =
      "select count(*) from `stoc` where `artnr` = ?p0 and `tl` = ?p1 and `lp` = ?p2 and "
      "`prun` = ?p3";
  std::vector<rt::Value> values = {rt::Value::numeric(l.artnr), bound(rt::Value::character(l.tl)),
                                   rt::Value::numeric(l.lp), rt::Value::numeric(l.prun)};
  const data::StockKeyLayout& layout = stock_.settings().layout;
  if (layout.with_prvp) {
    // The placeholder number is the size before the push, so it fits either layout: with both
    // parts prvp is ?p4 and lot ?p5, with lot alone lot is ?p4.
    sql += fmt::format(" and `prvp` = ?p{}", values.size());
    values.push_back(rt::Value::numeric(l.prvp));
  }
  if (layout.islot) {
    sql += fmt::format(" and `lot` = ?p{}", values.size());
    values.push_back(bound(rt::Value::character(l.lot)));
  }
  auto r = server_exec(sql, values);
  if (!r) return r.error();
  // An empty or unreadable answer counts as no row; only a failed statement comes back as an
  // error.
  if (r->result_sets.empty() || r->result_sets[0].rows.empty()) return false;
  long long n = 0;
  if (!r->result_sets[0].rows[0][0].whole_number(n)) return false;
  return n > 0;
}

// Settles first, then inserts the line, fetches its number and lets line_in accept or refuse it. A
// refusal after the insert has to delete the row again, while one before it leaves nothing to
// undo.
LineResult LineWriter::record_on_server(LineResult r) {
  // Only the settlement step of the stock step: the triggers move the stock.
  auto settled = stock_.settle();
  if (!settled) return refuse(settled.error().message);
  if (!*settled) return refuse(std::string(kNuSaInregistrat));
  long long added = 0;
  {
    // The insert helper reads the line's values by name from the state.
    rt::OuterIs outer(session_, &state_);
    // The server keeps a transfer's line once, with its document's two-letter kind.
    const std::string kind = state_.line.fetr;
    state_.line.fetr = state_.doc.fetr;
    sql::IfmContext where;
    if (page_value) {
      where.page_property = [this](std::string_view, std::string_view column) {
        return page_value(column);
      };
    }
    added = sql::ifm1(server_->env, server_->sqs, server_->catalogue, server_lines(), where);
    // The line's own kind is back before the result is looked at, so line_not_recorded, line_in
    // and recorded see it on success and failure alike.
    state_.line.fetr = kind;
  }
  if (added <= 0) {
    hooks_->line_not_recorded(state_);
    return refuse(std::string(kNuSaInregistrat));
  }
  // The server keeps this number per connection, so inserts by other stations do not disturb it;
  // it must be read before this connection inserts another row.
  auto id = server_exec("select last_insert_id()", {});
  long long no = 0;
  if (id && !id->result_sets.empty() && !id->result_sets[0].rows.empty())
    (void)id->result_sets[0].rows[0][0].whole_number(no);
  std::string why;
  auto in = hooks_->line_in(state_, static_cast<int>(no), nullptr, why);
  if (!in || !*in) {
    // The row goes again with what stands or falls with it; the triggers give its stock back.
    std::string message = !in           ? in.error().message
                          : why.empty() ? std::string(kNuSaInregistrat)
                                        : why;
    auto table = sql::backquoted(server_lines());
    auto gone = table ? server_exec(fmt::format("delete from {} where `No` = ?p0", *table),
                                    {rt::Value::numeric(no)})
                      : rt::Result<rt::odbc::ExecResult>(table.error());
    // A delete that fails too is added to the message, so the user sees both the refusal and that
    // the row may remain.
    if (!gone) message += " (" + gone.error().message + ")";
    hooks_->line_not_recorded(state_);
    return refuse(std::move(message));
  }
  return recorded(std::move(r), static_cast<int>(no), Recorded::Saved);
}

// Ends a save: the transaction is committed only when the line was written. If the commit fails,
// the state gets back the document and line passed in, so it does not show a save the server did
// not keep.
LineResult LineWriter::committed(LineResult r, ServerSave& tx, const Document& doc,
                                 const Line& line) {
  if (!r.written) return r;  // tx rolls back what the steps sent
  if (auto st = tx.commit(); !st.is_ok()) {
    state_.doc = doc;
    state_.line = line;
    return refuse(st.error().message);
  }
  return r;
}

// Builds one update from the structure catalogue, reads the old row, writes the new values and
// then asks line_in. The same update text serves to put the old values back, so its column order
// must stay fixed throughout.
LineResult LineWriter::change_on_server(int32_t no) {
  if (USTS()) return refuse(std::string(kOperatiaNu));
  if (!cantv()) return refuse(std::string(kCantitatePreaMare));
  const sql::VZ_ACTSTRU* t = server_->catalogue.get(rt::ascii_upper(server_lines()));
  if (!t) return refuse("the line table is not in the structure catalogue");
  auto table = sql::backquoted(t->table);
  if (!table) return refuse(table.error().message);
  std::string set, columns;
  std::vector<std::string> names, cols;
  std::vector<rt::Value> values;
  for (const lib::DB_FIELD& field : t->fields.fields()) {
    // The row's automatic number is never assigned; it only selects the row.
    if (field.autoinc) continue;
    const std::string name = rt::ascii_lower(field.name);
    std::optional<rt::Value> v =
        name == "fetr" ? std::optional<rt::Value>(rt::Value::character(state_.doc.fetr))
                       : state_.get(name);
    // A column the state has no value for is left out of the update and keeps what the server
    // holds.
    if (!v) continue;
    auto col = sql::backquoted(field.name);
    if (!col) return refuse(col.error().message);
    // names, columns and values grow together, so index i means the same column in each, and in
    // the old row read below.
    set += fmt::format("{}{} = ?p{}", set.empty() ? "" : ", ", *col, values.size());
    columns += fmt::format("{}{}", columns.empty() ? "" : ", ", *col);
    names.push_back(name);
    cols.push_back(*col);
    values.push_back(bound(*v));
  }
  // The row as it was: the settlement of the change needs the old line, and a refused one
  // puts these values back. Inside the save's transaction it is read under the row's lock, held
  // to the commit: another station changing the line waits, and what is read is the row as
  // that station left it.
  const std::string sql =
      fmt::format("update {} set {} where `No` = ?p{}", *table, set, values.size());
  // Pushed only after the text was formatted: with two columns set as ?p0 and ?p1, the row number
  // is ?p2 and lands at index 2.
  values.push_back(rt::Value::numeric(no));
  std::vector<rt::Value> before;
  Line old;
  if (!names.empty()) {
    auto old_row =
        server_exec(fmt::format("select {} from {} where `No` = ?p0 for update", columns, *table),
                    {rt::Value::numeric(no)});
    if (!old_row) return refuse(old_row.error().message);
    if (old_row->result_sets.empty() || old_row->result_sets[0].rows.empty())
      return refuse(fmt::format("line {} is not on the server", no));
    for (const rt::Value& v : old_row->result_sets[0].rows[0]) before.push_back(bound(v));
  }
  // The kind comes from the line in the state, since the table's fetr column is written with the
  // document's kind, which can differ for a transfer.
  old.fetr = state_.line.fetr;
  old.no = no;
  for (size_t i = 0; i < names.size() && i < before.size(); ++i) {
    const rt::Value& v = before[i];
    // A null column leaves the field of the old line at its initial value.
    if (v.is_null()) continue;
    if (names[i] == "artnr") old.artnr = v.number();
    if (names[i] == "cant") old.cant = v.number();
    if (names[i] == "prun") old.prun = v.number();
    if (names[i] == "prvp") old.prvp = v.number();
    if (names[i] == "lp") old.lp = v.number();
    if (names[i] == "tl" && v.is_text()) old.tl = v.text();
    if (names[i] == "lot" && v.is_text()) old.lot = v.text();
  }
  auto r = server_exec(sql, values);
  if (!r) return refuse(r.error().message);
  // The server may count only rows whose values really changed, so saving a line unaltered can
  // give 0. The count by number tells that harmless case from a missing row.
  if (r->affected_rows < 1) {
    // Nothing changed: the row holds these values already, or it is gone.
    auto there = server_exec(fmt::format("select count(*) from {} where `No` = ?p0", *table),
                             {rt::Value::numeric(no)});
    long long n = 0;
    if (!(there && !there->result_sets.empty() && !there->result_sets[0].rows.empty() &&
          there->result_sets[0].rows[0][0].whole_number(n) && n > 0))
      return refuse(fmt::format("line {} is not on the server", no));
  }
  std::string why;
  auto in = hooks_->line_in(state_, no, &old, why);
  if (!in || !*in) {
    // The row gets its old values back; the triggers move its stock back with them.
    std::string message = !in           ? in.error().message
                          : why.empty() ? std::string(kNuSaInregistrat)
                                        : why;
    // The old values stand in the order of the placeholders; with the row number added last they
    // fit the same update. A failure here joins the message.
    if (before.size() == names.size()) {
      before.push_back(rt::Value::numeric(no));
      auto back = server_exec(sql, before);
      if (!back) message += " (" + back.error().message + ")";
    }
    return refuse(std::move(message));
  }
  return recorded(LineResult{}, no, Recorded::Changed);
}

// Unlike the other two paths it does not call line_in or read the old row first. Zero affected
// rows means no line has this number, and the removal is refused.
LineResult LineWriter::remove_on_server(int32_t no) {
  if (USTS()) return refuse(std::string(kOperatiaNu));
  auto table = sql::backquoted(server_lines());
  if (!table) return refuse(table.error().message);
  auto r =
      server_exec(fmt::format("delete from {} where `No` = ?p0", *table), {rt::Value::numeric(no)});
  if (!r) return refuse(r.error().message);
  if (r->affected_rows < 1) return refuse(fmt::format("line {} is not on the server", no));
  return recorded(LineResult{}, no, Recorded::Removed);
}

}  // namespace trans
