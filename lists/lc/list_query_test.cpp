// The lists of every host run over the list documents: the documents, lines and totals of the
// three windows, the same on the local tables and on the test server.
#include "lists/lc/list_query.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "lib/values/text_helpers.h"
#include "lists/flt/ctbkx.h"
#include "lists/lc/test_list_documents.h"
#include "runtime/sql/value_codec.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

using sql::ServerKind;

// The result is dereferenced unchecked, so d must be a day from 1 to 31.
rt::Date dec(int d) { return *rt::Date::from_ymd(2026, 12, d); }

// Gives cells one comparable form for both back ends: padding is trimmed, null is empty, and
// numbers get two decimals, so 8 reads "8.00". Types not handled here, such as dates, show as "?"
// and would fail a comparison visibly.
std::string text_of(const rt::Value& v) {
  if (v.is_null()) return "";
  if (v.is_text()) return lib::trimmed(v.text());
  if (v.is_number()) return v.number().to_string(2);
  if (v.type() == rt::Type::Logical) return v.logical() ? "T" : "F";
  return "?";
}

// A document row of windows 1 and 2: "FA 1 CLIENT ALFA SRL 8.00 13.00"; a line of window 3:
// "FA 1 101 1.00 CLIENT ALFA SRL".
std::vector<std::string> shown(const ListRows& grid, const ListFilter& o, int window) {
  std::vector<std::string> out;
  // The partner column depends on the host, so its name is asked of the filter instead of being
  // fixed here.
  const std::string partner = o.partner_column();
  for (size_t i = 0; i < grid.rows.size(); ++i) {
    // The number goes through as_int because text_of would print document 1 as "1.00".
    std::string r = text_of(grid.at(i, "fldo")) + " " + std::to_string(grid.at(i, "nrdo").as_int());
    if (window == 3) {
      // text_of gives "101.00" for article 101 and the first three characters are kept, which
      // works because the articles in the documents have three digits.
      r += " " + text_of(grid.at(i, "artnr")).substr(0, 3) + " " + text_of(grid.at(i, "cant"));
      r += " " + text_of(grid.at(i, partner));
    } else {
      // A missing partner leaves an empty text between two blanks, hence the double blank in "FA 3
      // 20.70 32.31".
      r += " " + text_of(grid.at(i, partner)) + " " + text_of(grid.at(i, "vgest"));
      // Some hosts have no ftva column; receipts show a single total, as in "NR 1 FURNIZOR UNU
      // 16.00".
      if (grid.column("ftva") >= 0) r += " " + text_of(grid.at(i, "ftva"));
    }
    out.push_back(r);
  }
  return out;
}

using Setup = std::function<void(ListFilter&)>;

// One window of one host: setup changes the filter after run_cases has given it its kind and
// period, and rows are the expected texts in the form shown() makes. For windows 1 and 2 their
// order counts too.
struct Case {
  const char* what;
  const char* host;
  int window;
  Setup setup;
  std::vector<std::string> rows;
};

void none(ListFilter&) {}

// The totals follow from ListDocuments::standard(). FA 1 has 1 x 3 + 2 x 2.5 = 8.00 at prun and 1
// x 5 + 2 x 4 = 13.00 at prva. BF 2 holds VAT in its price, so 11.9 / 1.19 = 10 and 3 x 10 =
// 30.00. FA 3 adds 7 x 0.1 and 20 to 20.70, and 7 x 0.33 and 30 to 32.31. In window 1 forms come
// first and dates next: FA 4 of November stands before FA 1 of December. Window 2 puts the partner
// first, the empty one leading.
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"sales per document",
       "va",
       1,
       none,
       {"BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 8.00 13.00", "FA 3  20.70 32.31"}},
      {"sales per document by client",
       "va",
       2,
       none,
       {"FA 3  20.70 32.31", "BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"sales lines by client",
       "va",
       3,
       none,
       {"FA 3 102 7.00 ", "FA 3 103 1.00 ", "BF 2 100 3.00 BETA COM",
        "FA 1 100 2.00 CLIENT ALFA SRL", "FA 1 101 1.00 CLIENT ALFA SRL"}},
      {"sales at own places",
       "va",
       1,
       [](ListFilter& o) { o.set_ctl(kCtlPropriu); },
       {"BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 8.00 13.00", "FA 3  0.70 2.31"}},
      {"the whole of November and December",
       "va",
       1,
       [](ListFilter& o) { o.set_dat1(*rt::Date::from_ymd(2026, 11, 1)); },
       {"BF 2 BETA COM 7.50 30.00", "FA 4 CLIENT ALFA SRL 3.00 5.00",
        "FA 1 CLIENT ALFA SRL 8.00 13.00", "FA 3  20.70 32.31"}},
      {"an article picked",
       "va",
       1,
       [](ListFilter& o) {
         // The condition works on lines, not whole documents: FA 1 keeps only its line of article
         // 100, so its totals fall to 2 x 2.5 = 5.00 and 2 x 4 = 8.00. FA 3 has no such line and
         // disappears.
         o.artnr = 100;
         o.flx_check(true, "dema", o.row_alias() + ".artnr = ?flt_artnr");
       },
       {"BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 5.00 8.00"}},
      {"a place picked",
       "va",
       1,
       [](ListFilter& o) {
         // Place 2 holds the line of BF 2 and the first line of FA 3. The other line of FA 3 lies
         // at place 41, so 0.70 and 2.31 remain.
         o.lp = 2;
         o.flx_check(true, "lopa", o.row_alias() + ".lp = ?flt_lp");
       },
       {"BF 2 BETA COM 7.50 30.00", "FA 3  0.70 2.31"}},
      {"an article typed",
       "va",
       1,
       [](ListFilter& o) {
         o.dema = "surub";
         // The text searched is the article's name and cath joined by a blank. The two back ends
         // join strings differently, concat on the server and + locally, so the expression is
         // chosen by o.server(). The full totals expected for FA 1 mean that both its articles
         // match.
         o.flx_check(
             true, "dema",
             like_condition(o.server(),
                            o.server() ? "rtrim(concat(rtrim(nm.dema), ' ', rtrim(nm.cath)))"
                                       : "rtrim(rtrim(nm.dema) + ' ' + rtrim(nm.cath))",
                            "flt_dema", 1));
       },
       {"BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"a group typed",
       "va",
       1,
       [](ListFilter& o) {
         // Only article 103 is in a matching group, so FA 3 is left with its single line of 20.00
         // and 30.00.
         o.den = "lemn";
         o.flx_check(
             true, "grupa",
             "lower(rtrim(gr.den)) LIKE lower(" +
                 std::string(o.server() ? "concat('%', ?flt_den, '%')" : "'%' + ?flt_den + '%'") +
                 ") ESCAPE '!'");
       },
       {"FA 3  20.00 30.00"}},
      {"client containing alfa",
       "va",
       1,
       [](ListFilter& o) {
         // ext_mode is left alone here, and the text is found in the middle of CLIENT ALFA SRL, in
         // another case. The sale without a client drops out.
         o.client = "alfa";
         o.set_extf(true);
       },
       {"FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"client as typed with blanks around",
       "va",
       1,
       [](ListFilter& o) {
         // The blanks must not take part in the search: the expected row is the same as for plain
         // "alfa".
         o.client = "  alfa   ";
         o.set_extf(true);
       },
       {"FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"client beginning with beta",
       "va",
       1,
       [](ListFilter& o) {
         o.client = "beta";
         // Mode 2 ties the text to the beginning of the partner's name.
         o.ext_mode = 2;
         o.set_extf(true);
       },
       {"BF 2 BETA COM 7.50 30.00"}},
      {"client beginning with alfa",
       "va",
       1,
       [](ListFilter& o) {
         // CLIENT ALFA SRL contains this text but does not begin with it, so the right answer is a
         // grid without rows, not an error.
         o.client = "alfa";
         o.ext_mode = 2;
         o.set_extf(true);
       },
       {}},
      {"client ending with srl",
       "va",
       1,
       [](ListFilter& o) {
         o.client = "SRL";
         // Mode 3 ties the text to the end of the name. Names in a padded column still have to
         // match, whatever blanks follow them.
         o.ext_mode = 3;
         o.set_extf(true);
       },
       {"FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"partner ticked with an empty text keeps the sale without a client",
       "va",
       1,
       [](ListFilter& o) { o.set_extf(true); },
       {"BF 2 BETA COM 7.50 30.00", "FA 1 CLIENT ALFA SRL 8.00 13.00", "FA 3  20.70 32.31"}},
      {"quick filter on the client",
       "va",
       1,
       [](ListFilter& o) {
         // A quick filter is a grid column, an operator and a typed value.
         o.set_quick_filters({{"client", "=", rt::Value::character("BETA COM")}});
       },
       {"BF 2 BETA COM 7.50 30.00"}},
      {"quick filter on the form",
       "va",
       1,
       [](ListFilter& o) {
         o.set_quick_filters({{"fldo", "=", rt::Value::character("FA")}});
       },
       {"FA 1 CLIENT ALFA SRL 8.00 13.00", "FA 3  20.70 32.31"}},
      {"quick filter on a total",
       "va",
       1,
       [](ListFilter& o) {
         // The lines of FA 1 are worth 3 and 5, and only their sum is 8, so this filter has to act
         // on the grouped total. Applied to single lines it would find nothing.
         o.set_quick_filters({{"vgest", "=", rt::Value::numeric(8)}});
       },
       {"FA 1 CLIENT ALFA SRL 8.00 13.00"}},
      {"quick filter value with a quote stays a value",
       "va",
       1,
       [](ListFilter& o) {
         // Put into the statement's text, the quote would end the literal and the rest would
         // become part of the condition. Compared as a value it equals no client's name, so no row
         // is expected.
         o.set_quick_filters({{"client", "=", rt::Value::character("X' or '1'='1")}});
       },
       {}},
      {"receipts", "re", 1, none, {"NR 1 FURNIZOR UNU 16.00", "NR 2 ALT FURNIZOR 1.00"}},
      {"receipts by supplier",
       "re",
       2,
       none,
       {"NR 2 ALT FURNIZOR 1.00", "NR 1 FURNIZOR UNU 16.00"}},
      {"analytic receipts list the receipts",
       "rean",
       1,
       none,
       {"NR 1 FURNIZOR UNU 16.00", "NR 2 ALT FURNIZOR 1.00"}},
      {"consumptions", "co", 1, none, {"BC 2 SECTIA A 3.00"}},
      {"consumptions of mco", "mco", 3, none, {"BC 2 101 1.00 SECTIA A"}},
      {"internal receipts",
       "ti",
       1,
       none,
       {"NI 1 FURNIZOR UNU 10.00 12.00", "NI 2 DEPOZIT EXTERN 2.50 3.00"}},
      {"internal receipts from a supplier named furn",
       "ti",
       1,
       [](ListFilter& o) {
         // NI 1 has td "f" and supplier 1, so it matches. NI 2 has an empty td and comes from an
         // external place, so it does not.
         o.dela = "furn";
         o.td = "f";
         o.set_extf(true);
       },
       {"NI 1 FURNIZOR UNU 10.00 12.00"}},
      {"hand-overs", "to", 1, none, {"AV 1 CLIENT ALFA SRL 20.00 25.00"}},
      {"client orders: no management value", "cc", 1, none, {"CC 1 BETA COM 0.00 33.00"}},
      {"client order lines", "cc", 3, none, {"CC 1 100 5.00 BETA COM", "CC 1 101 2.00 BETA COM"}},
  };
  return c;
}

// Runs every case on one back end. The expected rows are shared, so a difference between local
// tables and server shows up as a failure of one of the two tests. A query that fails ends the
// whole run, because ASSERT_TRUE returns from this function; a wrong row only marks its case and
// the next one follows.
void run_cases(ServerKind kind, ListSource& source) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.window) + ": " + c.what);
    // A new filter for each case, since setup changes it and nothing may carry over to the next.
    ListFilter o(c.host, kind);
    // Without this the statements give columns but no rows, as the test of the cursors before boot
    // shows.
    o.booted = true;
    // The kind is asked of the filter because it need not equal the host: rean lists the receipts
    // and mco the consumptions.
    o.set_fetr(o.start_kind());
    o.set_dat1(dec(1));
    o.set_dat2(dec(31));
    // Runs last, so a case can replace the December period set above, as the one beginning on 1
    // November does.
    c.setup(o);
    auto got = query_window(o, c.window, source);
    ASSERT_TRUE(got) << got.error().message << "\n" << o.scmd(1, "", o.odby(c.window));
    std::vector<std::string> rows = shown(got->grid, o, c.window);
    if (c.window == 3) {
      // Within a document the lines come in no set order.
      EXPECT_EQ(std::set(rows.begin(), rows.end()), std::set(c.rows.begin(), c.rows.end()));
      // Reduces the lines to the sequence of their documents, folding neighbours of the same
      // document into one. A document whose lines were split by another would appear twice and
      // fail the comparison.
      auto documents = [](const std::vector<std::string>& lines) {
        std::vector<std::string> docs;
        for (const std::string& r : lines) {
          // The form takes two characters and a blank, so searching from position 3 finds the
          // blank after the number: "FA 1 100 2.00" gives "FA 1".
          const std::string doc = r.substr(0, r.find(' ', 3));
          if (docs.empty() || docs.back() != doc) docs.push_back(doc);
        }
        return docs;
      };
      // The set comparison ignores order altogether; this one still requires the documents to come
      // in the window's order.
      EXPECT_EQ(documents(rows), documents(c.rows));
    } else {
      EXPECT_EQ(rows, c.rows) << o.flt();
    }
  }
}

TEST(ListQuery, EveryHostsWindowsOnTheLocalTables) {
  // Declared before the session, so the folder is destroyed after the session that has its tables
  // open.
  tst::TempDir dir;
  test::write_local_documents(test::ListDocuments::standard(), dir.path().string());
  // A fatal failure in a helper returns only from the helper; this stops the test itself.
  ASSERT_FALSE(HasFatalFailure());
  rt::Session s;
  test::open_local_documents(s, dir.path().string());
  LocalListSource source(s);
  run_cases(ServerKind::Native, source);
}

// Here o.server() picks the server's spelling in the cases that build their own conditions. The
// flag of the forms is written as 1 or 0, so BF 2 also exercises the change to a logical in
// ServerListSource.
TEST(ListQuery, TheServerGivesTheSameDocumentsLinesAndTotals) {
  sql::test::ServerFirm db;
  test::write_server_documents(test::ListDocuments::standard(), db);
  ServerListSource source(db.connection());
  run_cases(ServerKind::Mysql, source);
}

}  // namespace
}  // namespace lists

namespace lists {
namespace {

// A detail cursor of n sales lines of n documents.
class Lines : public ListSource {
 public:
  // The host's name is kept as a pointer, not copied, so it must outlive the object; the tests
  // pass literals.
  Lines(size_t n, const char* host = "va") : n_(n), host_(host) {}
  // Ignores the statement and makes up its rows. The columns are taken from a filter of the same
  // host, so that the window's local statement finds the names it uses.
  rt::Result<ListRows> select(const std::string&, const data::SqlCondition&) override {
    ListRows r;
    ListFilter o(host_, sql::ServerKind::Native);
    for (const auto& c : o.header_columns())
      r.columns.push_back({c.first, rt::sql::ColumnType::of(c.first == "nrdo" ? 'N' : 'C', 7)});
    for (const char* n : {"prun", "cant", "prva", "tva", "tvai", "cutie", "artnr"})
      r.columns.push_back({n, rt::sql::ColumnType::of('N', 10, 2)});
    r.columns.push_back({"tvam", rt::sql::ColumnType::of('L', 1)});
    // Skips names already added, such as artnr, which would otherwise be in the cursor twice.
    for (const auto& c : o.line_columns())
      if (r.column(c.first) < 0) r.columns.push_back({c.first, rt::sql::ColumnType::of('C', 10)});
    for (const auto& c : o.trailing_columns())
      if (c.first != "tvam" && c.first != "dtdp")
        r.columns.push_back({c.first, rt::sql::ColumnType::of('C', 10)});
    // nrdo runs from 1 to n without repeats, so grouping by document gives as many grid rows as
    // there are lines.
    for (size_t i = 0; i < n_; ++i) {
      std::vector<rt::Value> row;
      for (const auto& c : r.columns) {
        if (c.name == "nrdo")
          row.push_back(rt::Value::numeric(static_cast<int>(i + 1)));
        else if (c.name == "tvam")
          row.push_back(rt::Value::logical(false));
        else if (c.type.type == 'N')
          row.push_back(rt::Value::numeric(1));
        else
          row.push_back(rt::Value::character(c.name == "fetr" ? "va" : "FA"));
      }
      r.rows.push_back(std::move(row));
    }
    return r;
  }

 private:
  size_t n_;
  const char* host_;
};

TEST(ListQuery, SalesAboveTenThousandLinesGetTheDocumentIndex) {
  // Both sides of the limit: 10000 lines must stay without an index and 10001 must get one. The
  // grid has n rows in both runs, so the index must not change the result.
  for (size_t n : {kSalesIndexFrom, kSalesIndexFrom + 1}) {
    SCOPED_TRACE(n);
    ListFilter o("va", sql::ServerKind::Native);
    o.booted = true;
    Lines source(n);
    auto got = query_window(o, 1, source);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->detail.indexed, n > kSalesIndexFrom);
    EXPECT_EQ(got->grid.rows.size(), n);
  }
  // The same 10001 lines under a host outside the sales families: the size alone must not bring an
  // index.
  ListFilter re("re", sql::ServerKind::Native);
  Lines many(kSalesIndexFrom + 1, "re");
  auto got = query_window(re, 3, many);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_FALSE(got->detail.indexed);
}

// The detail cursor holds what the detail statement gave after its grouping, whether its rows
// fit the cursor already (lent to the grouping) or not (copied), and after a grouping that fails.
TEST(ListQuery, GroupingLeavesTheDetailAsItWas) {
  // The two rounds are meant to take the two ways of DetailCursor, copying and lending.
  for (bool fit : {false, true}) {
    Lines source(3);
    ListRows detail = *source.select("", {});
    if (fit)
      for (auto& r : detail.rows)
        for (size_t c = 0; c < r.size(); ++c) rt::sql::fit_in_place(r[c], detail.columns[c].type);
    const ListRows before = detail;
    // The local engine accepts keywords cut to four letters. The second statement names a column
    // that does not exist, so the grouping ends in an error and the rows must still come back.
    for (const char* statement :
         {"sele nrdo, sum(cant) from _frmglc1 grou by nrdo", "sele nosuch from _frmglc1"}) {
      SCOPED_TRACE(std::string(statement) + (fit ? " fitted" : ""));
      auto got = group_locally(detail, "_frmglc1", statement, {});
      EXPECT_EQ(got.is_ok(), std::string(statement).find("nosuch") == std::string::npos);
      // Fatal on purpose: if lent rows were not returned, detail.rows would be empty and the
      // indexing below would run past its end.
      ASSERT_EQ(detail.rows.size(), before.rows.size());
      for (size_t i = 0; i < before.rows.size(); ++i) {
        ASSERT_EQ(detail.rows[i].size(), before.rows[i].size());
        for (size_t c = 0; c < before.rows[i].size(); ++c) {
          const rt::Value &now = detail.rows[i][c], &was = before.rows[i][c];
          // The scale is compared as well, because fitting a number to its column can change 1 to
          // 1.00 while the value stays equal.
          EXPECT_TRUE(now.type() == was.type() && now.identical(was) &&
                      (!was.is_number() || now.number().scale() == was.number().scale()))
              << "row " << i << " column " << detail.columns[c].name;
        }
      }
    }
  }
}

TEST(ListQuery, BeforeBootTheCursorsHaveEveryColumnAndNoRows) {
  tst::TempDir dir;
  test::write_local_documents(test::ListDocuments::standard(), dir.path().string());
  ASSERT_FALSE(HasFatalFailure());
  rt::Session s;
  test::open_local_documents(s, dir.path().string());
  LocalListSource source(s);
  // booted is left as constructed, which is the state under test.
  ListFilter o("va", sql::ServerKind::Native);
  o.set_fetr("va");
  for (int w : {1, 3}) {
    auto got = query_window(o, w, source);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_TRUE(got->detail.rows.empty());
    EXPECT_TRUE(got->grid.rows.empty());
    // The detail has the same columns for both windows: header, line and trailing ones together.
    EXPECT_EQ(got->detail.columns.size(),
              o.header_columns().size() + o.line_columns().size() + o.trailing_columns().size());
    // Window 3 shows the line columns themselves; window 1 has the two totals, vgest and ftva, in
    // their place.
    EXPECT_EQ(got->grid.columns.size(), o.header_columns().size() +
                                            (w == 3 ? o.line_columns().size() : 2) +
                                            o.trailing_columns().size());
  }
}

TEST(ListQuery, ThePeriodFromTheDocumentsOfTheKind) {
  tst::TempDir dir;
  test::write_local_documents(test::ListDocuments::standard(), dir.path().string());
  ASSERT_FALSE(HasFatalFailure());
  rt::Session s;
  test::open_local_documents(s, dir.path().string());
  LocalListSource source(s);
  ListFilter o("va", sql::ServerKind::Native);
  o.set_fetr("va");
  // The sales run from 20 November to 10 December. Without full the period begins on the first of
  // December, and it ends at the last document, not at the given today of 20 December.
  d12(o, source, false, dec(20));
  EXPECT_EQ(o.dat1(), dec(1));
  EXPECT_EQ(o.dat2(), dec(10));
  // With full the period reaches back to the first document, FA 4 of 20 November.
  d12(o, source, true, dec(20));
  EXPECT_EQ(o.dat1(), *rt::Date::from_ymd(2026, 11, 20));
  EXPECT_EQ(o.dat2(), dec(10));
  // The documents hold no sale of kind vr, so the date set by hand must survive the call.
  ListFilter none("vr", sql::ServerKind::Native);
  none.set_fetr("vr");
  none.set_dat1(dec(3));
  d12(none, source, false, dec(20));
  EXPECT_EQ(none.dat1(), dec(3));
}

}  // namespace
}  // namespace lists
