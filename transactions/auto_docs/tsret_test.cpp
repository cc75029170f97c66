/*
 * Sends rows through tsret_all over document tables made in a temporary directory, then reads the
 * tables back to see what was kept. The fixture ties one session and one State to the stock, the
 * line writer and the header writer, so a row passes through all of them. The cases cover a
 * refused line among good ones, an automatic document, and a header locked by a second session.
 */
#include "transactions/auto_docs/tsret.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// Stock and LineWriter sit in optionals because they need settings that SetUp prepares. They are
// declared after the session, messages and state they are built on, so they are destroyed first;
// numbering likewise stands before header, which takes it.
class TsretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the wait short when the last test holds the header's lock.
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    // Only 10 and 20 are added; the first test uses 99 as the line that gets refused.
    for (int a : {10, 20}) test::add_article(session, a);
    StockSettings st;
    st.layout = test::lot_layout();
    stock.emplace(session, messages, state, st);
    WriterSettings ws;
    ws.dpath = dpath;
    lines.emplace(session, messages, state, *stock, nullptr, ws);
    state.doc.fetr = "tr";
    state.doc.fldo = "AA";
    state.doc.nrdo = 4;
    state.doc.dest = 9;
    state.doc.first = false;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex("tr");
  }
  Line row(int artnr, int cant) {
    Line l;
    l.artnr = artnr;
    l.cant = cant;
    l.prun = 2;
    l.lp = 1;
    return l;
  }
  // Rows marked deleted are left out, so a line that was taken back does not show here.
  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Stock> stock;
  std::optional<LineWriter> lines;
  Numbering numbering{session, messages, state};
  HeaderWriter header{session, messages, state, numbering, HeaderSettings{}};
};

// The refused row stands in the middle, which shows that the loop goes on after a refusal. Its
// index counts from 0, so 99 is reported as 1, and the two written rows give two tro and tri
// pairs.
TEST_F(TsretTest, ARefusedLineIsCountedAndSaidAndWritesNothing) {
  WriteResult r = tsret_all(*lines, state, messages, &header, false, true,
                            {row(10, 2), row(99, 1), row(20, 3)});
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(r.refused, 1);
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_EQ(r.refusals[0].first, 1u);
  EXPECT_TRUE(messages.texts("ww").back().starts_with("Pozitii neinregistrate: 1 din 3"));
  std::vector<std::string> kinds;
  for (auto& l : live("tran")) kinds.push_back(l["fetr"].text().substr(0, 3));
  EXPECT_EQ(kinds, (std::vector<std::string>{"tro", "tri", "tro", "tri"}));
  EXPECT_EQ(live("fisdoc").size(), 1u);  // the header rewritten outside an automatic document
  EXPECT_EQ(live("fisdoc")[0]["td"].text(), "c ");
}

// With automat true tsret returns before updfsd, so fisdoc stays empty. The place type is set
// before the save, hence the two blanks in doc.td.
TEST_F(TsretTest, AllWrittenSaysNothingAndAnAutomaticDocumentLeavesItsHeader) {
  WriteResult r = tsret_all(*lines, state, messages, &header, true, false, {row(10, 2)});
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(r.refused, 0);
  EXPECT_TRUE(messages.texts("ww").empty() ||
              !messages.texts("ww").back().starts_with("Pozitii neinregistrate"));
  EXPECT_TRUE(live("fisdoc").empty());
  EXPECT_EQ(state.doc.td, "  ");
}

TEST_F(TsretTest, ALineWhoseHeaderRewriteFailsIsTakenBackAndCountedRefused) {
  // This first line goes through so that fisdoc has a record 1 for the other session to lock.
  WriteResult first = tsret_all(*lines, state, messages, &header, false, false, {row(10, 2)});
  ASSERT_EQ(first.written, 1);
  ASSERT_EQ(live("fisdoc").size(), 1u);
  const auto lines_before = test::rows(session, "tran").size();
  const auto stock_before = test::stock_of(session, "stoc", test::lot_layout()).qty;

  // Another station holds the header while the next line is saved.
  rt::Session other;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto headers = other.use(test::table_path(dpath, "fisdoc"), o);
  ASSERT_TRUE(headers);
  auto held = (*headers)->rlock(1);
  ASSERT_TRUE(held && *held);
  // The steps before the stock (the recipe's consumption) hear that the line was not recorded.
  struct Steps : Hooks {
    int not_recorded = 0;
    void line_not_recorded(State&) override { ++not_recorded; }
  } steps;
  lines->set_hooks(&steps);
  messages.clear();
  // The line itself is saved, then updfsd fails on the held record and take_back undoes the line.
  WriteResult r = tsret_all(*lines, state, messages, &header, false, false, {row(20, 3)});
  EXPECT_EQ(steps.not_recorded, 1);
  (*headers)->unlock();
  EXPECT_EQ(r.written, 0);
  EXPECT_EQ(r.refused, 1);
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_FALSE(r.refusals[0].second.empty());
  EXPECT_TRUE(messages.texts("ww").back().starts_with("Pozitii neinregistrate: 1 din 1"));
  // Nothing of the line stays: its two halves are marked removed and its stock is back.
  std::vector<std::string> kinds;
  for (auto& l : live("tran")) kinds.push_back(l["fetr"].text().substr(0, 3));
  EXPECT_EQ(kinds, (std::vector<std::string>{"tro", "tri"}));
  // The count includes deleted records: both halves were appended and then marked, so the table is
  // two longer.
  EXPECT_EQ(test::rows(session, "tran").size(), lines_before + 2);
  auto stock_after = test::stock_of(session, "stoc", test::lot_layout()).qty;
  // Taking the line back can leave an entry with quantity 0 that was not there before, so zeros
  // are dropped before comparing.
  std::erase_if(stock_after, [](const auto& kv) { return kv.second == rt::Decimal(0); });
  EXPECT_EQ(stock_after, stock_before);
  auto diff = test::stock_differences(session, test::lot_layout(), &fttip);
  EXPECT_TRUE(diff.empty()) << ::testing::PrintToString(diff);
}

}  // namespace
}  // namespace trans
