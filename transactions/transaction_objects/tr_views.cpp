/*
 * Builds the server views of a transaction object and stores the missing ones in a database
 * container. trchkdbc drives it: tr_server_query turns the object's rows into a server field list
 * and joins, tr_view_sql makes the statements from them, the server describes the columns, and the
 * entries are written. Objects on local tables are left alone.
 */
#include "transactions/transaction_objects/tr_views.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "data/sql/catalogue/a2sqls.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "data/sql/statement_text/names.h"
#include "data/sql/views/creaview.h"
#include "lib/messages/messages.h"
#include "runtime/dbc/container.h"
#include "runtime/value/ascii.h"

namespace trans {

namespace {

// Tests the prefix, so "tso" counts as a transfer as well as "ts".
bool is_transfer(const tr& o) { return o.fetr().rfind("ts", 0) == 0; }
bool is_internal_receipt(const tr& o) { return setfex(o.fetr()).feti; }

// The server alias a table stands under in the object's joins; empty when it is not joined.
std::string joined_alias(const tr& o, std::string_view table) {
  for (const auto& [name, join] : o.cjoin().items()) {
    // Entries without a join are passed over, and the table's own name serves when no separate
    // server alias is set.
    if (join && rt::ascii_iequal(name, table)) return join->sdb.empty() ? join->db : join->sdb;
  }
  return {};
}

// The items of a field list, split at the commas outside parentheses and quotes.
std::vector<std::string> split_items(std::string_view list) {
  std::vector<std::string> items;
  std::string cur;
  // "a.x,iif(b,c,d) as y" gives two items, since the inner commas sit at depth 1. Inside quotes
  // neither commas nor parentheses count.
  int depth = 0;
  char quote = 0;
  for (char c : list) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      items.push_back(std::move(cur));
      // A moved-from string has no specified content, so it is cleared before reuse.
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.empty()) items.push_back(std::move(cur));
  return items;
}

// The name a field-list item gives its column: the name after " as ", else the field after
// the last point.
std::string output_name(std::string_view item) {
  const std::string low = rt::ascii_lower(item);
  // The last " as " counts: "cast(a.x as int) as n" gives "n". Lowering ASCII letters keeps the
  // length, so the position also fits the original item, whose case is kept.
  const size_t as = low.rfind(" as ");
  if (as != std::string::npos) return std::string(sql::trimmed(item.substr(as + 4)));
  const size_t dot = item.rfind('.');
  return std::string(sql::trimmed(dot == std::string_view::npos ? item : item.substr(dot + 1)));
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (rt::ascii_iequal(n, name)) return true;
  }
  return false;
}

// A view entry over the server's description of its query's columns.
rt::dbc::ViewEntry view_entry(const std::string& name, const std::string& sql,
                              const std::vector<rt::odbc::Column>& columns,
                              const std::vector<std::string>& logicals,
                              const std::vector<std::string>& keys) {
  rt::dbc::ViewEntry e;
  e.name = name;
  e.sql = sql;
  e.remote = true;
  e.connection = "cn1";
  e.share_connection = true;
  for (const rt::odbc::Column& c : columns) {
    rt::dbc::ViewField f;
    f.name = rt::ascii_lower(c.name);
    f.key = listed(keys, c.name);
    // A column named among the logicals is declared "L", whatever type the server reports for it.
    f.data_type = listed(logicals, c.name) ? std::string("L") : sql::view_type_text(c);
    e.fields.push_back(std::move(f));
  }
  return e;
}

}  // namespace

rt::Status tr_server_query(tr& o, const sql::Vztru& catalogue) {
  sql::GridQuery q{
      .cjoin = o.cjoin(), .ectran = o.ectran(), .eftran = o.eftran(), .etranrx = o.etranrx()};
  for (const grid::ColumnRow& r : o.a().rows()) q.a.push_back({r.alias, r.source});
  std::vector<std::string> logicals;
  auto warning = sql::a2sqls(catalogue, q, logicals);
  if (!warning) return warning.error();
  // A warning counts as a failure too. Either way the object keeps its former query, because
  // set_server_query comes last.
  if (!warning->empty()) return rt::Error(rt::err::kSyntax, *warning);
  o.set_server_query(q.cflds, q.cjoin, std::move(logicals));
  return {};
}

std::string tr_view_from(const tr& o) {
  const sql::CJoin& j = o.cjoin();
  std::string out = j.al() + " " + j.sal() + " ";
  // Tables already in the text, with their aliases; a join may refer only to these.
  std::vector<std::pair<std::string, std::string>> written{{j.al(), j.sal()}};
  auto alias_of = [&](std::string_view name) -> const std::string* {
    for (const auto& [table, alias] : written) {
      if (rt::ascii_iequal(table, name)) return &alias;
    }
    return nullptr;
  };
  const auto& items = j.items();
  std::vector<bool> done(items.size(), false);
  // Each pass writes the first waiting join whose target table is already written, then starts
  // over. A join listed before its target is thus written after it, and one whose target never
  // appears is left out.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < items.size(); ++i) {
      if (done[i] || !items[i].second) continue;
      // A copy, since the changes below must not reach the object's own joins.
      sql::Join join = *items[i].second;
      const std::string* other = alias_of(join.to);
      if (other == nullptr) continue;
      const std::string& table = items[i].first;
      std::string extra;
      // An inner join drops lines that have no document header.
      if (rt::ascii_iequal(table, "fisdoc")) join.type = "inner";
      // For an internal receipt this location is matched with the source of the document instead
      // of its destination.
      if (is_internal_receipt(o) && rt::ascii_iequal(table, "lopae")) {
        for (auto& pair : join.pairs) {
          if (rt::ascii_iequal(pair.second, "dest")) pair.second = "surs";
        }
      }
      const std::string own = join.sdb.empty() ? join.db : join.sdb;
      if (is_transfer(o) && rt::ascii_iequal(table, "cli")) {
        // The destination of a transfer to a client is the dealer's location code.
        join.pairs = {{"dcod", "dest"}};
        extra = " and " + own + ".deal=1";
      }
      // A left join of cli under alias c2 on one pair, cod to cod, with the target tr, gives "LEFT
      // JOIN cli c2 ON c2.cod=tr.cod ".
      out += rt::ascii_upper(join.type) + " JOIN " + join.db + " " + own + " ON ";
      for (size_t p = 0; p < join.pairs.size(); ++p) {
        if (p > 0) out += " and ";
        out += own + "." + join.pairs[p].first + "=" + *other + "." + join.pairs[p].second;
      }
      out += extra + " ";
      // `other` points into `written`, and growing the vector may move its elements, so `other`
      // must not be read after this.
      written.emplace_back(table, own);
      done[i] = grew = true;
      break;
    }
  }
  return out;
}

// Keeps the first item for each output name, so the view's column names stay unique; "tr.no"
// followed by "fisdoc.no" leaves only "tr.no".
std::string tr_view_fields(const tr& o) {
  std::vector<std::string> names;
  std::string out;
  for (const std::string& item : split_items(o.cflds())) {
    const std::string name = output_name(item);
    if (listed(names, name)) continue;
    names.push_back(name);
    if (!out.empty()) out += ',';
    out += item;
  }
  return out;
}

rt::Result<TrViewSql> tr_view_sql(const tr& o) {
  // Lines are selected by the first two characters while the views are named by the full kind:
  // "tso" gives the views "tso" and "tso_" over lines with fetr 'ts'.
  const std::string kind = o.fetr().substr(0, 2);
  if (!sql::is_plain_name(kind) || !sql::is_plain_name(o.fetr())) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("trchkdbc: the kind \"{}\" is not a name", o.fetr()));
  }
  const std::string& lines = o.cjoin().sal();
  std::string header = joined_alias(o, "fisdoc");
  if (header.empty()) header = "fisdoc";
  // No blank is needed before "where", because tr_view_from ends its text with one.
  const std::string select = "select " + tr_view_fields(o) + " from " + tr_view_from(o) + "where " +
                             lines + ".fetr='" + kind + "'";
  TrViewSql v;
  v.kind_view = tr_view_name(o.fetr());
  v.doc_view = v.kind_view + "_";
  v.kind_sql = select + " and " + header + ".data>=?frmgt_dat1 order by " + lines + ".fldo," +
               lines + ".nrdo";
  std::string order = lines + ".no";
  const std::string picking_lines = joined_alias(o, "mg1tr");
  // A sale joined to the picking lines is ordered by their pnr first, then by line number.
  if (setfex(o.fetr()).feva && !picking_lines.empty()) {
    order = picking_lines + ".pnr," + order;
  }
  v.doc_sql =
      select + " and " + lines + ".fldo=?m.fldo and " + lines + ".nrdo=?m.nrdo order by " + order;
  return v;
}

std::string fisdoc2_sql() {
  return "select * from fisdoc where ft<>'' and ft=?m.ft and fd=?m.fd and nd=?m.nd";
}

TrViews::TrViews(const sql::Vztru& catalogue, rt::odbc::Connection& connection,
                 std::string dbc_path, lib::Messages* messages)
    : catalogue_(catalogue),
      connection_(connection),
      dbc_path_(std::move(dbc_path)),
      messages_(messages) {}

// Shows the error if there is a message interface and hands it back, so a caller can show and
// return in one step.
rt::Status TrViews::refuse(const std::string& what, const rt::Error& e) {
  if (messages_ != nullptr) messages_->msgbox(what, {e.message});
  return e;
}

rt::Status TrViews::trchkdbc(tr& o) {
  // Cleared before anything can return, so the list never holds names from an earlier call.
  written_.clear();
  if (!o.issqs()) return {};

  // Must come before tr_view_sql, which reads the field list and joins this step stores in the
  // object.
  if (rt::Status s = tr_server_query(o, catalogue_); !s) {
    return refuse(tr_view_name(o.fetr()), s.error());
  }

  auto statements = tr_view_sql(o);
  if (!statements) return refuse(tr_view_name(o.fetr()), statements.error());

  std::optional<rt::dbc::Catalogue> container;
  std::error_code ec;
  if (std::filesystem::exists(dbc_path_, ec)) {
    auto read = rt::dbc::read(dbc_path_);
    if (!read) return refuse(dbc_path_, read.error());
    container = std::move(*read);
  }
  // Only the name is looked up: a view already in the container is neither compared nor rewritten.
  // Without a container every view is missing.
  auto missing = [&](const std::string& name) {
    return !container || container->view(name) == nullptr;
  };

  std::vector<std::string> header_logicals;
  // Without a catalogue entry for fisdoc the list stays empty, and the header fields all take
  // their types from the server.
  if (const sql::VZ_ACTSTRU* fisdoc = catalogue_.get("fisdoc")) {
    header_logicals = sql::clogicals(*fisdoc);
  }
  const struct {
    std::string name;
    std::string sql;
    const std::vector<std::string>* logicals;
    std::vector<std::string> keys;
  } views[] = {
      {statements->kind_view, statements->kind_sql, &o.logicals(), {"fetr", "fldo", "nrdo", "no"}},
      {statements->doc_view, statements->doc_sql, &o.logicals(), {"fetr", "fldo", "nrdo", "no"}},
      {"FISDOC2", fisdoc2_sql(), &header_logicals, {"fetr", "fldo", "nrdo"}},
  };
  // Every missing view is described by the server before any is written.
  std::vector<rt::dbc::ViewEntry> entries;
  for (const auto& v : views) {
    if (!missing(v.name)) continue;
    auto columns = sql::query_columns(connection_, v.sql);
    if (!columns) return refuse(v.name, columns.error());
    entries.push_back(view_entry(v.name, v.sql, *columns, *v.logicals, v.keys));
  }
  if (entries.empty()) return {};
  // A new container is created with all its views at once; an existing one receives them one by
  // one.
  if (!container) {
    rt::dbc::Catalogue fresh;
    fresh.views = entries;
    if (rt::Status s = rt::dbc::create(dbc_path_, fresh); !s) return refuse(dbc_path_, s.error());
  } else {
    for (const rt::dbc::ViewEntry& e : entries) {
      if (rt::Status s = rt::dbc::put_view(dbc_path_, e); !s) return refuse(e.name, s.error());
    }
  }
  // Reached only when every write succeeded.
  for (const rt::dbc::ViewEntry& e : entries) written_.push_back(e.name);
  return {};
}

}  // namespace trans
