// A saved document opened from the test server: its header into the state with its logicals as
// logicals, its own lines in the order they were written (each with the server's `No`), a
// number no header holds a new document, and a key that is text of the clerk's never read as
// SQL.
#include "transactions/document_writer/server_document_open.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class MariaDbServerDocumentOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    test::make_local_kinds(session, dpath);
    test::kind_row(session, "re", "AA");
    station.emplace(session, messages, firm.db().connection_string(), firm.db().name(), profile,
                    dpath);
    ASSERT_TRUE(station->ok());
  }
  // A new receipt numbered by the server, from supplier `surs`, with lines (article, quantity).
  void receipt(int surs, std::vector<std::pair<int, const char*>> lines) {
    State& s = station->state;
    s.doc.surs = surs;
    ASSERT_TRUE(station->numbering.inrmx() && station->numbering.inrdo());
    for (const auto& [artnr, cant] : lines) {
      s.line = Line{};
      s.line.artnr = artnr;
      s.line.lp = 1;
      s.line.prun = dec("2.5");
      s.line.cant = dec(cant);
      s.line.tva = 19;
      ASSERT_TRUE(station->writer.save().written);
    }
  }
  // The state asks for the document re/`fldo`/`nrdo` and knows nothing else of it.
  static void asking(State& s, const char* fldo, int nrdo) {
    s.doc.fetr = "re";
    s.doc.fldo = fldo;
    s.doc.nrdo = nrdo;
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile, /*islot=*/true};
  tst::TempDir dir;
  std::string dpath = dir.path().string() + "/";
  rt::Session session;
  lib::ScriptedMessages messages;
  std::optional<test::ServerStation> station;
};

TEST_F(MariaDbServerDocumentOpen, TheHeaderAndTheDocumentsOwnLinesAreRead) {
  receipt(2, {{10, "4"}, {20, "1.5"}});
  receipt(3, {{10, "9"}});  // the next receipt's line is not the first one's
  firm.exec("update fisdoc set vali = 1, nota = 'de verificat' where nrdo = 1");
  const auto nos = firm.rows("select no from tran where nrdo = 1 order by no");
  ASSERT_EQ(nos.size(), 2u);

  State s;
  asking(s, "AA", 1);
  auto lines = open_server_document(*station->link, s);
  ASSERT_TRUE(lines) << lines.error().message;
  EXPECT_FALSE(s.doc.first);
  EXPECT_EQ(s.doc.surs, rt::Decimal(2));
  EXPECT_TRUE(s.doc.vali);  // kept as 1 on the server
  EXPECT_EQ(lib::trimmed(s.doc.nota), "de verificat");
  EXPECT_EQ(s.doc.data, *rt::Date::from_dtos("20261201"));
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].artnr, rt::Decimal(10));
  EXPECT_EQ((*lines)[0].cant, dec("4"));
  EXPECT_EQ((*lines)[0].prun, dec("2.5"));
  EXPECT_EQ((*lines)[0].no.to_string(), nos[0][0]);
  EXPECT_EQ((*lines)[1].artnr, rt::Decimal(20));
  EXPECT_EQ((*lines)[1].cant, dec("1.5"));
  EXPECT_EQ((*lines)[1].no.to_string(), nos[1][0]);
  EXPECT_EQ(lib::trimmed((*lines)[1].fetr), "re");
}

TEST_F(MariaDbServerDocumentOpen, ANumberNoHeaderHoldsIsANewDocument) {
  receipt(2, {{10, "4"}});
  const char* forms[] = {"AA", "AB", "AA' or '1'='1", "AA\\"};
  for (const char* fldo : forms) {
    SCOPED_TRACE(fldo);
    State s;
    asking(s, fldo, std::string(fldo) == "AA" ? 2 : 1);
    s.doc.first = true;
    s.doc.surs = 7;  // what the clerk typed stays
    auto lines = open_server_document(*station->link, s);
    ASSERT_TRUE(lines) << lines.error().message;
    EXPECT_TRUE(s.doc.first);
    EXPECT_TRUE(lines->empty());
    EXPECT_EQ(s.doc.surs, rt::Decimal(7));
  }
  EXPECT_EQ(firm.one("select count(*) from fisdoc"), "1");
  EXPECT_EQ(firm.one("select count(*) from tran"), "1");
}

TEST_F(MariaDbServerDocumentOpen, ALineIsReadOnlyAsALineOfTheDocumentInEntry) {
  receipt(2, {{10, "4"}});
  receipt(3, {{20, "6"}});
  const std::string first = firm.one("select no from tran where nrdo = 1");
  const std::string other = firm.one("select no from tran where nrdo = 2");
  State s;
  asking(s, "AA", 1);
  struct Case {
    std::string no;
    bool found;
  };
  const Case cases[] = {{first, true}, {other, false}, {"999999", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    auto line = server_document_line(*station->link, s, *rt::Decimal::parse(c.no));
    ASSERT_TRUE(line) << line.error().message;
    ASSERT_EQ(line->has_value(), c.found);
    if (!c.found) continue;
    EXPECT_EQ((*line)->artnr, rt::Decimal(10));
    EXPECT_EQ((*line)->cant, dec("4"));
    EXPECT_EQ((*line)->no.to_string(), first);
  }
}

}  // namespace
}  // namespace trans
