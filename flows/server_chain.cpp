/*
 * Reads and changes the links between document headers in `fisdoc`, one statement per call. The
 * link that link_of() finds for a document is what chain() takes to list the documents carrying
 * it, and set_link() writes that link. Each method collects its values in a Params of its own, and
 * the statement must go out with the lookup() of that same object. Nothing is kept between calls
 * except the connection, so each read asks the server again.
 */
#include "flows/server_chain.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/sql/connection/server_query.h"
#include "flows/bound_params.h"
#include "runtime/odbc/pass_through.h"

namespace flows {
namespace {

using Params = BoundParams;

// The condition "the document key equals doc", exact on kind and form.
std::string doc_condition(Params& p, const Link& doc) {
  const std::string ft = p.text(doc.ft), fd = p.text(doc.fd), nd = p.number(doc.nd);
  // The plain comparisons can use an index, which a comparison on `binary` column values cannot;
  // the binary ones then drop rows that differ only in case, so va/fa 21 does not match VA/FA 21.
  // The outer brackets let suppliers() join several conditions with "or".
  return fmt::format(
      "(`fetr` = {0} and `fldo` = {1} and `nrdo` = {2} and binary `fetr` = binary {0} and "
      "binary `fldo` = binary {1})",
      ft, fd, nd);
}

// Null counts as 0; a value that is neither an integer nor a numeric that fits int64 is an error
// naming the field.
rt::Result<int64_t> whole(const rt::Value& v, std::string_view what) {
  if (v.is_null()) return int64_t{0};
  if (v.type() == rt::Type::Integer) return static_cast<int64_t>(v.as_int());
  long long n = 0;
  if (v.type() == rt::Type::Numeric && v.number().try_int64(n)) return static_cast<int64_t>(n);
  return rt::Error(rt::err::kDataTypeMismatch, fmt::format("fisdoc: {} is not a number", what));
}

}  // namespace

// An empty optional means that no header has this key. A header that is there but not linked still
// gives a Link, with a null `nd` read as 0.
rt::Result<std::optional<Link>> ServerChain::link_of(const Link& doc) {
  Params p;
  const std::string sql =
      "select `ft`, `fd`, `nd` from `fisdoc` where " + doc_condition(p, doc) + " limit 1";
  auto rows = sql::server_query(connection_, sql, p.lookup());
  if (!rows) return rows.error();
  if (rows->rows.empty()) return std::optional<Link>();
  const auto& r = rows->rows.front();
  if (r.size() < 3) return rt::Error(rt::err::kFieldNotFound, "fisdoc: no link fields");
  auto nd = whole(r[2], "nd");
  if (!nd) return nd.error();
  return std::optional<Link>(Link{sql::cell_text(r[0]), sql::cell_text(r[1]), *nd});
}

rt::Result<std::vector<ChainDoc>> ServerChain::chain(const Link& link) {
  Params p;
  const std::string ft = p.text(link.ft), fd = p.text(link.fd), nd = p.number(link.nd);
  // The trim condition keeps unlinked headers out, so a blank link gives no rows instead of every
  // unlinked document.
  const std::string sql = fmt::format(
      "select `fetr`, `fldo`, `nrdo`, `data` from `fisdoc` where trim(`ft`) <> '' and "
      "`ft` = {0} and `fd` = {1} and `nd` = {2} and binary `ft` = binary {0} and "
      "binary `fd` = binary {1}",
      ft, fd, nd);
  auto rows = sql::server_query(connection_, sql, p.lookup());
  if (!rows) return rows.error();
  std::vector<ChainDoc> out;
  for (const auto& r : rows->rows) {
    if (r.size() < 4) return rt::Error(rt::err::kFieldNotFound, "fisdoc: no chain fields");
    auto n = whole(r[2], "nrdo");
    if (!n) return n.error();
    // A missing date does not fail the read: the document stays in the chain with an empty date.
    const rt::Date d = !r[3].is_null() && r[3].type() == rt::Type::Date ? r[3].date() : rt::Date();
    out.push_back({sql::cell_text(r[0]), sql::cell_text(r[1]), *n, d});
  }
  return out;
}

rt::Result<std::vector<rt::Decimal>> ServerChain::discounts(const Link& doc) {
  Params p;
  const std::string sql = "select `disc` from `fisdoc` where " + doc_condition(p, doc);
  auto rows = sql::server_query(connection_, sql, p.lookup());
  if (!rows) return rows.error();
  std::vector<rt::Decimal> out;
  for (const auto& r : rows->rows) {
    // Null adds a 0 instead of being skipped, so the result has one entry per header and its size
    // tells how many headers share the key.
    if (r.empty() || r[0].is_null()) {
      out.push_back(rt::Decimal(0));
    } else if (r[0].type() == rt::Type::Numeric) {
      out.push_back(r[0].number());
    } else if (r[0].type() == rt::Type::Integer) {
      out.push_back(rt::Decimal(r[0].as_int()));
    } else {
      return rt::Error(rt::err::kDataTypeMismatch, "fisdoc: disc is not a number");
    }
  }
  return out;
}

rt::Result<std::vector<int64_t>> ServerChain::suppliers(const std::vector<Link>& docs) {
  std::vector<int64_t> out;
  // Without documents the statement would end in a bare "where", which is not valid SQL.
  if (docs.empty()) return out;
  Params p;
  std::string where;
  for (const Link& d : docs) {
    if (!where.empty()) where += " or ";
    where += doc_condition(p, d);
  }
  auto rows = sql::server_query(connection_, "select distinct `surs` from `fisdoc` where " + where,
                                p.lookup());
  if (!rows) return rows.error();
  for (const auto& r : rows->rows) {
    if (r.empty()) continue;
    auto n = whole(r[0], "surs");
    if (!n) return n.error();
    // `distinct` works on the stored values, before whole() turns null into 0: null, 0 and 7 come
    // back as three rows but give only 0 and 7.
    if (std::find(out.begin(), out.end(), *n) == out.end()) out.push_back(*n);
  }
  return out;
}

rt::Status ServerChain::set_link(const Link& doc, const Link& link) {
  Params p;
  // A blank link is stored as '', '' and 0 in all three fields, so no part of an old link remains
  // and chain() passes the header over.
  const std::string ft = p.text(link.blank() ? "" : link.ft);
  const std::string fd = p.text(link.blank() ? "" : link.fd);
  const std::string nd = p.number(link.blank() ? 0 : link.nd);
  const std::string sql =
      fmt::format("update `fisdoc` set `ft` = {}, `fd` = {}, `nd` = {} where ", ft, fd, nd) +
      doc_condition(p, doc);
  auto r = rt::odbc::sqlexec(connection_, sql, p.lookup());
  if (!r) return r.error();
  return rt::Status::ok();
}

rt::Status ServerChain::set_note(const Link& doc, const std::string& note) {
  Params p;
  const std::string sql =
      "update `fisdoc` set `nota` = " + p.text(note) + " where " + doc_condition(p, doc);
  auto r = rt::odbc::sqlexec(connection_, sql, p.lookup());
  if (!r) return r.error();
  return rt::Status::ok();
}

}  // namespace flows
