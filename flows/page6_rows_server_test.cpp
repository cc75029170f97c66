// Flow page 6's order and offer lookups on the test server, over the orders of fc2rx_'s
// fixture: order fc/CD 4 (line 101 taken by two receipt lines, three lines free), fc/CD 5
// (every line taken) and offer fc/OF 4 (nothing taken).
#include "flows/fc2rx/test_fc2rx_firm.h"
#include "flows/page6_rows.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

class MariaDbPage6Lookups : public test::Fc2rxFirm {
 protected:
  // nrdo, cn, cd, level, ook, onrdo of every row of the lookup's cursor.
  test::Rows cursor(const char* lookup, int64_t surs, bool extended) {
    rt::odbc::Connection* cn = station_.sqs.connection();
    EXPECT_NE(cn, nullptr);
    if (cn == nullptr) return {};
    rt::Status st = page6_cursor(session_, *cn, lookup, surs, extended);
    EXPECT_TRUE(st.is_ok()) << st.error().message;
    test::Rows out;
    rt::WorkArea* w = session_.area(std::string("_") + lookup);
    for (int32_t r = 1; w && r <= static_cast<int32_t>(w->reccount()); ++r) {
      EXPECT_TRUE(w->go(r));
      auto num = [&](const char* f) { return w->value(f)->number().to_string(); };
      out.push_back({num("nrdo"), num("cn"), num("cd"), num("level"),
                     std::string(w->value("ook")->logical() ? "T" : "F"),
                     lib::trimmed(w->value("onrdo")->text())});
    }
    return out;
  }
};

TEST_F(MariaDbPage6Lookups, OrdersCountTheirLinesTakenByExternalReceiptsAndHideTheUsedOnes) {
  EXPECT_EQ(cursor("frmgkdf6nr2", 0, true),
            (test::Rows{{"4", "4", "3", "1", "F", "51,52"}, {"5", "2", "0", "4", "T", "52"}}));
  EXPECT_EQ(cursor("frmgkdf6nr2", 0, false), (test::Rows{{"4", "4", "3", "1", "F", "51,52"}}))
      << "an order every line of which was taken is hidden at first";
  EXPECT_EQ(cursor("frmgkdf6nr1", 0, false), (test::Rows{{"4", "1", "1", "0", "F", ""}}))
      << "the offer of the same number lists its own lines";
  // The lookup's row as the pick reads it.
  (void)cursor("frmgkdf6nr2", 0, true);
  const auto at = page6_kbri_row(session_, "frmgkdf6nr2", 5, 3);
  ASSERT_EQ(at, std::optional<int32_t>(2)) << "the box's number";
  auto row = page6_cursor_row(session_, "frmgkdf6nr2");
  ASSERT_TRUE(row && *row);
  EXPECT_EQ((*row)->doc(), (Link{"fc", "CD", 5}));
  EXPECT_EQ((*row)->level, std::optional<int>(4));
  EXPECT_EQ(page6_kbri_row(session_, "frmgkdf6nr2", 0, 3), std::optional<int32_t>(1))
      << "an empty box: the first order not used that far";
}

TEST_F(MariaDbPage6Lookups, OnlyTheDocumentsSupplierIsListed) {
  firm_.exec("update fisdoc set surs = 3 where fetr = 'fc' and fldo = 'CD' and nrdo = 5");
  EXPECT_EQ(cursor("frmgkdf6nr2", 3, true), (test::Rows{{"5", "2", "0", "4", "T", "52"}}));
  EXPECT_EQ(cursor("frmgkdf6nr2", 0, true), (test::Rows{{"4", "4", "3", "1", "F", "51,52"}}));
}

}  // namespace
}  // namespace flows
