// The delivery note's partner data: a client's fields for a note to a client, only the name of
// an external place otherwise, empty texts for a code without a row, and the report functions
// that a layout calls.
#include "printing/reports/lisav.h"

#include <gtest/gtest.h>

#include "output/report_layout.h"
#include "output/report_runner.h"

namespace printing {
namespace {

using rt::Value;

// Code 7 stands in both tables with different names, so a result shows which table was read; code
// 8 is only a client and code 9 is in neither.
class LisavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_cursor(
        "cli",
        "codi N(5), denu C(40), reco C(15), codf C(13), loca C(20), adre C(35), "
        "jude C(20), ctba C(24), banc C(40)"));
    ASSERT_TRUE(session.create_cursor("lopae", "lp N(5), lopa C(25)"));
    // The blank after the locality and the one before the address must both go, since AVLO is
    // expected to give "Cluj Str. Lunga 3" with a single blank between them.
    ASSERT_TRUE(session.insert_into("cli", {{"codi", Value::numeric(7)},
                                            {"denu", Value::character("Client Sapte SRL")},
                                            {"reco", Value::character("J12/7/2020")},
                                            {"codf", Value::character("RO777")},
                                            {"loca", Value::character("Cluj ")},
                                            {"adre", Value::character(" Str. Lunga 3")},
                                            {"jude", Value::character("Cluj")},
                                            {"ctba", Value::character("RO49AAAA1B31007593840000")},
                                            {"banc", Value::character("Banca Test")}}));
    // Only code and name are filled, so the other texts must come out empty, and AVLO as an empty
    // text, not a blank.
    ASSERT_TRUE(session.insert_into(
        "cli", {{"codi", Value::numeric(8)}, {"denu", Value::character("Fara Adresa")}}));
    ASSERT_TRUE(session.insert_into(
        "lopae", {{"lp", Value::numeric(7)}, {"lopa", Value::character("Depozit extern")}}));
  }
  rt::Session session;
};

// Covers the table choice and the missing row together: a blank type with code 8 finds no place
// although client 8 exists, so the clients are not tried in its stead.
TEST_F(LisavTest, ThePartnerIsTheClientForTdCElseTheExternalPlace) {
  struct Case {
    const char* td;
    int dest;
    const char *cu, *rc, *cf, *lo, *ju, *cb, *ba;
  } cases[] = {
      {"c", 7, "Client Sapte SRL", "J12/7/2020", "RO777", "Cluj Str. Lunga 3", "Cluj",
       "RO49AAAA1B31007593840000", "Banca Test"},
      {"c ", 8, "Fara Adresa", "", "", "", "", "", ""},
      {"C", 9, "", "", "", "", "", "", ""},
      {"  ", 7, "Depozit extern", "", "", "", "", "", ""},
      {"s ", 7, "Depozit extern", "", "", "", "", "", ""},
      {"  ", 8, "", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    auto p = lisav_partner(session, c.td, rt::Decimal(c.dest));
    ASSERT_TRUE(p) << p.error().message;
    const std::string at = std::string("td '") + c.td + "' dest " + std::to_string(c.dest);
    EXPECT_EQ(p->AVCU(), c.cu) << at;
    EXPECT_EQ(p->AVRC(), c.rc) << at;
    EXPECT_EQ(p->AVCF(), c.cf) << at;
    EXPECT_EQ(p->AVLO(), c.lo) << at;
    EXPECT_EQ(p->AVJU(), c.ju) << at;
    EXPECT_EQ(p->AVCB(), c.cb) << at;
    EXPECT_EQ(p->AVBA(), c.ba) << at;
    EXPECT_EQ(p->AVDPE(), "") << at;
  }
}

TEST_F(LisavTest, ALayoutReadsThePartnerThroughItsFunctions) {
  // Client 7 is record 1, where the scan stops, so finding record 2 current afterwards proves that
  // the place was put back.
  ASSERT_TRUE(session.area("cli")->go(2));
  auto p = lisav_partner(session, "c", rt::Decimal(7));
  ASSERT_TRUE(p);
  EXPECT_EQ(session.area("cli")->recno(), 2);  // the client table keeps its record
  ASSERT_TRUE(session.create_cursor("one", "x N(1)"));
  ASSERT_TRUE(session.insert_into("one", {{"x", Value::numeric(1)}}));
  // The report runs over this one-row cursor, while the printed expression takes its texts from
  // the partner functions alone.
  ASSERT_TRUE(session.select("one"));
  // The names are in mixed case to exercise the lower-casing, and a bar closes each text, so the
  // empty AVDPE shows as two bars in a row.
  auto layout = output::ReportLayout::parse(R"X(<report platform="DOS" columns="80">
  <band type="detail" height="1">
    <field x="0" y="0" w="80" h="1" expr="AVCU()+'|'+avlo()+'|'+AvCf()+'|'+avdpe()+'|'"/>
  </band>
</report>)X",
                                            "aviz");
  ASSERT_TRUE(layout) << layout.error().message;
  auto run = output::run_report(session, *layout, "", lisav_functions(*p));
  ASSERT_TRUE(run) << run.error().message;
  ASSERT_EQ(run->pages.pages.size(), 1u);
  std::string all;
  // The texts are joined so that the search below does not depend on how the line is split into
  // pieces.
  for (const auto& t : run->pages.pages[0].texts) all += t.text;
  EXPECT_NE(all.find("Client Sapte SRL|Cluj Str. Lunga 3|RO777||"), std::string::npos) << all;
}

}  // namespace
}  // namespace printing
