// of2_ on the SQL back end: an offer made into a client order, its lines read from the server.
#include <gtest/gtest.h>

#include "flows/autoissue/of2.h"
#include "flows/server_chain.h"
#include "flows/test_server_engine.h"

namespace flows {
namespace {

class MariaDbOf2 : public test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        start({.kinds = {{"cc", "OF"}, {"cc", "CD"}}, .line_alias = "ctran", .islot = true}));
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva) values "
        "(10, 'BERE', 'B1', 6, 19), (20, 'APA', 'A1', 2, 9)");
  }
  void offer_line(int no, int artnr, const char* cant, const char* prva) {
    firm.exec(
        fmt::format("insert into ctran (fetr, fldo, nrdo, no, artnr, cant, redu, prva, "
                    "sold, tva) values ('cc', 'OF', 5, {}, {}, {}, 0, {}, 0, 19)",
                    no, artnr, cant, prva));
  }
};

TEST_F(MariaDbOf2, AnOfferMadeIntoAClientOrderGivesOneLinePerArticleLinkedToTheOffer) {
  firm.header("cc", "OF", 5, "2027-01-03", 7);
  offer_line(1, 20, "1", "2.5");
  offer_line(2, 10, "2", "5");
  offer_line(3, 20, "3", "2.5");
  const int cd = new_document("cc", "CD", 7);

  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  Dflow& d = frame.key(1);
  const Entering e{"cc", "CD", {}};
  auto found = d.fill1(Link{"cc", "OF", 5}.key(), e);
  ASSERT_TRUE(found) << found.error().message;
  if (!*found) {
    d.nr[1] = 5;
    d.fill2(1);
  }
  Of2Services s{session, messages};
  s.frame = &frame;
  s.server = true;
  s.link = &*link;
  s.status = &*status;
  s.dpath = dp;
  s.folder = dp;
  Of2 program(s);
  ASSERT_TRUE(program.sel(state, Link{"cc", "OF", 5}.key()));
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(prva as char) from "
                                  "ctran where fldo = 'CD' and nrdo = {} order by No",
                                  cd)),
            (std::vector<std::vector<std::string>>{{"20", "4.000", "2.5000"},
                                                   {"10", "2.000", "5.0000"}}));
  const std::string offer = "cc/OF/5";
  EXPECT_EQ(
      firm.one(fmt::format(
          "select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'CD' and nrdo = {}", cd)),
      offer);
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'OF'"), offer);
}

}  // namespace
}  // namespace flows
