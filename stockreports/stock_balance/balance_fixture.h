// For the tests of the stock balance and the management report: one small firm written as
// local tables or on the test server, read through the same BalanceSource.
//
// Two own places (1 DEPOZIT, 2 MAGAZIN); articles 100 and 103 share name and catalogue code
// (SURUB M8), 102 never moves, 104 has two stock rows whose present stock sums to 0. The
// documents of January 2026: a receipt (05), a sale at 19 % (10), a transfer 1 -> 2 (12), a
// receipt of returnable articles rer (15), a customer return vr (16), a tp (18) and a
// removed sale line VA (20). Locally the transfer is the lines tso and tsi of tran; on the
// server it is the line ts of tran and its receiving half in tran_tsi, and rer is re.
// Every stock row holds the initial stock plus the lines counted by rudoc.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/test_server_firm.h"
#include "runtime/session/session.h"

namespace stock::test {

struct FxHeader {
  std::string fetr, fldo;
  int nrdo;
  std::string data;  // yyyy-mm-dd
  int surs, dest;
  std::string td, tipd;
};
struct FxLine {
  std::string fetr, fldo;
  int nrdo, no, artnr, lp;
  std::string cant, prun, prva;
};
struct FxStock {
  int artnr, lp;
  std::string prun, kstoc, stoc;
};
struct FxArticle {
  int artnr;
  std::string dema, cath, unma;
  int grup;
};

struct BalanceFirm {
  // Program variant "ia": the sale price prvp, twice the management price, is part of the
  // stock key and of every line (local tables only).
  bool ia = false;
  std::vector<FxHeader> headers = {
      {"re", "NR", 1, "2026-01-05", 1, 1, "", ""}, {"va", "FA", 1, "2026-01-10", 1, 1, "", ""},
      {"ts", "TR", 1, "2026-01-12", 1, 2, "", ""}, {"re", "NR", 2, "2026-01-15", 1, 1, "", ""},
      {"vr", "BC", 1, "2026-01-16", 1, 1, "", ""}, {"tp", "TP", 1, "2026-01-18", 1, 1, "", ""},
      {"va", "FA", 2, "2026-01-20", 1, 1, "", ""}};
  // Local kinds; the server writes the transfer and rer as described above.
  std::vector<FxLine> lines = {
      {"re", "NR", 1, 1, 100, 1, "4", "2.5", "0"},  {"re", "NR", 1, 2, 104, 1, "1", "2", "0"},
      {"va", "FA", 1, 3, 100, 1, "3", "2.5", "10"}, {"va", "FA", 1, 4, 104, 1, "1", "4", "5"},
      {"tso", "TR", 1, 5, 100, 1, "2", "2.5", "0"}, {"tsi", "TR", 1, 5, 100, 2, "2", "2.5", "0"},
      {"rer", "NR", 2, 6, 101, 1, "10", "3", "0"},  {"vr", "BC", 1, 7, 101, 1, "2", "3", "4"},
      {"tp", "TP", 1, 8, 103, 1, "1", "3.5", "0"},  {"VA", "FA", 2, 9, 100, 1, "1", "2.5", "10"}};
  std::vector<FxStock> stock = {{100, 1, "2.5", "10", "9"}, {100, 2, "2.5", "0", "2"},
                                {101, 1, "3", "5", "15"},   {102, 1, "1", "7", "7"},
                                {103, 1, "3.5", "4", "4"},  {104, 1, "2", "0", "1"},
                                {104, 1, "4", "0", "-1"}};
  std::vector<FxArticle> articles = {{100, "SURUB", "M8", "BUC", 1},
                                     {101, "CUI", "50", "KG", 1},
                                     {102, "SCANDURA", "BRAD", "MC", 2},
                                     {103, "SURUB", "M8", "BUC", 1},
                                     {104, "DIBLU", "", "BUC", 1}};
};

inline const char* const kTables[] = {"tran",  "fisdoc", "stoc", "kstoc", "fismat", "lopa",
                                      "lopae", "grdic",  "cli",  "fur",   "scoco"};

inline rt::Value n(const std::string& text) {
  return rt::Value::numeric(rt::Decimal::parse(text).value());
}
inline rt::Value c(const std::string& text) { return rt::Value::character(text); }
inline rt::Value d(const std::string& ymd) {
  return rt::Value::date(*rt::Date::from_ymd(
      std::stoi(ymd.substr(0, 4)), std::stoi(ymd.substr(5, 2)), std::stoi(ymd.substr(8, 2))));
}

inline sql::Profile local_profile(bool ia = false) {
  sql::Profile p;
  p.lotwi = 8;
  if (ia) p.variant = "ia";
  return p;
}

inline rt::Value twice(const std::string& prun) {
  return rt::Value::numeric(rt::Decimal::parse(prun).value() * rt::Decimal(2));
}

// The firm's tables in `folder`, opened in `s` under their own names.
inline void write_local(const BalanceFirm& f, const std::string& folder, rt::Session& s) {
  const sql::Profile p = local_profile(f.ia);
  for (const char* t : kTables) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
  s.close_all();
  for (const char* t : kTables) {
    rt::UseOptions o;
    o.alias = t;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(folder + "/" + sql::local_file_name(sql::test::table(t)), o);
    ASSERT_TRUE(w) << t << ": " << w.error().message;
  }
  for (const FxHeader& h : f.headers)
    ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", c(h.fetr)},
                                         {"fldo", c(h.fldo)},
                                         {"nrdo", n(std::to_string(h.nrdo))},
                                         {"data", d(h.data)},
                                         {"surs", n(std::to_string(h.surs))},
                                         {"dest", n(std::to_string(h.dest))},
                                         {"td", c(h.td)},
                                         {"tipd", c(h.tipd)}}));
  for (const FxLine& l : f.lines) {
    rt::NameValues line = {{"fetr", c(l.fetr)},
                           {"fldo", c(l.fldo)},
                           {"nrdo", n(std::to_string(l.nrdo))},
                           {"no", n(std::to_string(l.no))},
                           {"artnr", n(std::to_string(l.artnr))},
                           {"lp", n(std::to_string(l.lp))},
                           {"cant", n(l.cant)},
                           {"prun", n(l.prun)},
                           {"prva", n(l.prva)},
                           {"tva", n("19")}};
    if (f.ia) line.push_back({"prvp", twice(l.prun)});
    ASSERT_TRUE(s.insert_into("tran", line));
  }
  for (const FxStock& k : f.stock) {
    rt::NameValues key = {{"artnr", n(std::to_string(k.artnr))},
                          {"lp", n(std::to_string(k.lp))},
                          {"prun", n(k.prun)}};
    if (f.ia) key.push_back({"prvp", twice(k.prun)});
    rt::NameValues initial = key, now = key;
    initial.push_back({"stoc", n(k.kstoc)});
    now.push_back({"stoc", n(k.stoc)});
    ASSERT_TRUE(s.insert_into("kstoc", initial));
    ASSERT_TRUE(s.insert_into("stoc", now));
  }
  for (const FxArticle& a : f.articles)
    ASSERT_TRUE(s.insert_into("fismat", {{"artnr", n(std::to_string(a.artnr))},
                                         {"dema", c(a.dema)},
                                         {"cath", c(a.cath)},
                                         {"unma", c(a.unma)},
                                         {"grup", n(std::to_string(a.grup))}}));
  ASSERT_TRUE(s.insert_into("lopa", {{"lp", n("1")}, {"lopa", c("DEPOZIT")}}));
  ASSERT_TRUE(s.insert_into("lopa", {{"lp", n("2")}, {"lopa", c("MAGAZIN")}}));
  ASSERT_TRUE(s.insert_into("grdic", {{"cod", n("1")}, {"den", c("FIER")}}));
  ASSERT_TRUE(s.insert_into("grdic", {{"cod", n("2")}, {"den", c("LEMN")}}));
  ASSERT_TRUE(s.insert_into("cli", {{"codi", n("1")}, {"denu", c("CLIENT UNU SRL")}}));
  ASSERT_TRUE(s.insert_into("fur", {{"codi", n("1")}, {"denu", c("FURNIZOR UNU SRL")}}));
}

inline std::string server_kind(const std::string& fetr) {
  if (fetr == "tso") return "ts";
  if (fetr == "rer") return "re";
  return fetr;
}

// The same firm on the test server (tables without the firm's triggers: the rows are written
// as they stand); with `ia` the server firm must have the variant's columns.
inline void write_server(const BalanceFirm& f, sql::test::ServerFirm& db) {
  auto q = [](const std::string& t) { return "'" + t + "'"; };
  db.exec("SET SESSION sql_mode = ''");
  for (const FxHeader& h : f.headers)
    db.exec("insert into fisdoc (fetr, fldo, nrdo, data, surs, dest, td, tipd) values (" +
            q(h.fetr) + ", " + q(h.fldo) + ", " + std::to_string(h.nrdo) + ", " + q(h.data) + ", " +
            std::to_string(h.surs) + ", " + std::to_string(h.dest) + ", " + q(h.td) + ", " +
            q(h.tipd) + ")");
  for (const FxLine& l : f.lines) {
    const std::string table = l.fetr == "tsi" ? "tran_tsi" : "tran";
    const std::string kind = l.fetr == "tsi" ? "ts" : server_kind(l.fetr);
    const std::string prvp = f.ia ? ", " + twice(l.prun).number().to_string(4) : "";
    db.exec("insert into " + table +
            " (fetr, fldo, nrdo, no, artnr, tl, lp, cant, prun, prva, tva" +
            (f.ia ? ", prvp" : "") + ") values (" + q(kind) + ", " + q(l.fldo) + ", " +
            std::to_string(l.nrdo) + ", " + std::to_string(l.no) + ", " + std::to_string(l.artnr) +
            ", '', " + std::to_string(l.lp) + ", " + l.cant + ", " + l.prun + ", " + l.prva +
            ", 19" + prvp + ")");
  }
  for (const FxStock& k : f.stock) {
    const std::string cols =
        f.ia ? "(artnr, tl, lp, prun, prvp, stoc)" : "(artnr, tl, lp, prun, stoc)";
    const std::string key = std::to_string(k.artnr) + ", '', " + std::to_string(k.lp) + ", " +
                            k.prun + ", " +
                            (f.ia ? twice(k.prun).number().to_string(4) + ", " : std::string());
    db.exec("insert into kstoc " + cols + " values (" + key + k.kstoc + ")");
    db.exec("insert into stoc " + cols + " values (" + key + k.stoc + ")");
  }
  for (const FxArticle& a : f.articles)
    db.exec("insert into fismat (artnr, dema, cath, unma, grup) values (" +
            std::to_string(a.artnr) + ", " + q(a.dema) + ", " + q(a.cath) + ", " + q(a.unma) +
            ", " + std::to_string(a.grup) + ")");
  db.exec("insert into lopa (lp, lopa) values (1, 'DEPOZIT'), (2, 'MAGAZIN')");
  db.exec("insert into grdic (cod, den) values (1, 'FIER'), (2, 'LEMN')");
  db.exec("insert into cli (codi, denu) values (1, 'CLIENT UNU SRL')");
  db.exec("insert into fur (codi, denu) values (1, 'FURNIZOR UNU SRL')");
}

}  // namespace stock::test
