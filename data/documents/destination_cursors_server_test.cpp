// The partner-name tables of one definition: the server's derived table gives the rows the
// local cursor gives, from the same nomenclatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/documents/destination_cursors.h"
#include "lib/values/text_helpers.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;
using Rows = std::vector<std::vector<std::string>>;

// One row for both back ends. For suppliers and places only the code and the name are written; the
// other members are fillers.
struct Partner {
  int code;
  const char* name;
  const char* route;  // clients only
  int location;       // dcod, clients only
  bool dealer;        // clients only
};

// Two clients (one a dealer), a supplier, an internal and an outside place; the last client is
// deleted locally and absent from the server, as a removed partner is.
const Partner kClients[] = {{4, "CLIENT PATRU", "NORD", 40, true},
                            {5, "CLIENT CINCI", "SUD", 50, false},
                            {6, "CLIENT STERS", "", 60, true}};
const Partner kSuppliers[] = {{7, "FURNIZOR SAPTE", "", 0, false}};
const Partner kPlaces[] = {{2, "MAGAZIN", "", 0, false}};
const Partner kOutside[] = {{3, "SANTIER", "", 0, false}};

// Builds each nomenclature twice from the same constants, as a local table of the session and as a
// server table with the same field names. A difference between the two results then comes from the
// definition or its two readers, not from the data.
class PartnerNamesServer : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The flag is a number here and a logical field locally, because the server query tests it
    // with <>0 while the cursor code reads it as a logical.
    link_.exec(
        "CREATE TABLE cli (codi DECIMAL(5,0), denu CHAR(40), trase CHAR(20), dcod DECIMAL(5,0), "
        "deal TINYINT(1) NOT NULL DEFAULT 0)");
    link_.exec("CREATE TABLE fur (codi DECIMAL(5,0), denu CHAR(40))");
    link_.exec("CREATE TABLE lopa (lp DECIMAL(5,0), lopa CHAR(25))");
    // The name column of lopae is called lopa too, as the sources in the definition expect.
    link_.exec("CREATE TABLE lopae (lp DECIMAL(5,0), lopa CHAR(25))");
    auto cli = table("cli", {{"codi", 'N', 5},
                             {"denu", 'C', 40},
                             {"trase", 'C', 20},
                             {"dcod", 'N', 5},
                             {"deal", 'L', 1}});
    for (const Partner& c : kClients) {
      ASSERT_TRUE(cli->append_blank());
      ASSERT_TRUE(cli->replace({{"codi", Value::numeric(c.code)},
                                {"denu", Value::character(c.name)},
                                {"trase", Value::character(c.route)},
                                {"dcod", Value::numeric(c.location)},
                                {"deal", Value::logical(c.dealer)}}));
      if (std::string(c.name) == "CLIENT STERS") {
        // Marks the record just appended. Its dealer flag is on, so location 60 would appear in
        // xdest, and code 6 in pdest and xcli, if deleted records were not passed over.
        ASSERT_TRUE(cli->delete_records());
        continue;
      }
      link_.exec("INSERT INTO cli VALUES (" + std::to_string(c.code) + ", '" + c.name + "', '" +
                 c.route + "', " + std::to_string(c.location) + ", " + (c.dealer ? "1" : "0") +
                 ")");
    }
    auto fur = table("fur", {{"codi", 'N', 5}, {"denu", 'C', 40}});
    for (const Partner& f : kSuppliers) {
      ASSERT_TRUE(fur->append_blank());
      ASSERT_TRUE(
          fur->replace({{"codi", Value::numeric(f.code)}, {"denu", Value::character(f.name)}}));
      link_.exec("INSERT INTO fur VALUES (" + std::to_string(f.code) + ", '" + f.name + "')");
    }
    // The pairs hold pointers to the arrays, not the arrays, so their length is lost and only
    // rows[0] is loaded. A second place added to the constants would reach neither back end
    // without a loop here.
    for (const auto& [alias, rows] : {std::pair{"lopa", kPlaces}, {"lopae", kOutside}}) {
      auto places = table(alias, {{"lp", 'N', 5}, {"lopa", 'C', 25}});
      ASSERT_TRUE(places->append_blank());
      ASSERT_TRUE(places->replace(
          {{"lp", Value::numeric(rows[0].code)}, {"lopa", Value::character(rows[0].name)}}));
      link_.exec(std::string("INSERT INTO ") + alias + " VALUES (" + std::to_string(rows[0].code) +
                 ", '" + rows[0].name + "')");
    }
  }
  // Creates the table in the temporary directory and returns its work area, or null after a
  // recorded failure. It uses EXPECT because the fatal ASSERT macros only work in functions that
  // return void.
  rt::WorkArea* table(const std::string& alias, const std::vector<rt::dbf::FieldSpec>& fields) {
    auto a = session_.create_table(dir().string() + "/" + alias + ".dbf", fields);
    EXPECT_TRUE(a) << a.error().message;
    return a ? *a : nullptr;
  }
  // The rows of the local cursor `alias`, each field as text without its blanks, sorted.
  Rows local(const std::string& alias) {
    Rows out;
    rt::WorkArea* a = session_.area(alias);
    // A marker row makes a missing cursor differ from an empty one when the rows are compared.
    if (!a) return {{"<no cursor>"}};
    for (auto st = a->go_top(); st && !a->eof(); st = a->skip(1)) {
      std::vector<std::string> row;
      for (size_t f = 0; f < a->fcount(); ++f) {
        // A failed read or an unexpected type becomes a visible marker instead of ending the walk,
        // so the mismatch shows in the comparison. Trimming turns the type "c " into "c" and the
        // blank type into an empty text.
        auto v = a->value(a->field(f));
        row.push_back(!v               ? "<error>"
                      : v->is_text()   ? lib::trimmed(v->text())
                      : v->is_number() ? v->number().to_string()
                                       : "<other>");
      }
      out.push_back(std::move(row));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  Rows server(const PartnerNameTable& t) {
    // MariaDB requires a name for a derived table in a from clause, hence the x after the
    // parenthesis.
    Rows out = link_.rows("select * from " + partner_names_select(t) + " x");
    for (auto& row : out)
      for (auto& cell : row) cell = lib::trimmed(cell);
    // Neither side promises an order of rows, so both are sorted the same way before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
  }

  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  rt::Session session_;
};

TEST_F(PartnerNamesServer, TheServersDerivedTablesGiveTheRowsOfTheLocalCursors) {
  // Only the local side needs this step; the server tables are worked out when they are queried.
  ASSERT_TRUE(make_destination_cursors(session_));
  // The rows must be written in sorted order, and the codes sort as text: 2 comes before 40, but
  // 10 would come before 2. Both back ends are compared with this list and not with each other, so
  // an error they share is also found.
  const std::vector<std::pair<const char*, Rows>> expected = {
      // dealer clients by their location code, internal places
      {"xdest", {{"2", "", "MAGAZIN"}, {"40", "c", "CLIENT PATRU"}}},
      // suppliers, outside places
      {"xsurs", {{"3", "", "SANTIER"}, {"7", "f", "FURNIZOR SAPTE"}}},
      // clients, outside places
      {"pdest", {{"3", "", "SANTIER"}, {"4", "c", "CLIENT PATRU"}, {"5", "c", "CLIENT CINCI"}}},
      // every client under a blank type and "c"
      {"xcli",
       {{"4", "", "CLIENT PATRU", "NORD"},
        {"4", "c", "CLIENT PATRU", "NORD"},
        {"5", "", "CLIENT CINCI", "SUD"},
        {"5", "c", "CLIENT CINCI", "SUD"}}},
  };
  // Together with the search by alias below, this makes a table added to the definition fail here
  // until its rows are listed.
  ASSERT_EQ(partner_name_tables().size(), expected.size());
  for (const PartnerNameTable& t : partner_name_tables()) {
    SCOPED_TRACE(std::string(t.alias));
    const auto want = std::find_if(expected.begin(), expected.end(),
                                   [&](const auto& e) { return t.alias == e.first; });
    ASSERT_NE(want, expected.end());
    EXPECT_EQ(local(std::string(t.alias)), want->second);
    EXPECT_EQ(server(t), want->second);
  }
}

}  // namespace
}  // namespace data
