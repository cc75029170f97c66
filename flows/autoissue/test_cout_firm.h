// For the tests of the candidate lots: a local data folder with the stock (in the issue order of
// `dges`), the places and the articles opened shared under stoc, lpk and fmdc, the requested
// lines traut of the session folder, the network status and the builder's services.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "flows/autoissue/cout_build.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace flows::test {

// The parse result is dereferenced unchecked, so the text must be a valid number. Taking text
// keeps values such as 2.5 exact, with no detour through floating point.
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Filled by position in the tests, as in {10, "  ", 1, "2", "5", "L1", "20240101"}, so reordering
// the fields would silently swap values of the same type. tl and lp together name the place.
struct StockSpec {
  int artnr;
  const char* tl;
  int lp;
  const char* prun;
  const char* stoc;
  const char* lot;
  const char* dtre;  // yyyymmdd
};

// The constructor only prepares the profile and the folder. make() must run before the row helpers
// and services(), which rely on the open tables and on status.
class CoutFirm {
 public:
  // The issue order has to be in the profile before make(), which passes the profile and the
  // macros derived from it to the creation of each table.
  explicit CoutFirm(std::string dges = "FIFO") {
    profile.lotwi = 8;
    profile.dges = std::move(dges);
    // Ends in a slash because file names are appended to it directly.
    dp = temp.path().string() + "/";
  }

  void make() {
    {
      // The tables are created in a session of their own that ends with this block, so the firm's
      // session starts by opening finished files.
      rt::Session s;
      for (const char* t : {"stoc", "LPK", "fismat"}) {
        const rt::Status made = sql::create_local_table(s, sql::test::table(t), profile,
                                                        sql::test::macros_for(profile), dp);
        ASSERT_TRUE(made) << t << ": " << made.error().message;
      }
    }
    open(session);
    auto t = session.create_table(dp + "traut.dbf",
                                  {{"artnr", 'N', 8, 0},
                                   {"cant", 'N', 10, 3},
                                   {"pftva", 'N', 14, 4},
                                   {"tva", 'N', 2, 0},
                                   {"t_c", 'N', 3, 0},
                                   {"t_c1", 'N', 3, 0},
                                   {"prre", 'N', 14, 4},
                                   {"lpre", 'C', 10, 0}},
                                  "traut");
    ASSERT_TRUE(t) << t.error().message;
    // Built only now, hence the optional: ini() works on the data folder, whose tables have to be
    // in place first.
    status.emplace(session, messages, data::StationId{"STATIA#ion", 1});
    ASSERT_TRUE(status->ini(dp));
  }

  // The stock, place and article tables of the folder opened shared in `s`.
  void open(rt::Session& s) {
    // fismat is opened under the alias fmdc, the name article() inserts into. The session is a
    // parameter and the mode is shared, so a test can open the same files from a second session as
    // another station would.
    for (auto [name, alias] : {std::pair{"stoc", "stoc"}, {"LPK", "lpk"}, {"fismat", "fmdc"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(dp + sql::local_file_name(sql::test::table(name)), o);
      ASSERT_TRUE(w) << name << ": " << w.error().message;
    }
  }

  // As in the other helpers here, a failed ASSERT leaves only the helper. A test that must stop
  // there has to wrap the call in ASSERT_NO_FATAL_FAILURE, as two_lots does with make().
  void article(int artnr, const char* palet, const char* cutie) {
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(artnr)},
                                             {"palet", rt::Value::numeric(dec(palet))},
                                             {"cutie", rt::Value::numeric(dec(cutie))}}));
  }
  void place(const char* tl, int lp, const char* lopa) {
    ASSERT_TRUE(session.insert_into("lpk", {{"tl", rt::Value::character(tl)},
                                            {"lp", rt::Value::numeric(lp)},
                                            {"lopa", rt::Value::character(lopa)}}));
  }
  // Rows are appended in the order of the calls, so a test controls the record order separately
  // from the dates. dtre must be a valid yyyymmdd text, since the conversion is dereferenced
  // unchecked.
  void stock(const StockSpec& st) {
    ASSERT_TRUE(
        session.insert_into("stoc", {{"artnr", rt::Value::numeric(st.artnr)},
                                     {"tl", rt::Value::character(st.tl)},
                                     {"lp", rt::Value::numeric(st.lp)},
                                     {"prun", rt::Value::numeric(dec(st.prun))},
                                     {"stoc", rt::Value::numeric(dec(st.stoc))},
                                     {"lot", rt::Value::character(st.lot)},
                                     {"dtre", rt::Value::date(*rt::Date::from_dtos(st.dtre))}}));
  }
  void request(int artnr, const char* cant, const char* pftva = "10", const char* prre = "0",
               const char* lpre = "") {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(artnr)},
                                              {"cant", rt::Value::numeric(dec(cant))},
                                              {"pftva", rt::Value::numeric(dec(pftva))},
                                              {"tva", rt::Value::numeric(19)},
                                              {"prre", rt::Value::numeric(dec(prre))},
                                              {"lpre", rt::Value::character(lpre)}}));
  }

  // Dereferences status, so make() comes first. The stock and the optional allocator are passed by
  // address and must outlive the services. lotwi matches the profile's 8.
  CoutServices services(CandidateStock& stock, CoutAllocator* allocator = nullptr) {
    CoutServices s{session, messages};
    s.status = &*status;
    s.dpath = dp;
    s.folder = dp;
    s.stock = &stock;
    s.allocator = allocator;
    s.layout.islot = true;
    s.layout.lotwi = 8;
    s.rules.lppalet = true;
    return s;
  }

  // "hostrn lot g_c/t_c stoc cant operat codes valid" of every row of cout, in record order.
  static std::vector<std::string> described(const std::vector<CoutRow>& rows) {
    // The three phase codes are joined without spaces, and an empty operat leaves two spaces in a
    // row, so expected texts must keep that gap.
    std::vector<std::string> out;
    for (const CoutRow& c : rows)
      out.push_back(fmt::format("{} {} {}/{} {} {} {} {}{}{} {}", c.hostrn, c.lot, c.g_c, c.t_c,
                                c.stoc.to_string(), c.cant.to_string(), c.operat, c.faza1, c.faza2,
                                c.faza3, c.lpvalid));
    return out;
  }

  // The order of the members matters at the end of a test: they are destroyed from the last up, so
  // status goes before the session and messages it was built from, and the session before the
  // temporary folder.
  sql::Profile profile;
  tst::TempDir temp;
  std::string dp;
  lib::ScriptedMessages messages;
  rt::Session session;
  std::optional<data::NetworkStatus> status;
};

// Article 10: two lots on place 1 (B2101) received on two days, one on a client's place 7;
// article 20: one lot whose stock is 0. One request of each.
inline void two_lots(CoutFirm& f) {
  // Calls make() itself, so the caller passes a firm that has not been made yet.
  ASSERT_NO_FATAL_FAILURE(f.make());
  f.article(10, "100", "5");
  f.article(20, "0", "0");
  f.place("  ", 1, "B2101");
  f.place("c ", 7, "CLIENT");
  f.stock({10, "  ", 1, "2", "10", "L1", "20270101"});
  f.stock({20, "  ", 1, "3", "0", "Z1", "20270101"});
  // Entered after article 20, so the lots of article 10 are not neighbours in record order.
  f.stock({10, "  ", 1, "2.5", "5", "L2", "20270102"});
  f.stock({10, "c ", 7, "2", "4", "L3", "20270103"});
  // 12 is more than the 10 of L1 but less than the 15 of L1 and L2 together, so in order of
  // receipt it takes all of L1 and 2 from L2. The 4 of L3 lie on the client's place.
  f.request(10, "12");
  f.request(20, "1");
}

}  // namespace flows::test
