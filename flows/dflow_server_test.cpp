/*
 * Runs the chain reads, look-ups, notes and linking against a real MariaDB database. The fixture
 * loads the shared headers and creates the two flow procedures before each test; tests then add
 * their own headers, act through Dflow, ServerChain or a direct call, and read the resulting links
 * back. Many cases differ only in letter case, because the server must tell `fa` from `FA` just as
 * the C++ code does.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/creaproc.h"
#include "flows/dflow.h"
#include "flows/flow_lookup_rows.h"
#include "flows/linking.h"
#include "flows/server_chain.h"
#include "flows/test_chains.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"

namespace flows {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The firm's database on the test server with the headers of test_chains.h and the flow
// procedures created.
class MariaDbFlows : public ::testing::Test {
 protected:
  // The update in add() goes by document key, so a second header with the same key would also
  // rewrite the link of the first; the set lets only the first through. The procedures must exist
  // before a test calls them, hence the assertions here.
  void SetUp() override {
    session_.set_outer(&vars_);
    std::set<std::string> written;
    for (const test::Header& h : test::headers()) {
      if (!written.insert(Link{h.fetr, h.fldo, h.nrdo}.key()).second) continue;
      add(h);
    }
    ASSERT_TRUE(creaproc(env_, "addfsd20"));
    ASSERT_TRUE(creaproc(env_, "addfsd21"));
  }
  // Inserts the header, then fills its link, discount and supplier with an update. The binary
  // comparison keeps va/fa 80 from touching va/FA 80.
  void add(const test::Header& h) {
    firm_.header(h.fetr, h.fldo, h.nrdo, fmt::format("{:04}-{:02}-{:02}", h.y, h.m, h.d));
    firm_.exec(
        fmt::format("update fisdoc set ft = '{}', fd = '{}', nd = {}, disc = {}, surs = {} where "
                    "binary fetr = '{}' and binary fldo = '{}' and nrdo = {}",
                    h.ft, h.fd, h.nd, h.disc, h.surs, h.fetr, h.fldo, h.nrdo));
  }
  // Every header's document key and link key, in document-key order.
  Rows links() {
    // lpad to 7 gives the same layout as Link::key(), and a blank kind gives an empty text, as a
    // blank Link does.
    return firm_.rows(
        "select concat(fetr, fldo, lpad(nrdo, 7, ' ')), if(trim(ft) = '', '', "
        "concat(ft, fd, lpad(nd, 7, ' '))) from fisdoc order by binary fetr, binary fldo, nrdo");
  }
  // Tells three outcomes apart: "none" when no header has the key, "" when the header has no link,
  // otherwise the link's key. A failed read also gives "none", but marks the test as failed first.
  std::string link_of(const Link& doc) {
    auto l = chain_.link_of(doc);
    EXPECT_TRUE(l) << (l ? "" : l.error().message);
    return l && *l ? (*l)->key() : "none";
  }
  void call(const char* proc, const Link& d1, const Link& d2) {
    firm_.exec(fmt::format("call {}('{}', '{}', {}, '{}', '{}', {})", proc, d1.ft, d1.fd, d1.nd,
                           d2.ft, d2.fd, d2.nd));
  }

  // The order of these members matters, since they are built from top to bottom: sqs_ takes
  // handles_, messages_ and the database of firm_, env_ takes session_, messages_ and sqs_, and
  // chain_ uses the connection of firm_.
  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  ServerChain chain_{firm_.connection()};
};

TEST_F(MariaDbFlows, ReadChainsWithTheLinkBound) { test::check_chain_reads(chain_); }

// Headers get their client by number alone, so documents of different kinds with the same number
// share one client.
TEST_F(MariaDbFlows, FlowLookupsCountTheCurrentClientsHeadersForTheLevel) {
  for (const test::Header& h : test::headers())
    firm_.exec(
        fmt::format("update fisdoc set dest = {} where nrdo = {}", test::dest_of(h.nrdo), h.nrdo));
  test::check_flow_rows(
      [this](int page, const FlowFilter& f, int64_t ccod) {
        return server_flow_rows(firm_.connection(), page, f, ccod);
      },
      true);
}

// Three headers get client 7, but the look-up must give a single row, carrying the name stored in
// cli for that code.
TEST_F(MariaDbFlows, FlowLookupsNameTheClient) {
  firm_.exec("update fisdoc set dest = 7 where nrdo in (12, 15, 21)");
  firm_.exec("SET SESSION sql_mode=''");  // the client's other columns take their blanks
  firm_.exec("insert into cli (codi, denu) values (7, 'Client Sapte SRL')");
  FlowFrameSettings s;
  FilterInput in;
  in.ccod = 7;
  auto rows = server_flow_rows(firm_.connection(), 1, *setcwhere(1, 1, in, s), 7);
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].name, "Client Sapte SRL");
}

// Mode 0 takes both notes, -1 blanks both, 1 takes only notam and 2 only txt2.
TEST_F(MariaDbFlows, RdTxtReadsTheNotesOfExactlyThatDocument) {
  firm_.exec(
      "update fisdoc set notam = 'livrare luni', txt2 = 'rampa 2' where binary fetr = 'cc' "
      "and binary fldo = 'OF' and nrdo = 12");
  auto notes = server_notes(firm_.connection(), {"cc", "OF", 12});
  ASSERT_TRUE(notes) << notes.error().message;
  ASSERT_TRUE(*notes);
  struct Case {
    int mode;
    const char *notam, *txt2;
  } cases[] = {{0, "livrare luni", "rampa 2"},
               {-1, "", ""},
               {1, "livrare luni", "vechi"},
               {2, "vechi", "rampa 2"}};
  for (const Case& c : cases) {
    // Both texts start as "vechi" in each round, so a note the mode must leave alone can be told
    // from one that was blanked.
    std::string notam = "vechi", txt2 = "vechi";
    apply_notes(c.mode, **notes, notam, txt2);
    EXPECT_EQ(notam, c.notam) << c.mode;
    EXPECT_EQ(txt2, c.txt2) << c.mode;
  }
  // One key differs in the case of the form, the other in the number. Both reads must succeed and
  // find nothing, which is not an error.
  for (const Link& none : {Link{"cc", "of", 12}, Link{"cc", "OF", 13}}) {
    auto missing = server_notes(firm_.connection(), none);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing) << none.key();
  }
}

TEST_F(MariaDbFlows, AChainIsReadOnlyThroughTheLinkOfTheDocumentBeingEntered) {
  // The document being entered is linked to offer 50 (level 1): the chain view holds only
  // that chain, so the list of offer 12's chain is not found.
  Dflow f(1, chain_);
  Entering e{"va", "FA", {"cc", "OF", 50}};
  // The candidate is cc/OF 50 itself, while va/fa 21 links to cc/OF 12, so getckey returns an
  // empty key.
  ASSERT_FALSE(*f.fill1(Link{"va", "fa", 21}.key(), e));
  ASSERT_TRUE(*f.fill1(Link{"cc", "CD", 52}.key(), e));
  // Order 52 was asked for, but nr[2] takes the first level 2 row of the chain, which is order 51.
  EXPECT_EQ(f.nr[2], 51);
  // Linked to an order (level 2), the looked-up document's own link is taken.
  e.header = {"cc", "CD", 15};
  ASSERT_TRUE(*f.fill1(Link{"va", "fa", 21}.key(), e));
  EXPECT_EQ(f.key, Link({"cc", "OF", 12}).key());
}

// No document is being entered here, so the candidate is cc/OF 12 itself. A comparison that
// ignored case would bring va/fa 80 in as a fourth row.
TEST_F(MariaDbFlows, KindsAndFormsCompareExactlyOnTheServer) {
  add({"va", "fa", 80, 2026, 8, 1, "cc", "of", 12, "0", 1});  // a link in another case
  Dflow f(1, chain_);
  ASSERT_TRUE(*f.fill1(Link{"cc", "OF", 12}.key()));
  EXPECT_EQ(f.a.size(), 3u) << "the header linked to cc/of 12 is not of this chain";
  EXPECT_EQ(link_of({"va", "FA", 80}), "none") << "va/FA 80 is not va/fa 80";
}

// Follows one chain from a lone offer through an order to a preparation list. At each step
// engine_link gives the link to insert with the new header, and link_server then completes the
// links and brings the key object up to date.
TEST_F(MariaDbFlows, LinkingGivesTheSameLinksAsTheLocalSteps) {
  add({"cc", "OF", 100, 2026, 6, 1, "", "", 0, "0", 1});
  Dflow f(1, chain_);
  Link header;
  f.del();
  // Offer 100 has no link yet, so no chain is found; nr[1] and fill2 then start one with the offer
  // as its key.
  ASSERT_FALSE(*f.fill1(Link{"cc", "OF", 100}.key()));
  f.nr[1] = 100;
  f.fill2(1);
  // The engine writes the link into the new header as it inserts it.
  const Link offer{"cc", "OF", 100};
  Link written = engine_link(f, offer);
  EXPECT_EQ(written, offer) << "a source of level 1 gives its own key";
  add({"cc", "CD", 101, 2026, 6, 2, written.ft.c_str(), written.fd.c_str(),
       static_cast<int>(written.nd), "0", 1});
  ASSERT_TRUE(link_server(firm_.connection(), f, offer, {"cc", "CD", 101}, {}, header));
  EXPECT_EQ(header, offer);
  EXPECT_EQ(f.xlevel, 2);
  // The list made from the order takes the key object's link.
  f.del();
  const Link order{"cc", "CD", 101};
  // The order's header already links to offer 100, so the chain is found from the order, and the
  // list gets the offer's key rather than the order's.
  ASSERT_TRUE(*f.fill1(order.key()));
  written = engine_link(f, order);
  EXPECT_EQ(written, offer);
  add({"va", "fa", 102, 2026, 6, 3, written.ft.c_str(), written.fd.c_str(),
       static_cast<int>(written.nd), "0", 1});
  ASSERT_TRUE(link_server(firm_.connection(), f, order, {"va", "fa", 102}, {}, header));
  // The offer was inserted without a link and now links to itself, so all three documents share
  // one key.
  EXPECT_EQ(link_of(offer), offer.key());
  EXPECT_EQ(link_of(order), offer.key());
  EXPECT_EQ(link_of({"va", "fa", 102}), offer.key());
  EXPECT_EQ(f.xlevel, 3);
  EXPECT_EQ(f.nr[3], 102);
}

// The call names va/FA 203 as the new document and re/FA 200 as the receipt. Headers linked to
// exactly that receipt lose their link, except these two.
TEST_F(MariaDbFlows, Addfsd20ReleasesExactlyTheOtherDocumentsOfAReceipt) {
  for (const test::Header& h :
       std::vector<test::Header>{{"re", "FA", 200, 2026, 9, 1, "re", "FA", 200, "0", 1},
                                 {"va", "FA", 201, 2026, 9, 2, "re", "FA", 200, "0", 1},
                                 {"va", "BO", 202, 2026, 9, 3, "re", "FA", 200, "0", 1},
                                 {"va", "FA", 203, 2026, 9, 4, "re", "FA", 200, "0", 1},
                                 {"re", "fa", 200, 2026, 9, 5, "re", "FA", 200, "0", 1},
                                 {"ti", "FA", 204, 2026, 9, 6, "re", "fa", 200, "0", 1}})
    add(h);
  call("addfsd20", {"va", "FA", 203}, {"re", "FA", 200});
  const Link receipt{"re", "FA", 200};
  EXPECT_EQ(link_of(receipt), receipt.key()) << "the receipt keeps its link";
  EXPECT_EQ(link_of({"va", "FA", 203}), receipt.key()) << "the new document keeps its link";
  EXPECT_EQ(link_of({"va", "FA", 201}), "");
  EXPECT_EQ(link_of({"va", "BO", 202}), "");
  EXPECT_EQ(link_of({"re", "fa", 200}), "") << "another form of the receipt's number";
  EXPECT_EQ(link_of({"ti", "FA", 204}), Link({"re", "fa", 200}).key())
      << "a link in another case is another chain";
  // A header of an unrelated chain must come through unchanged.
  EXPECT_EQ(link_of({"cc", "CD", 15}), Link({"cc", "OF", 12}).key());
}

// A blank link differs from the target in all three parts, so it moves as well. One equal part is
// enough to keep the old link: cc/OF 12 stays when the target is va/fa 12.
TEST_F(MariaDbFlows, Addfsd21MovesALinkOnlyWhenKindFormAndNumberAllDiffer) {
  struct Case {
    Link before;
    Link target;
    Link after;
  } cases[] = {
      {{"cc", "OF", 12}, {"va", "fa", 21}, {"va", "fa", 21}},
      {{"", "", 0}, {"va", "fa", 21}, {"va", "fa", 21}},
      {{"cc", "OF", 12}, {"cc", "CD", 15}, {"cc", "OF", 12}},  // same kind
      {{"cc", "OF", 12}, {"va", "OF", 15}, {"cc", "OF", 12}},  // same form
      {{"cc", "OF", 12}, {"va", "fa", 12}, {"cc", "OF", 12}},  // same number
      {{"cc", "OF", 12}, {"cc", "of", 13}, {"cc", "OF", 12}},  // same kind, form in other case
  };
  int n = 300;
  for (const Case& c : cases) {
    // Each case gets its own order, 301 to 306, so no case sees a link left by another.
    ++n;
    add({"cc", "CD", n, 2026, 10, 1, c.before.ft.c_str(), c.before.fd.c_str(),
         static_cast<int>(c.before.nd), "0", 1});
    call("addfsd21", {"cc", "CD", n}, c.target);
    EXPECT_EQ(link_of({"cc", "CD", n}), c.after.key())
        << c.before.key() << " -> " << c.target.key();
  }
  // A document 1 that does not exist changes nothing.
  const Rows before = links();
  call("addfsd21", {"cc", "CD", 999}, {"va", "fa", 21});
  // links() covers the whole header table, so a stray write to another document would show as
  // well.
  EXPECT_EQ(links(), before);
}

// dflow_level takes no flag and must agree with a Dflow built with avdflow on. With the flag off,
// only the two `to` rows drop to 0, while re/FA is 0 in both.
TEST_F(MariaDbFlows, TheServerFunctionCountsHandOverNotesWhateverTheFlagSays) {
  Dflow off(1, chain_, false);
  Dflow on(1, chain_, true);
  const std::pair<const char*, const char*> pairs[] = {{"cc", "OF"}, {"cc", "CD"}, {"va", "fa"},
                                                       {"va", "FA"}, {"to", "av"}, {"to", "AV"},
                                                       {"re", "FA"}};
  for (const auto& [ft, fd] : pairs) {
    const Rows server = firm_.rows(fmt::format("select dflow_level('{}', '{}')", ft, fd));
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0][0], std::to_string(on.level(ft, fd))) << ft << "/" << fd;
    const bool hand_over = std::string(ft) == "to";
    EXPECT_EQ(off.level(ft, fd), hand_over ? 0 : on.level(ft, fd)) << ft << "/" << fd;
  }
}

// SetUp has already created both procedures, so the last notice is the one for addfsd21. Repeated
// calls and an unknown name must return false without a further notice, and the database must
// still hold exactly two routines.
TEST_F(MariaDbFlows, ASecondCreaprocCreatesNothing) {
  const size_t shown = messages_.texts("ww").size();
  EXPECT_EQ(messages_.texts("ww")[shown - 1], "Procedure addfsd21 created.");
  EXPECT_FALSE(creaproc(env_, "addfsd20"));
  EXPECT_FALSE(creaproc(env_, "addfsd21"));
  EXPECT_FALSE(creaproc(env_, "nosuchprocedure"));
  EXPECT_EQ(messages_.texts("ww").size(), shown);
  EXPECT_EQ(firm_.rows("select count(*) from information_schema.routines where routine_schema = "
                       "database() and routine_name in ('addfsd20', 'addfsd21')"),
            (Rows{{"2"}}));
}

}  // namespace
}  // namespace flows
