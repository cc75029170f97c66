// The line cursor of the SQL back end reads the lines of the state's document from the kind's
// view, and opening a document reads its header from the server.
#include "transactions/document_writer/caxtr.h"

#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"

namespace trans {
namespace {

// Gives each test a server firm with two documents of number 5, one of kind va with three lines
// and one of kind re with a single line, so that a fill ignoring the rest of the key would show.
// The container has a view for each kind. sqs is declared after firm, handles and messages because
// its initializer uses them, and members are built in declaration order.
class MariaDbCaxtr : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    rt::dbc::ConnectionEntry cn1;
    cn1.name = "cn1";
    cn1.connect_string = firm.db().connection_string();
    container.connections.push_back(cn1);
    for (const char* kind : {"va", "re"}) {
      rt::dbc::ViewEntry v;
      v.name = std::string("linii_") + kind;
      v.sql =
          "select fetr, fldo, nrdo, No, artnr, cant, lp, tl, prun, lot from tran where "
          "fetr = ?m.fetr and fldo = ?m.fldo and nrdo = ?m.nrdo order by No";
      v.remote = true;
      v.connection = "cn1";
      v.tables = "tran";
      container.views.push_back(v);
    }
    for (int no = 1; no <= 3; ++no) {
      sql::test::Line l;
      l.fetr = "va";
      l.nrdo = 5;
      l.no = no;
      l.artnr = 100 + no;
      // Quantities run 1.5, 2.5, 3.5, so each line can be told apart.
      l.cant = std::to_string(no) + ".5";
      firm.line(l);
    }
    sql::test::Line other;
    other.fetr = "re";
    other.fldo = "NR";
    other.nrdo = 5;
    other.no = 9;
    firm.line(other);
    firm.exec("update fisdoc set surs = 42, nota = 'PRIMA' where fetr = 'va' and nrdo = 5");
  }

  sql::test::ServerFirm firm;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  rt::dbc::Catalogue container;
  State state;
};

TEST_F(MariaDbCaxtr, TheDocumentsHeaderAndLinesComeFromTheServer) {
  state.doc.fetr = "va";
  state.doc.fldo = "FA";
  state.doc.nrdo = 5;
  // The constructor already fills the cursor, so the key is set in the state before it.
  CAXTR lines({session, sqs, messages}, container, state, "linii_va", false);
  ASSERT_TRUE(lines.status()) << lines.status().error().message;
  auto got = open_document_on_server(sqs, state, lines);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_FALSE(state.doc.first);
  EXPECT_EQ(state.doc.surs, rt::Decimal(42));
  EXPECT_EQ(state.doc.nota.substr(0, 5), "PRIMA");
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0].artnr, rt::Decimal(101));
  EXPECT_EQ((*got)[2].cant, *rt::Decimal::parse("3.5"));
  EXPECT_EQ((*got)[1].fetr, "va");

  // Another kind's view, another document.
  state.doc = Document{};
  state.doc.fetr = "re";
  state.doc.fldo = "NR";
  state.doc.nrdo = 5;
  // retarget() fills at once from the new key; the open below then fills the same view again after
  // reading the header.
  ASSERT_TRUE(lines.retarget("linii_re"));
  got = open_document_on_server(sqs, state, lines);
  ASSERT_TRUE(got) << got.error().message;
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0].fetr, "re");

  // A document the server does not have is new.
  state.doc = Document{};
  state.doc.fetr = "va";
  state.doc.fldo = "FA";
  state.doc.nrdo = 6;
  // The adapter still has the re view here, which does not matter: with no header row the function
  // returns before the refill.
  got = open_document_on_server(sqs, state, lines);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->empty());
  EXPECT_TRUE(state.doc.first);
}

TEST_F(MariaDbCaxtr, AViewNotInTheContainerIsAnErrorNamingIt) {
  CAXTR lines({session, sqs, messages}, container, state, "linii_xx", false);
  // A failed fill leaves a usable object whose status() has the error, and lines() reports it
  // instead of giving an empty list.
  EXPECT_FALSE(lines.status());
  EXPECT_NE(lines.status().error().message.find("linii_xx"), std::string::npos);
  EXPECT_FALSE(lines.lines());
}

}  // namespace
}  // namespace trans
