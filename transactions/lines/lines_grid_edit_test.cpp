// A quantity typed into the lines grid, on local tables: the line writer's change with its
// stock, only for a line of the document in entry.
#include "transactions/lines/lines_grid_edit.h"

#include <gtest/gtest.h>

#include "transactions/engine/test_entry_firm.h"

namespace trans {
namespace {

// Each test gets a newly made firm with its own tables, engine and state, so document numbers and
// stock do not carry over between tests.
class LinesGridEditTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(firm.make()); }
  rt::Decimal cant_of(int nrdo, int no) {
    for (auto& r : firm.live("tran"))
      if (r["nrdo"].number() == rt::Decimal(nrdo) && r["no"].number() == rt::Decimal(no))
        return r["cant"].number();
    // A value no test enters, so a missing line cannot pass for one with a real quantity.
    return rt::Decimal(-999);
  }
  test::EntryFirm firm;
};

// The first line goes from 10 to 7, so its stock must fall by 3 to 7; adding the new quantity to
// the old stock would give 17. The quantities of the document go from 14 to 11, which is why the
// total is expected at 11/14 of its former value.
TEST_F(LinesGridEditTest, AQuantityTypedChangesTheLineAndMovesItsStockOnce) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "10"));
  ASSERT_NO_FATAL_FAILURE(firm.line(20, "4"));
  EXPECT_EQ(firm.stock(10), rt::Decimal(10));
  const rt::Decimal nrdo = firm.state.doc.nrdo;
  const int lines_before = static_cast<int>(firm.live("tran").size());
  const rt::Decimal total_before = firm.state.doc.vtftva;
  // With a total of zero the proportion checked at the end would hold whatever the edit did.
  ASSERT_FALSE(total_before.is_zero());

  LinesGridEdit edit(firm.session, firm.state, firm.engine->lines());
  const LineResult r = edit.change_quantity({"re", "NI", nrdo, rt::Decimal(1)}, rt::Decimal(7));
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(cant_of(nrdo.to_int64(), 1), rt::Decimal(7));
  EXPECT_EQ(cant_of(nrdo.to_int64(), 2), rt::Decimal(4));
  EXPECT_EQ(firm.stock(10), rt::Decimal(7)) << "the change moved the stock by the difference";
  EXPECT_EQ(firm.stock(20), rt::Decimal(4));
  EXPECT_EQ(static_cast<int>(firm.live("tran").size()), lines_before) << "no line was added";
  // The document's totals follow the new quantity.
  EXPECT_EQ(firm.state.doc.vtftva, total_before * rt::Decimal(11) / rt::Decimal(14));
}

// The first two rows fail the check for the document in entry. The third passes it, as the line
// number plays no part there, and fails when the line is looked up. The last gets as far as the
// writer, which refuses the quantity with its own message.
TEST_F(LinesGridEditTest, ARefusedQuantityOrAnotherDocumentsLineLeavesEverythingAsItWas) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "10"));
  const rt::Decimal first = firm.state.doc.nrdo;
  // Starting a second document makes the first one no longer the document in entry, although its
  // line stays in the table.
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "3"));
  const rt::Decimal second = firm.state.doc.nrdo;
  ASSERT_NE(first, second);
  LinesGridEdit edit(firm.session, firm.state, firm.engine->lines());

  const struct {
    const char* what;
    GridLine row;
    const char* cant;
    std::string_view message;
  } cases[] = {
      {"another document", {"re", "NI", first, rt::Decimal(1)}, "2", kOperatiaNu},
      {"another form", {"re", "FA", second, rt::Decimal(1)}, "2", kOperatiaNu},
      {"a line that is not there", {"re", "NI", second, rt::Decimal(9)}, "2", kOperatiaNu},
      {"too large", {"re", "NI", second, rt::Decimal(1)}, "10000000", kCantitatePreaMare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LineResult r = edit.change_quantity(c.row, *rt::Decimal::parse(c.cant));
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_EQ(cant_of(first.to_int64(), 1), rt::Decimal(10));
    EXPECT_EQ(cant_of(second.to_int64(), 1), rt::Decimal(3));
    // Both documents received article 10, so the untouched stock is 10 + 3 = 13.
    EXPECT_EQ(firm.stock(10), rt::Decimal(13));
  }
}

// The last constructor argument selects the server path, and server_line is left unset. The
// refusal comes from that missing callback, before the writer is called, although the row itself
// matches the document in entry.
TEST_F(LinesGridEditTest, OnTheServerTheLineComesFromTheDocumentAsTheWindowHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "10"));
  LinesGridEdit edit(firm.session, firm.state, firm.engine->lines(), true);
  // Without the document's lines there is nothing to change.
  const LineResult none =
      edit.change_quantity({"re", "NI", firm.state.doc.nrdo, rt::Decimal(1)}, rt::Decimal(2));
  EXPECT_FALSE(none.written);
  EXPECT_EQ(none.message, kOperatiaNu);
}

}  // namespace
}  // namespace trans
