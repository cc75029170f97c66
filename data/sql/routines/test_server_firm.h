// For the tests of the server routines: a firm's database on the test server with every
// table of the data model under a profile, the firm's routines and triggers installed, and
// small writers of lines, headers and clients as the program sends them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/server_routines.h"
#include "runtime/odbc/connection.h"
#include "testing/mariadb.h"

namespace sql::test {

inline Profile server_profile(std::string variant = {}) {
  Profile p;
  p.server = true;
  p.datacreat = true;
  p.variant = std::move(variant);
  return p;
}

// A document line as the program writes it into tran; the server numbers `no` across the
// table, so every line of a test needs a number of its own.
struct Line {
  std::string fetr = "va";
  std::string fldo = "FA";
  int nrdo = 1;
  int no = 1;
  int artnr = 100;
  int lp = 1;
  std::string cant = "3";
  std::string prun = "10";
  std::string lot = "";
  std::string prvp = "0";
  std::string tl = "";
};

class ServerFirm {
 public:
  explicit ServerFirm(Profile profile = server_profile(), bool islot = false, bool install = true)
      : profile_(std::move(profile)), link_(db_.connection_string()) {
    for (const TableDef* t : all_tables()) {
      if (!present(*t, profile_)) continue;
      auto sql = create_table_sql(*t, profile_, macros_for(profile_));
      if (!sql) throw std::runtime_error(sql.error().message);
      link_.exec(*sql);
    }
    link_.exec(
        "create table sessions (station char(30), cont char(20), no int(4) not null "
        "auto_increment, ip char(50), descr char(40), primary key (no), unique key sci "
        "(station, cont, ip)) engine=MyISAM default charset=latin1");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    if (!c) throw std::runtime_error(c.error().message);
    connection_ = std::move(*c);
    auto sw = routine_switches(profile_, islot);
    if (!sw) throw std::runtime_error(sw.error().message);
    switches_ = std::move(*sw);
    if (install) {
      installed_ = install_routines(*connection_, switches_);
      if (!installed_.ok()) throw std::runtime_error("installation failed:\n" + installed_.log);
    }
  }

  const tst::ScratchDatabase& db() const { return db_; }
  tst::OdbcLink& link() { return link_; }
  rt::odbc::Connection& connection() { return *connection_; }
  RoutineSwitches& switches() { return switches_; }
  const InstallReport& installed() const { return installed_; }
  bool ia() const { return profile_.variant == "ia"; }

  void exec(const std::string& sql) { link_.exec(sql); }
  // Kills the server session `id` and waits until the server has ended it (a KILL takes effect
  // at the session's next check), so that what follows meets a closed connection.
  void kill_session(long long id) {
    exec("kill " + std::to_string(id));
    for (int i = 0; i < 500; ++i) {
      if (one("select count(*) from information_schema.processlist where id = " +
              std::to_string(id)) == "0")
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::vector<std::vector<std::string>> rows(const std::string& sql) { return link_.rows(sql); }
  std::string one(const std::string& sql) {
    auto r = link_.rows(sql);
    return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
  }

  static std::string line_sql(const Line& l, bool ia) {
    std::string cols = "fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, cant";
    std::string vals = "'" + l.fetr + "', '" + l.fldo + "', " + std::to_string(l.nrdo) + ", " +
                       std::to_string(l.no) + ", " + std::to_string(l.artnr) + ", '" + l.tl +
                       "', " + std::to_string(l.lp) + ", " + l.prun + ", 0, 0, 19, '" + l.lot +
                       "', " + l.cant;
    if (ia) {
      cols += ", prvp";
      vals += ", " + l.prvp;
    }
    return "insert into tran (" + cols + ") values (" + vals + ")";
  }
  void line(const Line& l) { exec(line_sql(l, ia())); }
  // An order line of ctran or ftran (their own columns; line numbers unique per table).
  void order_line(const std::string& table, const std::string& fetr, const std::string& fldo,
                  int nrdo, int no) {
    const bool ftran = table == "ftran";
    exec("insert into " + table + " (fetr, fldo, nrdo, no, artnr, cant, redu, " +
         (ftran ? "pret, tlivr, tlivr1, descr" : "prva, sold, tva") + ") values ('" + fetr +
         "', '" + fldo + "', " + std::to_string(nrdo) + ", " + std::to_string(no) +
         ", 100, 1, 0, " + (ftran ? "0, '0000-00-00', '0000-00-00', ''" : "0, 0, 19") + ")");
  }

  // A header as the program writes it, with a date and a transfer destination.
  void header(const std::string& fetr, const std::string& fldo, int nrdo,
              const std::string& data = "2026-12-01", int dest = 0, const std::string& td = "") {
    std::string cols = "fetr, fldo, nrdo, data, dest, td";
    std::string vals = "'" + fetr + "', '" + fldo + "', " + std::to_string(nrdo) + ", '" + data +
                       "', " + std::to_string(dest) + ", '" + td + "'";
    for (const auto& [c, blank] : switches_.header_blanks) {
      if (c == "fetr" || c == "fldo" || c == "nrdo" || c == "data" || c == "dest" || c == "td") {
        continue;
      }
      cols += ", " + c;
      vals += ", " + blank;
    }
    exec("insert into fisdoc (" + cols + ") values (" + vals + ")");
  }

  // The stock of one key ("<none>" without a stock row) and the number of rows of an article.
  std::string stock(int artnr, int lp, const std::string& extra = {}) {
    return one("select cast(stoc as char) from stoc where artnr = " + std::to_string(artnr) +
               " and lp = " + std::to_string(lp) + extra);
  }
  std::string headers(const std::string& where) {
    return one("select count(*) from fisdoc where " + where);
  }

 private:
  Profile profile_;
  tst::ScratchDatabase db_;
  tst::OdbcLink link_;
  std::unique_ptr<rt::odbc::Connection> connection_;
  RoutineSwitches switches_;
  InstallReport installed_;
};

}  // namespace sql::test
