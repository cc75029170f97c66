// The comparison's documents on the SQL back end: the headers in `fisdoc`, the lines in the
// kind's line table (ftran). Every value is bound; the column names of an insert are those the
// server gave for the copied record, each checked as a name.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "flows/fccompar/comparison_store.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"

namespace flows::fccompar {
namespace {

// Column names cannot be bound like values, so they go into the statement text, and this check
// decides which are admitted. The cast keeps isalnum() defined for chars with a negative value.
bool plain_name(std::string_view n) {
  return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Columns the server fills itself on an insert: the line number (auto-increment) and the
// flag it keeps.
bool server_filled(std::string_view n) {
  return rt::ascii_iequal(n, "no") || rt::ascii_iequal(n, "dflag");
}
// The dates a new record is stamped with: today's, not the copied record's.
bool stamp(std::string_view n) {
  return rt::ascii_iequal(n, "datacreat") || rt::ascii_iequal(n, "datamodif");
}

// Single statements go straight through server_exec(); the inserts run inside a ServerSave, so
// several records are kept together or not at all. link_ is a reference, so the link must outlive
// the store.
class ServerStore : public ComparisonStore {
 public:
  ServerStore(trans::ServerLink& link, std::string lines) : link_(link), lines_(std::move(lines)) {}

  // Makes Comparison take an offer's currency from the header's `dvta` and write it back there.
  bool line_currency() override { return false; }
  trans::ServerLink* server() override { return &link_; }

  rt::Result<std::optional<rt::NameValues>> header(const Link& doc) override {
    std::vector<rt::Value> p;
    auto rows = select("select * from `fisdoc` where " + doc_condition(p, doc) + " limit 1", p);
    if (!rows) return rows.error();
    if (rows->empty()) return std::optional<rt::NameValues>();
    return std::optional<rt::NameValues>(std::move(rows->front()));
  }

  rt::Result<std::vector<rt::NameValues>> lines(const Link& doc) override {
    std::vector<rt::Value> p;
    return select(
        fmt::format("select * from `{}` where {} order by `No`", lines_, doc_condition(p, doc)), p);
  }

  // Sends one statement per article, changing the lines of the document that carry it; the result
  // is the sum of the affected rows. An article with no fields sends nothing.
  rt::Result<int> update_lines(const Link& doc,
                               const std::map<int64_t, rt::NameValues>& values) override {
    int n = 0;
    for (const auto& [artnr, fields] : values) {
      std::vector<rt::Value> p;
      std::string set;
      for (const auto& [name, v] : fields) {
        if (!plain_name(name)) return bad_name(name);
        if (!set.empty()) set += ", ";
        set += fmt::format("`{}` = {}", name, bind(p, v));
      }
      if (set.empty()) continue;
      // The order in which the arguments are evaluated is not fixed, so the article may be bound
      // before or after the document key. Either way bind() returns the number of the place it
      // filled, and text and values stay matched.
      const std::string sql =
          fmt::format("update `{}` set {} where {} and `artnr` = {}", lines_, set,
                      doc_condition(p, doc), bind(p, rt::Value::numeric(artnr)));
      auto r = trans::server_exec(link_, sql, p);
      if (!r) return r.error();
      n += static_cast<int>(r->affected_rows);
    }
    return n;
  }

  rt::Status update_header(const Link& doc, const rt::NameValues& values) override {
    std::vector<rt::Value> p;
    std::string set;
    for (const auto& [name, v] : values) {
      if (!plain_name(name)) return bad_name(name).error();
      if (!set.empty()) set += ", ";
      set += fmt::format("`{}` = {}", name, bind(p, v));
    }
    if (set.empty()) return rt::Status::ok();
    auto r = trans::server_exec(
        link_, "update `fisdoc` set " + set + " where " + doc_condition(p, doc), p);
    if (!r) return r.error();
    return rt::Status::ok();
  }

  rt::Status insert_document(const rt::NameValues& header, const std::vector<rt::NameValues>& lines,
                             const RecordStep& after_record,
                             const std::function<rt::Status()>& before_keep) override {
    trans::ServerSave save(link_);
    if (auto st = save.begin(); !st) return st;
    // An empty std::function throws when called, so a missing hook counts as success.
    auto step = [&](std::string_view what) {
      return after_record ? after_record(what) : rt::Status::ok();
    };
    rt::Status st = insert("fisdoc", header);
    if (st.is_ok()) st = step("header");
    for (const rt::NameValues& line : lines) {
      if (!st.is_ok()) break;
      st = insert(lines_, line);
      if (st.is_ok()) st = step("line");
    }
    // Runs inside the open save, so what it writes over the same link is committed or rolled back
    // with the document.
    if (st.is_ok() && before_keep) st = before_keep();
    if (!st.is_ok()) return st;  // the save's scope rolls everything back
    return save.commit();
  }

  // Returning before commit() leaves the save uncommitted, so one refused line takes the others
  // with it.
  rt::Result<int> insert_lines(const std::vector<rt::NameValues>& lines) override {
    trans::ServerSave save(link_);
    if (auto st = save.begin(); !st) return st.error();
    int n = 0;
    for (const rt::NameValues& line : lines) {
      if (auto st = insert(lines_, line); !st) return st.error();
      ++n;
    }
    if (auto st = save.commit(); !st) return st.error();
    return n;
  }

  rt::Result<int> remove_lines(const Link& doc, const std::vector<int64_t>& articles) override {
    // An empty list would give `in ()`, which is not valid SQL.
    if (articles.empty()) return 0;
    std::vector<rt::Value> p;
    const std::string where = doc_condition(p, doc);
    std::string in;
    // The key has taken ?p0 to ?p2, so articles 7 and 9 become "?p3, ?p4".
    for (int64_t a : articles) in += (in.empty() ? "" : ", ") + bind(p, rt::Value::numeric(a));
    auto r = trans::server_exec(
        link_, fmt::format("delete from `{}` where {} and `artnr` in ({})", lines_, where, in), p);
    if (!r) return r.error();
    return static_cast<int>(r->affected_rows);
  }

  rt::Status remove_header(const Link& doc) override {
    // The trigger of the last line's delete drops the header already; this removes one that
    // had no line to begin with.
    std::vector<rt::Value> p;
    const std::string where = doc_condition(p, doc);
    // q starts with the three values behind `where`, so their numbers stay valid and the inner
    // condition continues with ?p3 to ?p5. The "not exists" part keeps a header that still has
    // lines.
    std::vector<rt::Value> q = p;
    const std::string lines_where =
        fmt::format("l.`fetr` = {0} and l.`fldo` = {1} and l.`nrdo` = {2}",
                    bind(q, rt::Value::character(doc.ft)), bind(q, rt::Value::character(doc.fd)),
                    bind(q, rt::Value::numeric(doc.nd)));
    auto r = trans::server_exec(
        link_,
        fmt::format("delete from `fisdoc` where {} and not exists (select 1 from `{}` l where {})",
                    where, lines_, lines_where),
        q);
    if (!r) return r.error();
    return rt::Status::ok();
  }

 private:
  // Returns the placeholder for the value's index in p: the first is ?p0. The same p must
  // therefore go to server_exec() with the text.
  static std::string bind(std::vector<rt::Value>& p, rt::Value v) {
    p.push_back(std::move(v));
    return fmt::format("?p{}", p.size() - 1);
  }
  // The document key, exact on kind and form.
  static std::string doc_condition(std::vector<rt::Value>& p, const Link& doc) {
    // The three values are bound once and reused by position. The plain comparisons leave an index
    // usable; the binary ones then refuse keys that differ in letter case.
    const std::string ft = bind(p, rt::Value::character(doc.ft));
    const std::string fd = bind(p, rt::Value::character(doc.fd));
    const std::string nd = bind(p, rt::Value::numeric(doc.nd));
    return fmt::format(
        "(`fetr` = {0} and `fldo` = {1} and `nrdo` = {2} and binary `fetr` = binary {0} and "
        "binary `fldo` = binary {1})",
        ft, fd, nd);
  }
  // Typed for update_lines(), which returns it as it is; the functions returning a Status take its
  // error().
  static rt::Result<int> bad_name(std::string_view name) {
    return rt::Error(rt::err::kFunctionArgument, fmt::format("Camp necunoscut: {}", name));
  }

  // Column names are lowered because the records are searched by lower-case names such as "artnr".
  // A reply without a result set gives an empty list.
  rt::Result<std::vector<rt::NameValues>> select(const std::string& sql,
                                                 const std::vector<rt::Value>& p) {
    auto r = trans::server_exec(link_, sql, p);
    if (!r) return r.error();
    std::vector<rt::NameValues> out;
    if (r->result_sets.empty()) return out;
    const rt::odbc::ResultSet& rs = r->result_sets.front();
    for (const auto& row : rs.rows) {
      rt::NameValues rec;
      for (size_t i = 0; i < rs.columns.size() && i < row.size(); ++i)
        rec.emplace_back(rt::ascii_lower(rs.columns[i].name), row[i]);
      out.push_back(std::move(rec));
    }
    return out;
  }

  // Null fields are left out, so the column's default applies; a null stamp stays in, since
  // curdate() replaces its value. From no = 5, fetr = "X", datacreat = null and cant = 2 come the
  // columns `fetr`, `datacreat`, `cant` with ?p0, curdate(), ?p1.
  rt::Status insert(const std::string& table, const rt::NameValues& rec) {
    std::vector<rt::Value> p;
    std::string cols, marks;
    for (const auto& [name, v] : rec) {
      if (server_filled(name) || (v.is_null() && !stamp(name))) continue;
      if (!plain_name(name)) return bad_name(name).error();
      cols += (cols.empty() ? "`" : ", `") + name + "`";
      marks += (marks.empty() ? "" : ", ") + (stamp(name) ? std::string("curdate()") : bind(p, v));
    }
    auto r = trans::server_exec(
        link_, fmt::format("insert into `{}` ({}) values ({})", table, cols, marks), p);
    if (!r) return r.error();
    return rt::Status::ok();
  }

  trans::ServerLink& link_;
  std::string lines_;
};

}  // namespace

std::unique_ptr<ComparisonStore> server_comparison_store(trans::ServerLink& link,
                                                         std::string lines) {
  return std::make_unique<ServerStore>(link, std::move(lines));
}

}  // namespace flows::fccompar
