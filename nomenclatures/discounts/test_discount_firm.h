// For the discount recalculation's tests: a firm's local data folder with the clients, the
// document headers and lines of the data model, the firm's settings table with its program
// passwords, and writers of clients and sales into them. Also used by the window tests and the
// benchmark.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/passwords/password_hash.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/discounts/disc_cal.h"
#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "runtime/value/date.h"

namespace nom::test {

// The parse result is dereferenced unchecked, so the text must be a valid number; day() likewise
// needs a date that exists.
inline rt::Decimal dec(const char* text) { return *rt::Decimal::parse(text); }
inline rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

// One document line. Both numbers are given as text and parsed by dec(), so a price such as
// 1000.0050 reaches the table without passing through binary floating point.
struct Line {
  const char* prva;
  const char* cant;
};

// Writes and reads the firm's tables on its own, apart from the program under test. Each method
// that touches a table uses a session local to the call, so the object holds nothing but the
// folder's path and what it reads comes from the tables, not from the program's state.
class DiscountFirm {
 public:
  explicit DiscountFirm(const std::string& folder)
      : folder_(data::with_trailing_separator(folder)) {
    sql::Profile p;
    rt::Session s;
    for (const char* t : {"cli", "tran", "fisdoc"}) {
      const rt::Status made =
          sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder_);
      EXPECT_TRUE(made) << t << ": " << made.error().message;
    }
    // The three tables are closed before the settings table is made in a second session; later
    // calls open them again by path.
    s.close_all();
    rt::Session v;
    auto a = v.create_table(folder_ + "vzini.dbf",
                            {{"genpw", 'C', 128}, {"clspw", 'C', 128}, {"browpw", 'C', 128}});
    EXPECT_TRUE(a);
    if (a) {
      // The single row has to exist, because set_password() only replaces fields of the current
      // row and never adds one.
      EXPECT_TRUE((*a)->append_blank());
    }
  }
  const std::string& folder() const { return folder_; }
  std::string vzini() const { return folder_ + "vzini.dbf"; }

  // The stored form (as given: hashed or an older plain value) of one program password.
  void set_password(const char* field, const std::string& stored) {
    rt::Session s;
    auto a = s.use(vzini());
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->replace({{field, rt::Value::character(stored)}}));
  }
  std::string stored_password(const char* field) const {
    rt::Session s;
    auto a = s.use(vzini());
    if (!a) return {};
    auto v = (*a)->value(field);
    // Character fields are padded with blanks to their width, 128 here, so the trailing blanks are
    // cut before the value is compared. A field that cannot be read gives an empty string, like a
    // table that cannot be opened.
    return v && v->is_text() ? std::string(rt::trim_right_blanks(v->text())) : std::string();
  }

  // Adds a row without looking for an existing codi, so each test must use distinct codes;
  // discounts() keeps one entry per code.
  void client(int codi, const char* denu, const char* disc = "0", bool locked = false) {
    rt::Session s;
    auto a = s.use(folder_ + "cli.dbf");
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("cli", {{"codi", rt::Value::numeric(codi)},
                                      {"denu", rt::Value::character(denu)},
                                      {"disc", rt::Value::numeric(dec(disc))},
                                      {"dsc_bl", rt::Value::logical(locked)}}));
  }

  // A document header of `fetr` and its lines (also of `fetr`).
  void document(const char* fetr, const char* fldo, int nrdo, rt::Date data, int dest,
                const char* disc, const std::vector<Line>& lines) {
    rt::Session s;
    auto h = s.use(folder_ + "fisdoc.dbf");
    ASSERT_TRUE(h);
    // fetr, fldo and nrdo are written alike into the header and its lines and tie them together. A
    // sale and a receipt may share fldo and nrdo, as long as fetr differs.
    ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", rt::Value::character(fetr)},
                                         {"fldo", rt::Value::character(fldo)},
                                         {"nrdo", rt::Value::numeric(nrdo)},
                                         {"data", rt::Value::date(data)},
                                         {"dest", rt::Value::numeric(dest)},
                                         {"td", rt::Value::character("c")},
                                         {"disc", rt::Value::numeric(dec(disc))}}));
    rt::UseOptions o;
    o.in = 0;
    auto t = s.use(folder_ + "tran.dbf", o);
    ASSERT_TRUE(t);
    // Lines are numbered from 1 in the order given. An empty list leaves a header without lines,
    // which is the case of EPSILON in the recalculation tests.
    int no = 0;
    for (const Line& l : lines) {
      ASSERT_TRUE(s.insert_into("tran", {{"fetr", rt::Value::character(fetr)},
                                         {"fldo", rt::Value::character(fldo)},
                                         {"nrdo", rt::Value::numeric(nrdo)},
                                         {"no", rt::Value::numeric(++no)},
                                         {"artnr", rt::Value::numeric(1)},
                                         {"prva", rt::Value::numeric(dec(l.prva))},
                                         {"cant", rt::Value::numeric(dec(l.cant))}}));
    }
  }
  void sale(const char* fldo, int nrdo, rt::Date data, int dest, const char* disc,
            const std::vector<Line>& lines) {
    document("va", fldo, nrdo, data, dest, disc, lines);
  }

  // The grid's rows, written into grila_d of the folder (made when missing).
  void grid(const std::vector<std::pair<int, const char*>>& rows) {
    rt::Session s;
    const std::string path = folder_ + "grila_d.dbf";
    // An existing grid is added to, not replaced, so a second call leaves the rows of both. Rows
    // keep the order given, and the tests address them by that record number.
    auto a = std::filesystem::exists(path) ? s.use(path) : s.create_table(path, grila_d_fields());
    ASSERT_TRUE(a);
    for (const auto& [pana_la, disc] : rows)
      ASSERT_TRUE(s.insert_into((*a)->alias(), {{"pana_la", rt::Value::numeric(pana_la)},
                                                {"disc", rt::Value::numeric(dec(disc))}}));
  }

  // codi -> (disc, dsc_bl) as the client table holds them.
  std::map<int, rt::Decimal> discounts() const {
    std::map<int, rt::Decimal> out;
    rt::Session s;
    auto a = s.use(folder_ + "cli.dbf");
    if (!a) return out;
    // Walks the table from the top until its end or the first failing step. A client table that
    // cannot be opened gives an empty map, which then fails the comparison in the test.
    for (auto st = (*a)->go_top(); st && !(*a)->eof(); st = (*a)->skip(1))
      out[(*a)->value("codi")->as_int()] = (*a)->value("disc")->number();
    return out;
  }

 private:
  std::string folder_;
};

// The program over a firm's folder, as the menu command makes it.
struct DiscCalRun {
  // Members are initialised in the order of their declaration, so roles, session and messages
  // exist before openers and cal receive them, and outlive both on destruction; keep that order.
  // The constructor does not call cal.open(); that is left to the test, which checks its status.
  explicit DiscCalRun(const std::string& folder, bool nwork = true)
      : roles(roles_of(folder)),
        openers(session, roles, messages),
        cal(session, openers, messages, folder, nwork) {
    session.settings().deleted = false;
  }
  // Static, since it runs while the first member is still being initialised. Only the dpath role
  // is set.
  static data::FolderRoles roles_of(const std::string& folder) {
    data::FolderRoles r;
    r.set(data::FolderRole::dpath, folder);
    return r;
  }
  data::FolderRoles roles;
  rt::Session session;
  lib::ScriptedMessages messages;
  data::TableOpeners openers;
  DiscCal cal;
};

}  // namespace nom::test
