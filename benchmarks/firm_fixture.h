// The benchmark firm of the stock reports: ten thousand articles, each kept at five own places
// (fifty thousand stock rows, each with its initial stock in kstoc), a hundred thousand
// documents of the usual kinds and a million lines, ten per document; written as the firm's
// local tables with their index tags, and as SQLite tables holding the same values with the
// indexes of those tags.
//
// Document d: number d + 1, a day of 2024 (d % 366); a receipt "re" NR (every fifth), a
// consumption "co" BC (every seventh of the rest), else a sale "va" FA. Line i of document
// i / 10: article i % 10,000 + 1 at own place i / 10,000 % 5 + 1, quantity 1 + i % 7, the
// article's management price 1 + artnr % 50 (the stock row's price) and sale price twice that.
// The initial stock of every stock row is 100.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"

namespace bench::card_firm {

inline constexpr int kArticles = 10'000;
inline constexpr int kPlaces = 5;
inline constexpr int kLinesPerDocument = 10;
inline constexpr int kInitial = 100;

inline int lines_wanted() {
  const char* n = std::getenv("FIRM_BENCH_LINES");
  return n ? std::atoi(n) : 1'000'000;
}

inline rt::Date first_day() { return *rt::Date::from_ymd(2024, 1, 1); }
inline const char* kind_of(int d) { return d % 5 == 0 ? "re" : d % 7 == 0 ? "co" : "va"; }
inline const char* form_of(int d) { return d % 5 == 0 ? "NR" : d % 7 == 0 ? "BC" : "FA"; }
inline int article(int i) { return i % kArticles + 1; }
inline int place(int i) { return i / kArticles % kPlaces + 1; }
inline int price(int artnr) { return 1 + artnr % 50; }
inline int qty(int i) { return 1 + i % 7; }

constexpr const char* kTables[] = {"tran", "fisdoc", "stoc", "kstoc", "fismat"};

struct Firm {
  int lines = lines_wanted();
  std::string folder;

  Firm() {
    folder = bench::folder("firm_fixture").string() + "/";
    sql::Profile p;
    rt::Session s;
    for (const char* t : kTables)
      sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder).check();
    s.close_all();
    const int docs = lines / kLinesPerDocument;
    bench::fill_without_tags(s, folder + "fisdoc.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), data = *t.field_index("data");
      for (int d = 0; d < docs; ++d) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(kind_of(d))).check();
        t.set(r, fldo, rt::Value::character(form_of(d))).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        t.set(r, data, rt::Value::date(first_day().plus_days(d % 366))).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), no = *t.field_index("no"),
                   artnr = *t.field_index("artnr"), tl = *t.field_index("tl"),
                   lp = *t.field_index("lp"), cant = *t.field_index("cant"),
                   prun = *t.field_index("prun"), prva = *t.field_index("prva");
      for (int i = 0; i < lines; ++i) {
        const int d = i / kLinesPerDocument;
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(kind_of(d))).check();
        t.set(r, fldo, rt::Value::character(form_of(d))).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        t.set(r, no, rt::Value::numeric(i % kLinesPerDocument + 1)).check();
        t.set(r, artnr, rt::Value::numeric(article(i))).check();
        t.set(r, tl, rt::Value::character(" ")).check();
        t.set(r, lp, rt::Value::numeric(place(i))).check();
        t.set(r, cant, rt::Value::numeric(qty(i))).check();
        t.set(r, prun, rt::Value::numeric(price(article(i)))).check();
        t.set(r, prva, rt::Value::numeric(price(article(i)) * 2)).check();
        t.append(r).check();
      }
    });
    for (const char* table : {"stoc", "kstoc"}) {
      bench::fill_without_tags(s, folder + table + ".dbf", [&](rt::dbf::Table& t) {
        const size_t artnr = *t.field_index("artnr"), tl = *t.field_index("tl"),
                     lp = *t.field_index("lp"), prun = *t.field_index("prun"),
                     stoc = *t.field_index("stoc");
        for (int a = 1; a <= kArticles; ++a) {
          for (int l = 1; l <= kPlaces; ++l) {
            rt::dbf::Record r = t.blank();
            t.set(r, artnr, rt::Value::numeric(a)).check();
            t.set(r, tl, rt::Value::character(" ")).check();
            t.set(r, lp, rt::Value::numeric(l)).check();
            t.set(r, prun, rt::Value::numeric(price(a))).check();
            t.set(r, stoc, rt::Value::numeric(kInitial)).check();
            t.append(r).check();
          }
        }
      });
    }
    bench::fill_without_tags(s, folder + "fismat.dbf", [&](rt::dbf::Table& t) {
      const size_t artnr = *t.field_index("artnr"), dema = *t.field_index("dema"),
                   unma = *t.field_index("unma");
      for (int a = 1; a <= kArticles; ++a) {
        rt::dbf::Record r = t.blank();
        t.set(r, artnr, rt::Value::numeric(a)).check();
        t.set(r, dema, rt::Value::character("ARTICOL " + std::to_string(a))).check();
        t.set(r, unma, rt::Value::character("BUC")).check();
        t.append(r).check();
      }
    });
  }

  // The same rows in SQLite tables, with the indexes of the local tags.
  void to_sqlite(sqlite3* db) const {
    auto exec = [db](const std::string& sql) {
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec(
        "CREATE TABLE fisdoc(fetr, fldo, nrdo, data);"
        "CREATE TABLE tran(fetr, fldo, nrdo, no, artnr, tl, lp, cant, prun, prva);"
        "CREATE TABLE stoc(artnr, tl, lp, prun, stoc); CREATE TABLE kstoc(artnr, tl, lp, prun, "
        "stoc); CREATE TABLE fismat(artnr, dema, unma); BEGIN");
    sqlite3_stmt* h = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fisdoc VALUES(?, ?, ?, ?)", -1, &h, nullptr);
    for (int d = 0; d < lines / kLinesPerDocument; ++d) {
      sqlite3_bind_text(h, 1, kind_of(d), -1, SQLITE_STATIC);
      sqlite3_bind_text(h, 2, form_of(d), -1, SQLITE_STATIC);
      sqlite3_bind_int(h, 3, d + 1);
      sqlite3_bind_int(h, 4, first_day().julian() + d % 366);
      sqlite3_step(h);
      sqlite3_reset(h);
    }
    sqlite3_finalize(h);
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tran VALUES(?, ?, ?, ?, ?, ' ', ?, ?, ?, ?)", -1, &t,
                       nullptr);
    for (int i = 0; i < lines; ++i) {
      const int d = i / kLinesPerDocument;
      sqlite3_bind_text(t, 1, kind_of(d), -1, SQLITE_STATIC);
      sqlite3_bind_text(t, 2, form_of(d), -1, SQLITE_STATIC);
      sqlite3_bind_int(t, 3, d + 1);
      sqlite3_bind_int(t, 4, i % kLinesPerDocument + 1);
      sqlite3_bind_int(t, 5, article(i));
      sqlite3_bind_int(t, 6, place(i));
      sqlite3_bind_int(t, 7, qty(i));
      sqlite3_bind_int(t, 8, price(article(i)));
      sqlite3_bind_int(t, 9, price(article(i)) * 2);
      sqlite3_step(t);
      sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    sqlite3_stmt* k = nullptr;
    for (const char* table : {"stoc", "kstoc"}) {
      sqlite3_prepare_v2(db, fmt::format("INSERT INTO {} VALUES(?, ' ', ?, ?, ?)", table).c_str(),
                         -1, &k, nullptr);
      for (int a = 1; a <= kArticles; ++a)
        for (int l = 1; l <= kPlaces; ++l) {
          sqlite3_bind_int(k, 1, a);
          sqlite3_bind_int(k, 2, l);
          sqlite3_bind_int(k, 3, price(a));
          sqlite3_bind_int(k, 4, kInitial);
          sqlite3_step(k);
          sqlite3_reset(k);
        }
      sqlite3_finalize(k);
    }
    exec(
        "COMMIT; CREATE INDEX fd_key ON fisdoc(fetr, fldo, nrdo);"
        "CREATE INDEX tr_key ON tran(fetr, fldo, nrdo, no);"
        "CREATE INDEX tr_stock ON tran(artnr, tl, lp, prun); CREATE INDEX tr_fetr ON tran(fetr);"
        "CREATE INDEX st_key ON stoc(artnr, tl, lp, prun);"
        "CREATE INDEX ks_key ON kstoc(artnr, tl, lp, prun);");
  }
};

}  // namespace bench::card_firm
