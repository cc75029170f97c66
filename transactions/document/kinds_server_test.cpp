// The movement table is the server's: every kind moves stock the same way on both back ends.
#include <gtest/gtest.h>

#include <string>

#include "data/sql/routines/test_server_firm.h"
#include "transactions/document/kinds.h"

namespace trans {
namespace {

TEST(MariaDbKinds, TheServerMovesEachKindAsTheEngineDoes) {
  sql::test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  for (const char* ft : {"re", "rp", "rer", "ti",  "va",  "vr",  "cc", "cf",  "fc",  "rx", "co",
                         "to", "ts", "tso", "tsi", "tsk", "tsb", "tr", "tro", "tri", "tp", "xx"}) {
    EXPECT_EQ(firm.one(std::string("select fttip('") + ft + "')"), std::to_string(fttip(ft))) << ft;
    EXPECT_EQ(firm.one(std::string("select fttip_in('") + ft + "')"), fttip(ft) > 0 ? "1" : "0")
        << ft;
  }
}

}  // namespace
}  // namespace trans
