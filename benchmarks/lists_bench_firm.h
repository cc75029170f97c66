// The firm of the lists' benchmark: sales of ten lines each over 2024, written as the firm's
// local tables (fisdoc, tran, fismat, lpk, grdic, cli, doc), as SQLite tables holding the same
// values with the indexes of the local tags, and on the test server.
//
// Document d: number d + 1, form FA (even d) or BF (prices with VAT), a day of 2024
// (d % 366), client d % 5000 + 1. Line i of document i / 10: article i % 2000 + 1; every
// sixth line at the client's place c 41, the others at own place i % 5 + 1; management price
// 1 + (i % 997) / 100, sale price 1.3 times that, quantity 1 + i % 7, VAT 9 on every third
// line, else 19. Article a is in group a % 20 + 1, named "GRUPA nn".
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/test_server_firm.h"
#include "runtime/value/ascii.h"

namespace bench::lists_firm {

constexpr int kLinesPerDocument = 10;
constexpr int kClients = 5'000;
constexpr int kArticles = 2'000;
constexpr int kGroups = 20;

inline rt::Date first_day() { return *rt::Date::from_ymd(2024, 1, 1); }

struct Line {
  int doc, artnr, lp, cant, tva;
  const char* tl;
  rt::Decimal prun, prva;
};
inline Line line(int i) {
  Line l;
  l.doc = i / kLinesPerDocument;
  l.artnr = i % kArticles + 1;
  const bool client = i % 6 == 5;
  l.tl = client ? "c" : " ";
  l.lp = client ? 41 : i % 5 + 1;
  l.prun = rt::Decimal::from_units(100 + i % 997, 2);
  l.prva = rt::Decimal::from_units((100 + i % 997) * 13, 3);
  l.cant = 1 + i % 7;
  l.tva = i % 3 == 0 ? 9 : 19;
  return l;
}
inline int group_of(int artnr) { return artnr % kGroups + 1; }
inline std::string group_name(int g) { return fmt::format("GRUPA {:02d}", g); }
inline std::string form_of(int d) { return d % 2 == 0 ? "FA" : "BF"; }

// The native statement in SQLite's words: concatenation (a + beside a quoted text; the
// other + add numbers), named parameters.
inline std::string for_sqlite(std::string text) {
  for (size_t p = 0; (p = text.find(" + ", p)) != std::string::npos; p += 3) {
    if ((p > 0 && text[p - 1] == '\'') || (p + 3 < text.size() && text[p + 3] == '\''))
      text.replace(p, 3, " || ");
  }
  for (size_t p = 0; (p = text.find('?', p)) != std::string::npos;) text[p] = ':';
  return text;
}

struct Firm {
  int lines;
  std::string folder;

  explicit Firm(int n) : lines(n) {
    folder = bench::folder("lists_bench").string() + "/";
    sql::Profile p;
    rt::Session s;
    for (const char* t : {"tran", "fisdoc", "fismat", "LPK", "grdic", "cli", "doc"})
      sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder).check();
    s.close_all();
    const int docs = lines / kLinesPerDocument;
    bench::fill_without_tags(s, folder + "fisdoc.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), data = *t.field_index("data"),
                   dest = *t.field_index("dest"), tipd = *t.field_index("tipd");
      for (int d = 0; d < docs; ++d) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character("va")).check();
        t.set(r, fldo, rt::Value::character(form_of(d))).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        t.set(r, data, rt::Value::date(first_day().plus_days(d % 366))).check();
        t.set(r, dest, rt::Value::numeric(d % kClients + 1)).check();
        t.set(r, tipd, rt::Value::character("F")).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), no = *t.field_index("no"),
                   artnr = *t.field_index("artnr"), tl = *t.field_index("tl"),
                   lp = *t.field_index("lp"), prun = *t.field_index("prun"),
                   prva = *t.field_index("prva"), cant = *t.field_index("cant"),
                   tva = *t.field_index("tva");
      for (int i = 0; i < lines; ++i) {
        const Line l = line(i);
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character("va")).check();
        t.set(r, fldo, rt::Value::character(form_of(l.doc))).check();
        t.set(r, nrdo, rt::Value::numeric(l.doc + 1)).check();
        t.set(r, no, rt::Value::numeric(i + 1)).check();
        t.set(r, artnr, rt::Value::numeric(l.artnr)).check();
        t.set(r, tl, rt::Value::character(l.tl)).check();
        t.set(r, lp, rt::Value::numeric(l.lp)).check();
        t.set(r, prun, rt::Value::numeric(l.prun)).check();
        t.set(r, prva, rt::Value::numeric(l.prva)).check();
        t.set(r, cant, rt::Value::numeric(l.cant)).check();
        t.set(r, tva, rt::Value::numeric(l.tva)).check();
        t.append(r).check();
      }
    });
    open_local(s);
    auto C = [](const std::string& v) { return rt::Value::character(v); };
    auto N = [](int v) { return rt::Value::numeric(v); };
    for (int a = 1; a <= kArticles; ++a)
      s.insert_into("fismat", {{"artnr", N(a)},
                               {"dema", C(fmt::format("ARTICOL {}", a))},
                               {"grup", N(group_of(a))},
                               {"unma", C("buc")}})
          .check();
    for (int g = 1; g <= kGroups; ++g)
      s.insert_into("grdic", {{"cod", N(g)}, {"den", C(group_name(g))}}).check();
    for (int lp = 1; lp <= 5; ++lp)
      s.insert_into("lpk",
                    {{"tl", C(" ")}, {"lp", N(lp)}, {"lopa", C(fmt::format("GESTIUNE {}", lp))}})
          .check();
    s.insert_into("lpk", {{"tl", C("c")}, {"lp", N(41)}, {"lopa", C("LA CLIENT")}}).check();
    for (int c = 1; c <= kClients; ++c)
      s.insert_into("cli", {{"codi", N(c)}, {"denu", C(fmt::format("CLIENT {}", c))}}).check();
    s.insert_into("doc", {{"cod", C("FA")}, {"tipd", C("F")}, {"tvam", rt::Value::logical(false)}})
        .check();
    s.insert_into("doc", {{"cod", C("BF")}, {"tipd", C("F")}, {"tvam", rt::Value::logical(true)}})
        .check();
    s.close_all();
  }

  void open_local(rt::Session& s) const {
    for (const char* t : {"fisdoc", "tran", "fismat", "LPK", "grdic", "cli", "doc"}) {
      rt::UseOptions o;
      o.alias = rt::ascii_lower(t);
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(folder + sql::local_file_name(sql::test::table(t)), o);
      if (!w) throw std::runtime_error(std::string(t) + ": " + w.error().message);
    }
  }

  // The documents of March with a line at own place `lp` of an article of group `group`.
  size_t march_documents(int lp, int group) const {
    const int from = 31 + 29, to = from + 30;  // March of 2024, as days of the year
    std::vector<bool> hit(static_cast<size_t>(lines / kLinesPerDocument), false);
    for (int i = 0; i < lines; ++i) {
      const Line l = line(i);
      const int day = l.doc % 366;
      if (day < from || day > to || l.lp != lp || group_of(l.artnr) != group) continue;
      hit[static_cast<size_t>(l.doc)] = true;
    }
    size_t n = 0;
    for (bool h : hit) n += h;
    return n;
  }

  void to_sqlite(sqlite3* db) const {
    auto exec = [db](const std::string& sql) {
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec(
        "CREATE TABLE fisdoc(data, fetr, fldo, nrdo, dest, tipd, nota, docuser, disc, dplp);"
        "CREATE TABLE tran(fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, cant, redu, tva, lot);"
        "CREATE TABLE fismat(artnr, dema, cath, cutie, unma, codbar, grup);"
        "CREATE TABLE lpk(tl, lp, lopa); CREATE TABLE grdic(cod, den);"
        "CREATE TABLE cli(codi, denu); CREATE TABLE doc(cod, tipd, tvam); BEGIN");
    sqlite3_stmt* h = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fisdoc VALUES(?, 'va', ?, ?, ?, 'F', '', '', 0, 0)", -1, &h,
                       nullptr);
    for (int d = 0; d < lines / kLinesPerDocument; ++d) {
      sqlite3_bind_int(h, 1, first_day().julian() + d % 366);
      sqlite3_bind_text(h, 2, form_of(d).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(h, 3, d + 1);
      sqlite3_bind_int(h, 4, d % kClients + 1);
      sqlite3_step(h);
      sqlite3_reset(h);
    }
    sqlite3_finalize(h);
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tran VALUES('va', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '')", -1,
                       &t, nullptr);
    for (int i = 0; i < lines; ++i) {
      const Line l = line(i);
      sqlite3_bind_text(t, 1, form_of(l.doc).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(t, 2, l.doc + 1);
      sqlite3_bind_int(t, 3, i + 1);
      sqlite3_bind_int(t, 4, l.artnr);
      sqlite3_bind_text(t, 5, l.tl, -1, SQLITE_STATIC);
      sqlite3_bind_int(t, 6, l.lp);
      sqlite3_bind_double(t, 7, l.prun.to_double());
      sqlite3_bind_double(t, 8, l.prva.to_double());
      sqlite3_bind_int(t, 9, l.cant);
      sqlite3_bind_int(t, 10, l.tva);
      sqlite3_step(t);
      sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    std::string small;
    for (int a = 1; a <= kArticles; ++a)
      small += fmt::format("INSERT INTO fismat VALUES({}, 'ARTICOL {}', '', 0, 'buc', '', {});", a,
                           a, group_of(a));
    for (int g = 1; g <= kGroups; ++g)
      small += fmt::format("INSERT INTO grdic VALUES({}, '{}');", g, group_name(g));
    for (int lp = 1; lp <= 5; ++lp)
      small += fmt::format("INSERT INTO lpk VALUES(' ', {}, 'GESTIUNE {}');", lp, lp);
    small += "INSERT INTO lpk VALUES('c', 41, 'LA CLIENT');";
    for (int c = 1; c <= kClients; ++c)
      small += fmt::format("INSERT INTO cli VALUES({}, 'CLIENT {}');", c, c);
    small += "INSERT INTO doc VALUES('FA', 'F', 0); INSERT INTO doc VALUES('BF', 'F', 1);";
    exec(small + "COMMIT;");
    // The indexes of the local tags.
    exec(
        "CREATE INDEX fd_key ON fisdoc(fetr, fldo, nrdo); CREATE INDEX fd_data ON fisdoc(data);"
        "CREATE INDEX fd_tipd ON fisdoc(tipd); CREATE INDEX fd_dplp ON fisdoc(dplp);"
        "CREATE INDEX tr_key ON tran(fetr, fldo, nrdo, no); CREATE INDEX tr_fetr ON tran(fetr);"
        "CREATE INDEX tr_stock ON tran(artnr, tl, lp, prun); CREATE INDEX nm_artnr ON "
        "fismat(artnr);"
        "CREATE INDEX lp_key ON lpk(tl, lp); CREATE INDEX gr_cod ON grdic(cod);"
        "CREATE INDEX cl_codi ON cli(codi); CREATE INDEX do_key ON doc(cod, tipd);");
  }
};

// The firm on the test server, loaded in batches of a thousand rows.
struct ServerFirm : sql::test::ServerFirm {
  explicit ServerFirm(const Firm& f) {
    exec("SET SESSION sql_mode = ''");
    auto batches = [this](const std::string& head, int n, auto row) {
      for (int from = 0; from < n; from += 1000) {
        std::string sql = head;
        for (int i = from; i < std::min(n, from + 1000); ++i)
          sql += (i == from ? "" : ",") + row(i);
        exec(sql);
      }
    };
    batches("insert into fisdoc (data, fetr, fldo, nrdo, dest, tipd) values ",
            f.lines / kLinesPerDocument, [](int d) {
              const rt::Date day = first_day().plus_days(d % 366);
              return fmt::format("('{:04d}-{:02d}-{:02d}', 'va', '{}', {}, {}, 'F')", day.year(),
                                 day.month(), day.day(), form_of(d), d + 1, d % kClients + 1);
            });
    batches(
        "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, cant, tva, lot, "
        "sold, redu) values ",
        f.lines, [](int i) {
          const Line l = lists_firm::line(i);
          return fmt::format("('va', '{}', {}, {}, {}, '{}', {}, {}, {}, {}, {}, '', 0, 0)",
                             form_of(l.doc), l.doc + 1, i + 1, l.artnr, l.tl, l.lp,
                             l.prun.to_string(), l.prva.to_string(), l.cant, l.tva);
        });
    batches("insert into fismat (artnr, dema, grup, unma) values ", kArticles, [](int a) {
      return fmt::format("({}, 'ARTICOL {}', {}, 'buc')", a + 1, a + 1, group_of(a + 1));
    });
    batches("insert into grdic (cod, den, pred, ada_grup, ada_gr1) values ", kGroups,
            [](int g) { return fmt::format("({}, '{}', 0, 0, 0)", g + 1, group_name(g + 1)); });
    exec(
        "insert into lpk (tl, lp, lopa) values (' ', 1, 'GESTIUNE 1'), (' ', 2, 'GESTIUNE 2'),"
        " (' ', 3, 'GESTIUNE 3'), (' ', 4, 'GESTIUNE 4'), (' ', 5, 'GESTIUNE 5'),"
        " ('c', 41, 'LA CLIENT')");
    batches("insert into cli (codi, denu) values ", kClients,
            [](int c) { return fmt::format("({}, 'CLIENT {}')", c + 1, c + 1); });
    exec("insert into doc (cod, tipd, tvam) values ('FA', 'F', 0), ('BF', 'F', 1)");
  }
};

}  // namespace bench::lists_firm
