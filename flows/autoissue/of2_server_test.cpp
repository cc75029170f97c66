// of2_ on the SQL back end: an offer made into a client order, its lines read from the server.
#include <gtest/gtest.h>

#include "data/sql/commands/sqcmd.h"
#include "flows/autoissue/of2.h"
#include "flows/creaproc.h"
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
  // of2_'s services over flow page 1 on the server, its key object on the chain of `doc`; a
  // document without a chain starts one at level 1 when `start` is set.
  Of2Services on_page1(const Link& doc, const Entering& e, bool start) {
    frame.reset();
    chain.emplace(firm.connection());
    FlowFrameSettings fs;
    fs.server = true;
    frame.emplace(*chain, fs, messages);
    Dflow& d = frame->key(1);
    auto found = d.fill1(doc.key(), e);
    EXPECT_TRUE(found) << found.error().message;
    if (found && !*found && start) {
      d.nr[1] = doc.nd;
      d.fill2(1);
    }
    Of2Services s{session, messages};
    s.frame = &*frame;
    s.server = true;
    s.link = &*link;
    return s;
  }

  std::optional<ServerChain> chain;
  std::optional<FlowFrame> frame;
};

TEST_F(MariaDbOf2, AnOfferMadeIntoAClientOrderGivesOneLinePerArticleLinkedToTheOffer) {
  firm.header("cc", "OF", 5, "2027-01-03", 7);
  offer_line(1, 20, "1", "2.5");
  offer_line(2, 10, "2", "5");
  offer_line(3, 20, "3", "2.5");
  const int cd = new_document("cc", "CD", 7);

  Of2Services s = on_page1({"cc", "OF", 5}, {"cc", "CD", {}}, true);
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

// Lines added to the document shown (current-document mode): the new source joins the shown
// document's chain through addfsd21; the shown document keeps its link and the header variables
// take the chain key. A shown document without a chain moves nothing.
TEST_F(MariaDbOf2, LinesAddedToTheDocumentShownMoveTheNewSourceIntoItsChain) {
  ASSERT_NO_FATAL_FAILURE(new_document("cc", "CD", 7));
  sql::SqcmdEnv senv{session, messages, &sqs};
  ASSERT_TRUE(creaproc(senv, "addfsd21"));
  struct Case {
    const char* name;
    int shown;           // the invoice in preparation the lines are added to
    Link chain;          // its link
    Link before;         // the new source's link before
    const char* after;   // and after
    const char* header;  // the header variables ft/fd/nd after
  } cases[] = {
      {"in a chain", 21, {"cc", "OF", 5}, {}, "cc/OF/5", "cc/OF/5"},
      {"no chain", 22, {}, {"cc", "OF", 6}, "cc/OF/6", "//0"},
  };
  firm.header("cc", "OF", 5, "2027-01-03", 7);
  firm.exec("update fisdoc set ft = 'cc', fd = 'OF', nd = 5 where nrdo = 5");
  firm.header("cc", "OF", 6, "2027-01-04", 7);
  auto link_of = [&](const char* fldo, int nrdo) {
    return firm.one(
        fmt::format("select concat(ft, '/', fd, '/', nd) from fisdoc where binary "
                    "fldo = '{}' and nrdo = {}",
                    fldo, nrdo));
  };
  auto set_link = [&](const char* fldo, int nrdo, const Link& l) {
    firm.exec(fmt::format(
        "update fisdoc set ft = '{}', fd = '{}', nd = {} where binary fldo = '{}' and nrdo = {}",
        l.ft, l.fd, l.nd, fldo, nrdo));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firm.header("va", "fa", c.shown, "2027-01-05", 7);
    set_link("fa", c.shown, c.chain);
    set_link("OF", 6, c.before);
    Of2Services s = on_page1({"va", "fa", c.shown}, {"va", "fa", {}}, false);
    state.doc.fetr = "va";
    state.doc.fldo = "fa";
    state.doc.nrdo = rt::Decimal(c.shown);
    s.doccurent = [] { return true; };
    s.source = [] { return Link{"cc", "OF", 6}; };
    int refreshed = 0;
    s.refresh = [&] { ++refreshed; };
    Of2 program(s);
    trans::AutoDocContext ctx(session, messages, state, engine->lines());
    const trans::AutoResult r = program.action("addfsd2", ctx);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(link_of("OF", 6), c.after);
    EXPECT_EQ(link_of("fa", c.shown), fmt::format("{}/{}/{}", c.chain.ft, c.chain.fd, c.chain.nd))
        << "the shown document keeps its link";
    EXPECT_EQ(link_of("OF", 5), "cc/OF/5");
    EXPECT_EQ(fmt::format("{}/{}/{}", state.doc.ft, state.doc.fd, state.doc.nd.to_string()),
              c.header);
    EXPECT_EQ(refreshed, 1);
  }
}

}  // namespace
}  // namespace flows
