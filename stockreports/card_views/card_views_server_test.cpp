#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lib/values/text_helpers.h"
#include "lists/fixture/list_firm.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/statement.h"
#include "stockreports/card_grouping/movement_grouping.h"
#include "stockreports/card_views/card_views.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// The list firm on the server without its triggers (the stock rows keep their initial stock),
// with the headers of its lines and the documents of the card's edge cases for article 100:
// a transfer with its receiving half, sales and hand-overs to clients, receipts from suppliers,
// and documents of other articles and other partner types that no view may list.
class MariaDbCardViews : public ::testing::Test {
 protected:
  MariaDbCardViews()
      : firm_(sql::test::server_profile(), false, false),
        catalogue_(
            *sql::Vztru::create({.profile = sql::test::server_profile(),
                                 .macros = sql::test::macros_for(sql::test::server_profile())})),
        dbc_(dir_.file("vz.dbc")) {
    lists::test::write_server(lists::test::ListFirm::standard(), firm_);
    // Headers of the list firm's lines, the receipt from supplier 21.
    firm_.header("re", "NR", 1, "2026-01-05");
    firm_.exec("update fisdoc set surs = 21 where fetr = 're' and nrdo = 1");
    firm_.header("va", "FA", 1, "2026-01-06", 15);
    firm_.header("re", "NR", 2, "2026-01-07", 0);
    firm_.exec("update fisdoc set surs = 24 where fetr = 're' and nrdo = 2");
    firm_.header("vr", "BC", 1, "2026-01-08");
    firm_.header("tr", "TR", 1, "2026-01-09");
    // Article 100: a transfer to dealer code 30 with its receiving half in place 4, a sale to
    // client 11, a hand-over to client 12, a transfer to a place (not a client) at dealer code
    // 31, a hand-over to a supplier 16, internal receipts from supplier 22 and from a place 23.
    firm_.header("ts", "TS", 1, "2026-01-02", 30, "c");
    firm_.line({.fetr = "ts", .fldo = "TS", .nrdo = 1, .no = 20, .artnr = 100, .lp = 1});
    firm_.exec(
        "insert into tran_tsi (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, "
        "cant) values ('ts', 'TS', 1, 20, 100, ' ', 4, 2.5, 0, 0, 19, '', 3)");
    firm_.header("va", "FA", 3, "2026-01-10", 11);
    firm_.line({.fetr = "va", .fldo = "FA", .nrdo = 3, .no = 21, .artnr = 100, .lp = 1});
    firm_.header("to", "AV", 2, "2026-01-11", 12, "c");
    firm_.line({.fetr = "to", .fldo = "AV", .nrdo = 2, .no = 22, .artnr = 100, .lp = 1});
    firm_.header("ts", "TS", 2, "2026-01-12", 31, "l");
    firm_.line({.fetr = "ts", .fldo = "TS", .nrdo = 2, .no = 23, .artnr = 100, .lp = 1});
    firm_.header("to", "AV", 3, "2026-01-13", 16, "f");
    firm_.line({.fetr = "to", .fldo = "AV", .nrdo = 3, .no = 24, .artnr = 100, .lp = 1});
    firm_.header("ti", "NI", 2, "2026-01-14", 0, "f");
    firm_.exec("update fisdoc set surs = 22 where fetr = 'ti' and nrdo = 2");
    firm_.line({.fetr = "ti", .fldo = "NI", .nrdo = 2, .no = 25, .artnr = 100, .lp = 1});
    firm_.header("ti", "NI", 3, "2026-01-15", 0, "l");
    firm_.exec("update fisdoc set surs = 23 where fetr = 'ti' and nrdo = 3");
    firm_.line({.fetr = "ti", .fldo = "NI", .nrdo = 3, .no = 26, .artnr = 100, .lp = 1});
    // Clients: 11 to 16 by code; 13 and 14 dealers of codes 30 and 31; 30 a client whose own
    // code is the dealer code (reached by no sale).
    firm_.exec(
        "insert into cli (codi, denu, deal, dcod) values (11, 'C11', 0, 0), (12, 'C12', 0, 0), "
        "(13, 'C13', 1, 30), (14, 'C14', 1, 31), (15, 'C15', 0, 0), (16, 'C16', 0, 0), "
        "(30, 'C30', 0, 0)");
    firm_.exec(
        "insert into fur (codi, denu) values (16, 'F16'), (21, 'F21'), (22, 'F22'), (23, 'F23'), "
        "(24, 'F24')");
    for (const std::string& v : card_view_names()) {
      auto made = chkdbc(firm_.connection(), dbc_, catalogue_, v);
      EXPECT_TRUE(made && *made) << v << (made ? "" : ": " + made.error().message);
    }
  }

  rt::odbc::ResultSet rows(const std::string& view, const CardViewParameters& p) {
    auto container = rt::dbc::read(dbc_);
    EXPECT_TRUE(container);
    const rt::dbc::ViewEntry* v = container ? container->view(view) : nullptr;
    EXPECT_NE(v, nullptr) << view;
    rt::odbc::ResultSet r;
    if (v == nullptr) return r;
    auto st = rt::odbc::Statement::prepare(firm_.connection(), v->sql);
    EXPECT_TRUE(st) << (st ? "" : st.error().message);
    if (!st) return r;
    const rt::Status s = (*st)->execute(p.lookup());
    EXPECT_TRUE(s) << (s ? "" : s.error().message);
    EXPECT_TRUE((*st)->fetch_all(r));
    return r;
  }

  static size_t column(const rt::odbc::ResultSet& r, std::string_view name) {
    for (size_t i = 0; i < r.columns.size(); ++i) {
      if (rt::ascii_iequal(r.columns[i].name, name)) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  // One column of every row, as trimmed text (numbers without decimals).
  static std::vector<std::string> values(const rt::odbc::ResultSet& r, std::string_view name) {
    const size_t c = column(r, name);
    std::vector<std::string> out;
    for (const auto& row : r.rows) {
      const rt::Value& v = row[c];
      if (v.is_number())
        out.push_back(v.number().trunc().to_string());
      else if (v.type() == rt::Type::Date)
        out.push_back(v.date().dtos());
      else
        out.push_back(lib::trimmed(v.text()));
    }
    return out;
  }

  sql::test::ServerFirm firm_;
  sql::Vztru catalogue_;
  tst::TempDir dir_;
  std::string dbc_;
};

using Texts = std::vector<std::string>;

TEST_F(MariaDbCardViews, TheSevenViewsAreMadeOnceWithTheirTablesLogicalFields) {
  for (const std::string& v : card_view_names()) {
    auto again = chkdbc(firm_.connection(), dbc_, catalogue_, v);
    ASSERT_TRUE(again) << v << ": " << again.error().message;
    EXPECT_FALSE(*again) << v << " made a second time";
  }
  auto container = rt::dbc::read(dbc_);
  ASSERT_TRUE(container);
  EXPECT_EQ(container->views.size(), 7u);
  auto type_of = [&](std::string_view view, std::string_view field) {
    for (const auto& f : container->view(view)->fields) {
      if (rt::ascii_iequal(f.name, field)) return f.data_type;
    }
    return std::string("<none>");
  };
  EXPECT_EQ(type_of("TRAN02", "dflag"), "L");
  EXPECT_EQ(type_of("CLI02", "deal"), "L");
  EXPECT_EQ(type_of("FISDOC02", "vali"), "L");
  EXPECT_NE(type_of("TRAN02", "cant"), "L");
  EXPECT_EQ(container->view("STOC02")->connection, "cn1");
  auto other = chkdbc(firm_.connection(), dbc_, catalogue_, "TRAN03");
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other);
}

TEST_F(MariaDbCardViews, TheArticlesLinesGiveTransferHalvesTheirOwnKindsAndTheDocumentDate) {
  CardViewParameters p;
  p.artnr = 100;
  const auto r = rows("TRAN02", p);
  ASSERT_FALSE(r.columns.empty());
  EXPECT_TRUE(rt::ascii_iequal(r.columns[0].name, "fetr"));
  EXPECT_EQ(values(r, "fetr"),
            (Texts{"tsi", "tso", "re", "vr", "tr", "tr", "va", "to", "tso", "to", "ti", "ti"}));
  EXPECT_EQ(values(r, "lp"), (Texts{"4", "1", "1", "1", "1", "2", "1", "1", "1", "1", "1", "1"}));
  const auto dates = values(r, "fdata");
  EXPECT_EQ(dates[0], dates[1]);
  EXPECT_FALSE(dates[0].empty());
  EXPECT_EQ(values(r, "lopa")[0], "MAGAZIN 500");

  p.artnr = 0;
  EXPECT_TRUE(rows("TRAN02", p).rows.empty());
}

TEST_F(MariaDbCardViews, APlacePatternKeepsItsWordsInOrderAndTheUsersWildcardsAsTyped) {
  const struct {
    const char* pattern;
    Texts places;
  } cases[] = {
      {"MAG 500", {"4"}},  // both words, in this order
      {"500 MAG", {}},     // the same words the other way round
      {"  DEPOZIT  ", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
      {"50%", {"2"}},  // not "MAGAZIN 500": the percent is no wildcard
      {"MAGAZIN", {"4", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    CardViewParameters p;
    p.artnr = 100;
    p.ntlp = true;
    p.lopa = c.pattern;
    EXPECT_EQ(values(rows("TRAN02", p), "lp"), c.places);
  }
}

TEST_F(MariaDbCardViews, TheArticlesSideFetchesNothingBeforeTheWindowHasStarted) {
  CardViewParameters p;
  EXPECT_TRUE(rows("FISMAT02", p).rows.empty());
  EXPECT_TRUE(rows("STOC02", p).rows.empty());
  EXPECT_TRUE(rows("KSTOC02", p).rows.empty());
}

TEST_F(MariaDbCardViews, TheArticlesAndStockRowsFollowTheFilters) {
  const struct {
    const char* what;
    CardViewParameters p;
    Texts articles, stock, initial;
  } cases[] = {
      {"articles with stock rows",
       {.booted = true},
       {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"},
       {"100", "100", "101", "102", "103", "104", "105", "106", "107", "108", "109"},
       {"100", "100", "101", "102", "103", "104", "105", "106", "107", "108", "109"}},
      {"zero stock left out of the stock rows only",
       {.booted = true, .nstz = true},
       {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"},
       {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"},
       {"100", "100", "101", "102", "103", "104", "105", "106", "107", "108", "109"}},
      {"name words",
       {.ntdema = true, .booted = true, .dema = "SURUB M10"},
       {"101"},
       {"101"},
       {"101"}},
      {"name words in another case than stored",
       {.ntdema = true, .booted = true, .dema = "surub m10"},
       {"101"},
       {"101"},
       {"101"}},
      {"underscore typed",
       {.ntdema = true, .booted = true, .dema = "LAC_"},
       {"106"},
       {"106"},
       {"106"}},
      {"star typed", {.ntdema = true, .booted = true, .dema = "2*3"}, {"108"}, {"108"}, {"108"}},
      {"group name",
       {.ntg = true, .booted = true, .grupa = "VOPS"},
       {"104", "106", "107", "108", "109"},
       {"104", "106", "107", "108", "109"},
       {"104", "106", "107", "108", "109"}},
      {"place name with a percent",
       {.ntlp = true, .booted = true, .lopa = "50%"},
       {"100", "102"},
       {"100", "102"},
       {"100", "102"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(values(rows("FISMAT02", c.p), "artnr"), c.articles);
    EXPECT_EQ(values(rows("STOC02", c.p), "artnr"), c.stock);
    EXPECT_EQ(values(rows("KSTOC02", c.p), "artnr"), c.initial);
  }
}

TEST_F(MariaDbCardViews, TheWholeNomenclatureAlsoListsArticlesWithoutStockRows) {
  firm_.exec("insert into fismat (artnr, dema, cath, grup) values (110, 'NOU', '', 1)");
  CardViewParameters p{.booted = true};
  EXPECT_EQ(values(rows("FISMAT02", p), "artnr").size(), 10u);
  p.fullnm = true;
  const Texts all = values(rows("FISMAT02", p), "artnr");
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all.back(), "110");
}

TEST_F(MariaDbCardViews, TheArticlesDocumentsAndPartnersAreThoseOfItsLines) {
  CardViewParameters p;
  p.artnr = 100;
  EXPECT_EQ(values(rows("FISDOC02", p), "nrdo"),
            (Texts{"1", "1", "1", "1", "3", "2", "2", "3", "2", "3"}));
  // 11 by a sale, 12 by a hand-over to a client, 13 as the dealer of a transfer to a client;
  // not 14 (its transfer went to a place), 16 (a hand-over to a supplier), 15 (another
  // article's sale) or 30 (a client whose code only equals a dealer code).
  EXPECT_EQ(values(rows("CLI02", p), "codi"), (Texts{"11", "12", "13"}));
  // 21 by a receipt, 22 by an internal receipt from a supplier; not 23 (from a place) or 24
  // (another article's receipt).
  EXPECT_EQ(values(rows("FUR02", p), "codi"), (Texts{"21", "22"}));
  p.artnr = 0;
  EXPECT_TRUE(rows("FISDOC02", p).rows.empty());
  EXPECT_TRUE(rows("CLI02", p).rows.empty());
  EXPECT_TRUE(rows("FUR02", p).rows.empty());
}

// The grouped movements statement runs on the server: per kind, the quantities summed, the
// values of price times quantity, the documents counted and the other columns blank.
TEST_F(MariaDbCardViews, GroupedMovementsTotalPerKindOnTheServer) {
  MovementGrouping g;
  g.add({"tran", "fetr", "Fetr", 1, 'C'});
  g.add({"fisdoc", "data", "Data", 2, 'D'});
  g.add({"tran", "nrdo", "NrDoc", 3, 'N'});
  g.add({"tran", "cant", "Cantitate", 4, 'N'});
  g.add({"tran", "prun", "PretGest", 5, 'N'});
  g.add({"tran", "lot", "Lot", 6, 'C'});
  g.find("fetr")->grby = true;
  g.build("tran.fetr,fisdoc.data,tran.nrdo,tran.cant,tran.prun,tran.lot");
  const auto r =
      firm_.rows("select " + g.cflds() +
                 " from tran join fisdoc on fisdoc.fetr=tran.fetr and fisdoc.fldo=tran.fldo and "
                 "fisdoc.nrdo=tran.nrdo where tran.artnr=100 and tran.fetr in ('ts','ti') " +
                 g.cgrby() + " order by tran.fetr");
  ASSERT_EQ(r.size(), 2u);
  // ti: two lines of 3 at 10; ts: two lines of 3 at 10 (the receiving half is in tran_tsi).
  EXPECT_EQ(r[0][0], "ti");
  EXPECT_EQ(r[0][1], "");
  EXPECT_EQ(lib::trimmed(r[0][2]), "2");
  EXPECT_EQ(r[0][3], "6.000");
  EXPECT_EQ(r[0][4], "60.00");
  EXPECT_EQ(r[0][5], "");
  EXPECT_EQ(r[1][0], "ts");
}

}  // namespace
}  // namespace stock
