/*
 * Writes documents through the line writer into local tables in a temporary folder, then reads
 * them back with open_document. The fixture's stock, writer and tests share one session and one
 * state, so document() has to set the key before save() or open_document() uses it. Header rows
 * are inserted directly, because no document hooks are set on the writer.
 */
#include "transactions/document_writer/document_open.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class DocumentOpenTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_tables(dir().string());
    test::open_tables(session, dir().string());
    for (int a : {10, 20}) test::add_article(session, a);
    StockSettings st;
    st.layout = test::lot_layout();
    stock.emplace(session, messages, state, st);
    writer.emplace(session, messages, state, *stock, nullptr, WriterSettings{});
  }
  void document(const char* ft, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.setfex(ft);
  }
  void save(int artnr, const char* cant) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = 1;
    state.line.prun = 2;
    ASSERT_TRUE(writer->save().written);
  }

  // These are declared before the optionals that are built on them, so they are destroyed after
  // them.
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Stock> stock;
  std::optional<LineWriter> writer;
};

TEST_F(DocumentOpenTest, TheHeaderAndTheLiveLinesOfTheDocumentAreRead) {
  document("re", 1);
  save(10, "5");
  save(20, "1");
  document("re", 2);  // another document's line is not read
  save(10, "9");
  document("ts", 1);
  state.doc.dest = 4;
  save(10, "1");
  save(20, "2");
  // Line numbers run on across documents: 1 and 2 went to receipt 1 and 3 to receipt 2, so 4 is
  // the transfer's line of article 10.
  ASSERT_TRUE(writer->remove(4).written);  // the first transfer line (and its half) go
  ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", rt::Value::character("re")},
                                             {"fldo", rt::Value::character("AA")},
                                             {"nrdo", rt::Value::numeric(1)},
                                             {"surs", rt::Value::numeric(77)},
                                             {"nota", rt::Value::character("NOTA")}}));
  ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", rt::Value::character("ts")},
                                             {"fldo", rt::Value::character("AA")},
                                             {"nrdo", rt::Value::numeric(1)},
                                             {"dest", rt::Value::numeric(4)}}));

  // Resetting the document leaves only its key, so surs and nota below can only come from the
  // header row.
  document("re", 1);
  auto lines = open_document(session, state);
  ASSERT_TRUE(lines) << lines.error().message;
  EXPECT_FALSE(state.doc.first);
  EXPECT_EQ(state.doc.surs, rt::Decimal(77));
  // Comparing four characters keeps the check independent of any padding after the text.
  EXPECT_EQ(state.doc.nota.substr(0, 4), "NOTA");
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].artnr, rt::Decimal(10));
  EXPECT_EQ((*lines)[0].no, rt::Decimal(1));
  EXPECT_EQ((*lines)[1].cant, dec("1"));

  document("ts", 1);
  lines = open_document(session, state);
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].fetr, "tso");
  EXPECT_EQ((*lines)[0].artnr, rt::Decimal(20));

  // Sale 5 has neither header nor lines: the call succeeds with an empty list.
  document("va", 5);
  lines = open_document(session, state);
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->empty());
  EXPECT_TRUE(state.doc.first);
}

}  // namespace
}  // namespace trans
