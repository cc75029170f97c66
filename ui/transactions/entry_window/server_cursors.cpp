/*
 * Opens a server table's rows as a local cursor carrying the table's catalogue tags. Values go
 * through a temporary key cursor: the condition's ?pN marks are rewritten to name its fields, the
 * query runs, and the key cursor is closed when the function returns. On success the new cursor
 * has no order set and stands at its top, with the caller's work area selected again.
 */
#include "ui/transactions/entry_window/server_cursors.h"

#include <fmt/format.h>

#include <utility>

#include "data/sql/data_model/table_fields.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"

namespace ui_tr {
namespace {

// The cursor the parameters of a condition are read from, one field a value.
constexpr const char* kKeyCursor = "_srvkey";

// Owns the one-row parameter cursor for the length of a call. The destructor closes it only if
// make created it, so an empty or refused set of values leaves nothing to close.
class KeyCursor {
 public:
  explicit KeyCursor(rt::Session& session) : session_(session) {}
  ~KeyCursor() {
    if (made_) (void)session_.close(kKeyCursor);
  }
  rt::Status make(const std::vector<rt::Value>& values) {
    std::string fields;
    rt::NameValues row;
    for (size_t i = 0; i < values.size(); ++i) {
      const std::string name = fmt::format("p{}", i);
      const rt::Value& v = values[i];
      if (v.is_text()) {
        // The width is at least 1, so an empty text still gets a valid field; the values "abc" and
        // 5 give p0 C(3),p1 N(18,4).
        fields +=
            fmt::format("{}{} C({})", i ? "," : "", name, std::max<size_t>(v.text().size(), 1));
      } else if (v.is_number()) {
        fields += fmt::format("{}{} N(18,4)", i ? "," : "", name);
      } else {
        return rt::Error(rt::err::kDataTypeMismatch, "a key of text or numbers");
      }
      row.emplace_back(name, v);
    }
    auto made = session_.create_cursor(kKeyCursor, fields);
    if (!made) return made.error();
    made_ = true;
    return session_.insert_into(kKeyCursor, row);
  }

 private:
  rt::Session& session_;
  bool made_ = false;
};

}  // namespace

rt::Status open_server_cursor(rt::Session& session, rt::odbc::Connection& connection,
                              const sql::Vztru& catalogue, const std::string& table,
                              const std::string& alias, const std::string& where,
                              const std::vector<rt::Value>& values) {
  const sql::VZ_ACTSTRU* t = catalogue.get(table);
  if (!t) return rt::Error(rt::err::kNotATable, table);
  const int selected = session.selected();
  KeyCursor key(session);
  std::string condition = where;
  if (!values.empty()) {
    if (rt::Status st = key.make(values); !st) return st;
    // Runs from the highest index down because ?p1 is also the start of ?p10: with eleven values,
    // ?p10 becomes ?_srvkey.p10 first, and the later search for ?p1 no longer matches it.
    for (size_t i = values.size(); i-- > 0;) {
      const std::string mark = fmt::format("?p{}", i);
      for (size_t at = condition.find(mark); at != std::string::npos;
           at = condition.find(mark, at + 1))
        condition.replace(at, mark.size(), fmt::format("?{}.p{}", kKeyCursor, i));
    }
  }
  rt::remote::RemoteProperties props;
  props.fetch_size = 0;
  for (const lib::DB_FIELD& f : t->fields.fields())
    if (f.ftype == 'L') props.logical_fields.push_back(rt::ascii_lower(f.name));
  // The old cursor goes before the query runs, so after a failed open the alias does not hold
  // earlier rows.
  if (rt::WorkArea* old = session.area(alias)) (void)session.close(old->number());
  const std::string sql =
      "select * from " + t->table + (condition.empty() ? "" : " where " + condition);
  auto cursor = rt::remote::RemoteCursor::open(session, connection, alias, sql, props);
  // A link the server dropped while the program was idle (the server restarted) is made again
  // once.
  if (!cursor && !connection.connected() &&
      connection.transactions() == rt::odbc::TransactionMode::Automatic &&
      connection.ensure_connected()) {
    // Reached only in automatic transaction mode, as a new link would not carry the work of a
    // transaction open on the dropped one.
    session.clear_errors();
    cursor = rt::remote::RemoteCursor::open(session, connection, alias, sql, props);
  }
  (void)session.select(selected);
  if (!cursor) return cursor.error();
  auto area = (*cursor)->area();
  if (!area) return area.error();
  for (const sql::Tag& tag : t->tag_defs) {
    if (rt::Status st = (*area)->index_on(sql::tag_spec(tag)); !st) return st;
  }
  (void)(*area)->set_order("");
  (void)(*area)->go_top();
  (void)session.select(selected);
  return {};
}

}  // namespace ui_tr
