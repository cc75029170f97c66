/*
 * Keeps the SQL of a fixed list of queries and writes each into a container file as a remote view.
 * chkdbc2 walks the list in order and hands each entry to store, which has the server describe the
 * query before it touches the file. A query the server refuses therefore leaves the container as
 * it was. Such a failure is logged and the loop goes on with the next view.
 */
#include "data/sql/views/order_views.h"

#include <fmt/format.h>

#include <filesystem>

#include "data/sql/views/creaview.h"
#include "runtime/dbc/container.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

// The order's articles with their first line number in `lines`.
std::string order_articles(std::string_view lines) {
  return fmt::format(
      "(select fetr, fldo, nrdo, artnr, min(no) as no from {} where fetr = ?ft01 and fldo = "
      "?fd01 and nrdo = ?nd01 group by fetr, fldo, nrdo, artnr) o",
      lines);
}

rt::Status store(rt::odbc::Connection& connection, const std::string& dbc_path,
                 const OrderView& v) {
  auto columns = query_columns(connection, v.sql);
  if (!columns) return columns.error();
  rt::dbc::ViewEntry entry;
  entry.name = std::string(v.name);
  entry.sql = v.sql;
  entry.remote = true;
  entry.connection = "cn1";
  entry.share_connection = true;
  for (const rt::odbc::Column& c : *columns) {
    rt::dbc::ViewField f;
    f.name = rt::ascii_lower(c.name);
    f.data_type = view_type_text(c);
    entry.fields.push_back(std::move(f));
  }
  // With `ec` the check returns false on an error instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(dbc_path, ec)) {
    rt::dbc::Catalogue cat;
    cat.views.push_back(std::move(entry));
    return rt::dbc::create(dbc_path, cat);
  }
  // The entry is moved from only in the branch above, which returns, so it is still whole here.
  return rt::dbc::put_view(dbc_path, entry);
}

}  // namespace

const std::vector<OrderView>& order_views() {
  // Built at the first call and shared afterwards, so the returned reference stays valid.
  static const std::vector<OrderView> views = {
      {"FMA", "select f.*, o.fetr, o.fldo, o.nrdo, o.no from fismat f join " +
                  order_articles("ctran") + " on o.artnr = f.artnr order by o.no"},
      {"FMA01", "select f.*, o.fetr, o.fldo, o.nrdo, o.no from fismat f join " +
                    order_articles("tran") + " on o.artnr = f.artnr order by o.no"},
      {"STOC01", "select s.*, o.fetr, o.fldo, o.nrdo, o.no from stoc s join " +
                     order_articles("ctran") +
                     " on o.artnr = s.artnr join lpk l on l.tl = s.tl and l.lp = s.lp where "
                     "lpvalid(l.lopa) order by o.no"},
      {"LOPA01",
       "select distinct p.* from lopa p join stoc s on s.lp = p.lp and trim(s.tl) = '' "
       "join " +
           order_articles("ctran") + " on o.artnr = s.artnr"},
      {"LPK01", "select distinct l.* from lpk l join stoc s on s.tl = l.tl and s.lp = l.lp join " +
                    order_articles("ctran") + " on o.artnr = s.artnr"},
  };
  return views;
}

bool chkdbc2(rt::odbc::Connection& connection, const std::string& dbc_path, std::string& log) {
  log += "  CHKDBC2: ->\r\n   ";
  bool all = true;
  const auto& views = order_views();
  for (size_t i = 0; i < views.size(); ++i) {
    if (i) log += ", ";
    if (rt::Status s = store(connection, dbc_path, views[i]); !s) {
      all = false;
      log += fmt::format("{} -> {} -<", views[i].name, s.error().message);
    } else {
      log += views[i].name;
    }
  }
  log += "\r\n  CHKDBC2: -<\r\n";
  return all;
}

}  // namespace sql
