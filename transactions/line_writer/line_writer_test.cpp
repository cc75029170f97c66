#include "transactions/line_writer/line_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Records what the steps saw and answers from its switches.
class ScriptedHooks : public Hooks {
 public:
  bool qmatnou(State&, int a) override {
    ++qmatnou_calls;
    EXPECT_EQ(a, 0);
    return qmatnou_answer;
  }
  rt::Result<bool> new_document(State&) override {
    ++new_documents;
    if (status) {
      EXPECT_TRUE(status->read(dpath));
      mark_seen = status->last().stare;
    }
    return new_document_answer;
  }
  rt::Result<bool> after_line(State&) override {
    ++after_lines;
    return true;
  }
  bool qmatnou_answer = true;
  bool new_document_answer = true;
  int qmatnou_calls = 0, new_documents = 0, after_lines = 0;
  data::NetworkStatus* status = nullptr;
  std::string dpath;
  std::string mark_seen;
};

class LineWriterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.settings().lock_retry_ms = 100;
    test::make_tables(folder());
    test::open_tables(session, folder());
    for (int a : {10, 20}) test::add_article(session, a);
    StockSettings st;
    st.layout = layout;
    stock.emplace(session, messages, state, st);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    ASSERT_TRUE(status->ini(folder()));
    WriterSettings ws;
    ws.dpath = folder();
    ws.lock_wait = std::chrono::milliseconds(100);
    writer.emplace(session, messages, state, *stock, &*status, ws);
    hooks.status = &*status;
    hooks.dpath = folder();
    writer->set_hooks(&hooks);
  }
  // The data folder, with its trailing separator as the folder roles keep it.
  std::string folder() const { return dir().string() + "/"; }

  void document(const char* ft, const char* fldo, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.data = *rt::Date::from_dtos("20260310");
    state.setfex(ft);
  }
  void line(int artnr, const char* cant, int lp = 1, const char* prun = "2") {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = lp;
    state.line.prun = dec(prun);
    state.line.prva = dec("3");
  }
  LineResult save(int artnr, const char* cant, int lp = 1) {
    line(artnr, cant, lp);
    return writer->save();
  }
  std::string key(int artnr, int lp, const char* tl = "  ", const char* prun = "2") {
    data::StockKeyParts p{artnr, tl, lp, dec(prun), {}, ""};
    return *data::stock_key(layout, p);
  }
  std::map<std::string, rt::Decimal> stock_rows() {
    return test::stock_of(session, "stoc", layout).qty;
  }
  void expect_stock_equals_lines() {
    auto diff = test::stock_differences(session, layout, &fttip);
    EXPECT_TRUE(diff.empty()) << ::testing::PrintToString(diff);
  }
  int32_t recno_of(const char* fetr, int no) {
    auto lines = test::rows(session, "tran");
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]["fetr"].text() == std::string(fetr) + std::string(3 - strlen(fetr), ' ') &&
          lines[i]["no"].number() == rt::Decimal(no))
        return static_cast<int32_t>(i + 1);
    }
    ADD_FAILURE() << "no line " << fetr << " " << no;
    return 0;
  }

  data::StockKeyLayout layout = test::lot_layout();
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  ScriptedHooks hooks;
  std::optional<Stock> stock;
  std::optional<data::NetworkStatus> status;
  std::optional<LineWriter> writer;
};

TEST_F(LineWriterTest, SavedLinesAreNumberedAndMoveTheirStock) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  EXPECT_FALSE(state.doc.first);
  LineResult second = save(20, "2", 2);
  ASSERT_TRUE(second.written) << second.message;
  EXPECT_EQ(second.no, 2);
  EXPECT_EQ(hooks.new_documents, 1);  // the number and header steps run for the first line
  EXPECT_EQ(hooks.after_lines, 2);
  EXPECT_EQ(hooks.mark_seen, "ADAUGARE DOCUMENT NOU");
  ASSERT_TRUE(status->read(folder()));
  EXPECT_EQ(status->last().stare, "");  // released
  document("va", "FA", 1);
  LineResult sale = save(10, "1.5");
  ASSERT_TRUE(sale.written) << sale.message;
  EXPECT_EQ(sale.no, 1);
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("3.5"));
  EXPECT_EQ(state.line.artnr, rt::Decimal(0));  // the line was cleared for the next one
  auto lines = test::rows(session, "tran");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["fetr"].text(), "va ");
  EXPECT_EQ(lines[2]["fldo"].text(), "FA");
  EXPECT_EQ(lines[2]["cant"].number(), dec("1.5"));
  EXPECT_EQ(lines[2]["prva"].number(), dec("3"));
  expect_stock_equals_lines();
}

TEST_F(LineWriterTest, ATransferIsTwoRecordsWithOneNumber) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  document("ts", "TS", 1);
  state.doc.td = "c ";
  state.doc.dest = 7;
  LineResult r = save(10, "2");
  ASSERT_TRUE(r.written) << r.message;
  auto lines = test::rows(session, "tran");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["fetr"].text(), "tso");
  EXPECT_EQ(lines[2]["fetr"].text(), "tsi");
  EXPECT_EQ(lines[1]["no"].number(), lines[2]["no"].number());
  EXPECT_EQ(lines[2]["tl"].text(), "c ");
  EXPECT_EQ(lines[2]["lp"].number(), rt::Decimal(7));
  EXPECT_EQ(stock_rows()[key(10, 7, "c ")], dec("2"));
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("3"));
  expect_stock_equals_lines();

  // Deleted: both halves keep their kind in capitals, and the stock goes back.
  LineResult gone = writer->remove(recno_of("tso", 1));
  ASSERT_TRUE(gone.written) << gone.message;
  lines = test::rows(session, "tran");
  EXPECT_EQ(lines[1]["fetr"].text(), "TSO");
  EXPECT_EQ(lines[2]["fetr"].text(), "TSI");
  EXPECT_TRUE(lines[1]["*deleted"].logical());
  EXPECT_TRUE(lines[2]["*deleted"].logical());
  EXPECT_EQ(stock_rows()[key(10, 7, "c ")], dec("0"));
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("5"));
  expect_stock_equals_lines();
}

TEST_F(LineWriterTest, AChangeMovesTheDifferenceAndBothKeysWhenTheKeyChanged) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  document("va", "FA", 1);
  ASSERT_TRUE(save(10, "2").written);
  struct Case {
    int artnr;
    const char* cant;
    int lp;
    const char* prun;
    const char* lot;
  };
  const Case cases[] = {
      {10, "3", 1, "2", ""},    // quantity
      {10, "3", 2, "2", ""},    // place
      {10, "3", 2, "4", ""},    // price
      {10, "1", 2, "4", "L7"},  // lot
      {20, "1", 1, "2", ""},    // article
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.artnr << " " << c.cant << " " << c.lp);
    document("va", "FA", 1);
    state.doc.first = false;
    line(c.artnr, c.cant, c.lp, c.prun);
    state.line.lot = c.lot;
    LineResult r = writer->change(recno_of("va", 1));
    ASSERT_TRUE(r.written) << r.message;
    expect_stock_equals_lines();
    auto lines = test::rows(session, "tran");
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["cant"].number(), dec(c.cant));
    EXPECT_EQ(lines[1]["lp"].number(), rt::Decimal(c.lp));
  }
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("5"));
}

TEST_F(LineWriterTest, TheQuantityOfASavedLineEditsThroughAChange) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  document("ts", "TS", 1);
  state.doc.dest = 6;
  line(10, "2", 1, "2");
  state.line.lot = "L1";
  state.line.prva = dec("4.5");
  ASSERT_TRUE(writer->save().written);
  state.doc.first = false;
  LineResult r = writer->edit_quantity(recno_of("tso", 1), dec("3"));
  ASSERT_TRUE(r.written) << r.message;
  auto lines = test::rows(session, "tran");
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(lines[i]["cant"].number(), dec("3"));
    EXPECT_EQ(lines[i]["lot"].text().substr(0, 2), "L1");  // the rest of the line stays
    EXPECT_EQ(lines[i]["prva"].number(), dec("4.5"));
  }
  EXPECT_EQ(lines[2]["lp"].number(), rt::Decimal(6));
  EXPECT_EQ(stock_rows()[key(10, 6)], rt::Decimal(0));  // other lot
  expect_stock_equals_lines();
}

TEST_F(LineWriterTest, RefusalsWriteAndMoveNothing) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  auto lines_before = test::rows(session, "tran").size();
  auto stock_before = stock_rows();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void()> undo;
    const char* message;
  };
  rt::Session other;
  data::NetworkStatus other_status(other, messages, data::StationId{"PC2#ion", 3});
  const Case cases[] = {
      {"another station's mark",
       [&] { ASSERT_TRUE(other_status.write(folder(), "IESIRE.AUTOMATA")); },
       [&] { ASSERT_TRUE(other_status.write(folder(), "")); },
       "IESIRE.AUTOMATA la : PC2/3 blocheaza fisierele!"},
      {"a quantity too large", [&] { state.line.cant = dec("10000000"); }, [] {},
       "Cantitatea depaseste 9999999.999!"},
      {"an issue beyond stock at level 3",
       [&] {
         stock->settings().stnegw = 3;
         state.line.cant = 9;
       },
       [&] { stock->settings().stnegw = 1; }, "Nu s-a inregistrat tranzactia."},
      {"an unknown article", [&] { state.line.artnr = 99; }, [] {},
       "Nu s-a inregistrat tranzactia."},
      {"no article defined for a new stock row",
       [&] {
         state.line.lp = 5;
         hooks.qmatnou_answer = false;
       },
       [&] { hooks.qmatnou_answer = true; }, "Nu s-a inregistrat tranzactia."},
      {"the header step refuses", [&] { hooks.new_document_answer = false; },
       [&] { hooks.new_document_answer = true; }, "Nu s-a inregistrat tranzactia."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document("va", "FA", 2);
    line(10, "1");
    c.arrange();
    LineResult r = writer->save();
    c.undo();
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(r.moved.empty());
    EXPECT_EQ(test::rows(session, "tran").size(), lines_before);
    EXPECT_EQ(stock_rows(), stock_before);
    ASSERT_TRUE(status->read(folder()));
    EXPECT_EQ(status->last().stare, "");  // the new document's mark was released
  }
  // The exception condition lets a line beyond stock through at level 3.
  stock->settings().stnegw = 3;
  stock->settings().stnegexc = *data::Condition::parse("artnr = 10 .and. cant = 9");
  document("va", "FA", 2);
  LineResult through = save(10, "9");
  EXPECT_TRUE(through.written) << through.message;
  expect_stock_equals_lines();
}

TEST_F(LineWriterTest, ACorrectionDoesNotWarn) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "1").written);
  stock->settings().stnegw = 2;
  document("va", "FA", 1);
  ASSERT_TRUE(save(10, "1").written);
  messages.clear();
  document("va", "FA", 1);
  state.doc.first = false;
  line(10, "4");
  LineResult r = writer->change(recno_of("va", 1));
  ASSERT_TRUE(r.written) << r.message;
  for (const std::string& t : messages.texts("ww"))
    EXPECT_EQ(t.find("Stocul va fi"), std::string::npos) << t;
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("-3"));
  // A new sale beyond stock does.
  LineResult more = save(10, "1");
  ASSERT_TRUE(more.written);
  bool warned = false;
  for (const std::string& t : messages.texts("ww")) warned |= t.starts_with("Stocul va fi negativ");
  EXPECT_TRUE(warned);
}

TEST_F(LineWriterTest, ARecordThatCannotBeWrittenTakesItsStockBack) {
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "5").written);
  rt::Session other;
  other.settings().lock_retry_ms = 50;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto tran = other.use(test::table_path(folder(), "tran"), o);
  ASSERT_TRUE(tran);
  ASSERT_TRUE(*(*tran)->flock());
  document("va", "FA", 1);
  LineResult r = save(10, "2");
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(r.moved.empty());
  (*tran)->unlock();
  EXPECT_EQ(stock_rows()[key(10, 1)], dec("5"));
  EXPECT_EQ(test::rows(session, "tran").size(), 1u);
  ASSERT_TRUE(status->read(folder()));
  EXPECT_EQ(status->last().stare, "");
}

TEST_F(LineWriterTest, ALineOfABufferKindDeletesTheBufferMarker) {
  const auto marker = dir() / "tamponok.mem";
  std::ofstream(marker) << "x";
  document("re", "NR", 1);
  ASSERT_TRUE(save(10, "1").written);
  EXPECT_TRUE(std::filesystem::exists(marker));
  writer->settings().kind_row.tampon = true;
  ASSERT_TRUE(save(10, "1").written);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// Another station at work in the same folder: its own session, stock and writer.
struct OtherStation {
  explicit OtherStation(const std::string& dpath, const data::StockKeyLayout& layout) {
    session.settings().lock_retry_ms = 100;
    test::open_tables(session, dpath);
    StockSettings st;
    st.layout = layout;
    stock.emplace(session, messages, state, st);
    WriterSettings ws;
    ws.dpath = dpath;
    ws.lock_wait = std::chrono::milliseconds(100);
    writer.emplace(session, messages, state, *stock, nullptr, ws);
  }
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Stock> stock;
  std::optional<LineWriter> writer;
};

// Runs `act` once, right after the writer recorded a line's first record.
class OnRecorded : public SettlementStep {
 public:
  explicit OnRecorded(std::function<void()> act) : act_(std::move(act)) {}
  rt::Status recorded(State&, int) override {
    if (auto act = std::exchange(act_, nullptr)) act();
    return rt::Status::ok();
  }

 private:
  std::function<void()> act_;
};

TEST_F(LineWriterTest, ATransferIsNotChangedOrDeletedBetweenItsTwoHalves) {
  enum class Act { Change, Remove };
  for (Act act : {Act::Change, Act::Remove}) {
    SCOPED_TRACE(act == Act::Change ? "change" : "remove");
    tst::TempDir other_dir;
    const std::string dpath = other_dir.path().string() + "/";
    test::make_tables(dpath);
    rt::Session s;
    s.settings().lock_retry_ms = 100;
    test::open_tables(s, dpath);
    test::add_article(s, 10);
    lib::ScriptedMessages m;
    State st;
    StockSettings ss;
    ss.layout = layout;
    Stock here(s, m, st, ss);
    WriterSettings ws;
    ws.dpath = dpath;
    ws.lock_wait = std::chrono::milliseconds(100);
    LineWriter w(s, m, st, here, nullptr, ws);
    OtherStation other(dpath, layout);

    st.doc = Document{};
    st.doc.fetr = "ts";
    st.doc.fldo = "TS";
    st.doc.nrdo = 102;
    st.doc.td = "c ";
    st.doc.dest = 3;
    st.setfex("ts");
    st.line = Line{};
    st.line.artnr = 10;
    st.line.cant = dec("4");
    st.line.lp = 1;
    st.line.prun = 1;
    // The other station takes the issuing half it sees in the table while the receiving half
    // is still to come.
    LineResult theirs;
    OnRecorded step([&] {
      other.state.doc = st.doc;
      other.state.doc.first = false;
      other.state.setfex("ts");
      other.state.line = st.line;
      other.state.line.cant = dec("0.125");
      const auto issuing = static_cast<int32_t>(*s.area("tran")->table().refresh_count());
      theirs = act == Act::Change ? other.writer->change(issuing) : other.writer->remove(issuing);
    });
    here.set_settlement(&step);
    LineResult mine = w.save();
    ASSERT_TRUE(mine.written) << mine.message;
    here.set_settlement(nullptr);

    // Whatever the other station was let do, the stock is what the lines imply and both halves
    // stand or go together, with one quantity.
    auto diff = test::stock_differences(s, layout, &fttip);
    EXPECT_TRUE(diff.empty()) << ::testing::PrintToString(diff) << " (" << theirs.message << ")";
    int live = 0;
    std::set<std::string> quantities;
    for (auto& row : test::rows(s, "tran")) {
      if (row["*deleted"].logical()) continue;
      ++live;
      quantities.insert(row["cant"].number().to_string());
    }
    EXPECT_TRUE(live == 0 || live == 2) << live << " live records";
    EXPECT_LE(quantities.size(), 1u) << ::testing::PrintToString(quantities);
  }
}

TEST_F(LineWriterTest, ManyLinesAnswerCountsAndRefusalsByLine) {
  document("re", "NR", 1);
  std::vector<Line> lines(3);
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].artnr = i == 1 ? 99 : 10;
    lines[i].cant = 1;
    lines[i].lp = 1;
    lines[i].prun = 2;
  }
  WriteResult r = writer->save_all(lines);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(r.refused, 1);
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_EQ(r.refusals[0].first, 1u);
  expect_stock_equals_lines();
}

}  // namespace
}  // namespace trans
