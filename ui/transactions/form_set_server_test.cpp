// The document-entry window offscreen on the test MariaDB: a sale typed through it is one row
// of the server's lines, its stock moved once by the server, its header and totals shown; a
// correction and a deletion of the line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "data/sql/handles.h"
#include "data/sql/test_server_firm.h"
#include "lib/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/test_documents.h"
#include "ui/base/test_app.h"
#include "ui/messages/scripted_messages.h"
#include "ui/transactions/form_set.h"

namespace ui_tr {
namespace {

// Wires the entry window to a firm installed on the test server, with the session and the kind
// table kept local. Later members hold pointers or references to earlier ones, so the order of
// declaration matters. The optionals are filled in SetUp, where what they need is first available.
class MariaDbComtranz : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    // A fatal failure in SetUp keeps the test body from running, so a failed installation shows
    // its log instead of a chain of later errors.
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    // The kind table stays local (firm folder).
    const std::string dp = temp.path().string();
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    for (auto [k, f] : {std::pair{"va", "FA"}, {"re", "AA"}})
      trans::test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    trans::EngineSettings es;
    es.writer.dpath = dp + "/";
    // The station status has to be initialised before the engine, which receives a pointer to it.
    ASSERT_TRUE(status->ini(es.writer.dpath));
    es.stock.layout.islot = true;
    es.header.docuser = "ana";
    // A fixed day, 5 January 2027, keeps the results independent of the clock.
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    // From here on the engine works through the server link; the tests count its lines in the
    // server's tran table.
    engine->set_server(&*link);

    uienv.messages = &messages;
    uienv.context = &outer;
    uienv.user_level = 2;
    rules.emplace(session, messages, state, *engine, trans::EntryFormSettings{},
                  trans::EntryFormParts{});
    set = std::make_unique<Comtranz>(uienv, *rules, ComtranzParts{});
    // Shown and made active because the simulated keys go to boxes that take the focus.
    ASSERT_TRUE(ui::test::show_active(set->form1()));
  }
  // The window goes first, while the rules, engine and session it refers to still exist.
  void TearDown() override { set.reset(); }

  // Selecting everything makes the typed text replace the old value. The result is that of commit,
  // so a refused value comes back as false.
  bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // The article lookup closing on an article: its routine writes the line's article.
  void pick_article(int artnr) {
    // Fills the line directly in place of the lookup; the boxes show it after the refresh at the
    // end.
    state.line.artnr = artnr;
    state.line.dema = "CUIE";
    state.line.prva = 4;
    state.line.pftva = 4;
    state.line.tva = 19;
    state.line.lp = 1;
    state.line.prun = 2;
    set->form1().pgtrand1().refresh_boxes();
  }
  Pgtrand& lines() { return set->form1().pgtrand1(); }
  void press_adauga() { QTest::mouseClick(lines().cmg31()->button(1), Qt::LeftButton); }
  // The count comes back as text, which is why it is compared with "1" and not with 1.
  std::string count(const char* where) {
    return firm.one(std::string("select count(*) from tran where ") + where);
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  ui::ScriptedMessages messages;
  rt::Session session;
  trans::State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  std::optional<data::NetworkStatus> status;
  std::optional<trans::Engine> engine;
  ui::Variables outer;
  ui::FormEnv uienv;
  std::optional<trans::EntryForm> rules;
  std::unique_ptr<Comtranz> set;
};

TEST_F(MariaDbComtranz, ASaleTypedThroughTheWindowIsOneServerLineWithItsStockMovedOnce) {
  // stock of 10 from a receipt written through the window too
  ASSERT_TRUE(type(set->form1().detr(), "re"));
  // The receipt comes first because the sale needs stock to draw from: 10 pieces of article 10.
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ASSERT_TRUE(type(*lines().box(1, "cant"), "10"));
  press_adauga();
  ASSERT_EQ(count("fetr = 're'"), "1");
  EXPECT_EQ(firm.stock(10, 1), "10.000");

  ASSERT_TRUE(type(set->form1().detr(), "va"));
  state.doc.dest = state.doc.ccod = 7;  // the client the header pick chose
  EXPECT_EQ(lib::trimmed(state.doc.fldo), "FA");
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ui::Tb* cant = lines().box(1, "cant");
  cant->setFocus();
  cant->selectAll();
  // Typed without a commit, unlike the receipt: the quantity is still pending in the box when the
  // button is pressed and must reach the line all the same.
  QTest::keyClicks(cant, "3");
  press_adauga();
  EXPECT_EQ(count("fetr = 'va'"), "1");
  // 10 received less 3 sold leaves 7; a second movement for the same line would leave 4.
  EXPECT_EQ(firm.stock(10, 1), "7.000");
  EXPECT_EQ(firm.headers("fetr = 'va' and dest = 7"), "1");
  // 3 pieces at 4 make 12.00, and with 19 percent tax 12 x 1.19 = 14.28.
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "12.00");
  EXPECT_EQ(set->form1().total("v_fac").text().trimmed(), "14.28");
  // The server's number of the line, by which the correction and the deletion find it.
  const int no = std::stoi(firm.one("select no from tran where fetr = 'va'"));

  // correction: the grid's row into the boxes, the quantity typed again
  trans::Line row = state.line;
  // The copy is given the stored sale's values by hand, since state.line need not still hold them
  // after the line was added.
  row.artnr = 10;
  row.cant = 3;
  row.prva = row.pftva = 4;
  row.tva = 19;
  row.lp = 1;
  row.prun = 2;
  ASSERT_TRUE(rules->corecteaza(no, row));
  set->kor_assign(true);
  ASSERT_TRUE(type(*cant, "5"));
  press_adauga();
  EXPECT_EQ(count("fetr = 'va'"), "1");
  EXPECT_EQ(firm.one("select cast(cant as char) from tran where fetr = 'va'"), "5.000");
  // The correction replaces the old quantity: 10 - 5 = 5. Taking 5 on top of the earlier 3 would
  // leave 2.
  EXPECT_EQ(firm.stock(10, 1), "5.000");
  // The total follows the new quantity, 5 x 4 = 20.00.
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "20.00");

  // deletion: the server gives the stock back
  ASSERT_TRUE(rules->sterge(no).written);
  EXPECT_EQ(count("fetr = 'va'"), "0");
  EXPECT_EQ(firm.stock(10, 1), "10.000");
}

TEST_F(MariaDbComtranz, TheOverrideLogOfADocumentGoesIntoItsServerHeaderAndComesBack) {
  trans::ServerHeaderMemo memo(*link);
  shell::OverrideLog log;
  trans::EntryFormParts p;
  p.memo = &memo;
  p.meminfos = &log;
  p.open = [] { return rt::Result<bool>(true); };  // the header stays as typed
  // A second entry form over the same session, state and engine as the window's, with the header
  // memo and the override log attached. The window types the line; this form loads and stores the
  // log.
  trans::EntryForm with_log(session, messages, state, *engine, {}, std::move(p));
  ASSERT_TRUE(type(set->form1().detr(), "va"));
  state.doc.dest = state.doc.ccod = 7;  // the client the header pick chose
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ASSERT_TRUE(type(*lines().box(1, "cant"), "1"));
  press_adauga();
  // The header must exist before memo.write can put a note in it; adding the line has created it.
  ASSERT_EQ(firm.headers("fetr = 'va'"), "1");
  // A copy, so the header can still be addressed after state.doc has moved on.
  const trans::Document doc = state.doc;
  ASSERT_TRUE(memo.write(doc, "nota client\r\n"));

  ASSERT_TRUE(*with_log.donrdov());
  log.addcell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic", "1.50");
  ASSERT_TRUE(with_log.leave_document());
  auto stored = memo.read(doc);
  ASSERT_TRUE(stored && *stored) << (stored ? "no header" : stored.error().message);
  // rfind at position 0 tests that the memo starts with the client's note, so storing the log must
  // keep the text already there.
  EXPECT_EQ((*stored)->rfind("nota client\r\n", 0), 0u) << **stored;
  EXPECT_NE((*stored)->find("Adaos prea mic"), std::string::npos) << **stored;

  // Emptied so that the value found afterwards can only come from the stored header.
  log.clear();
  ASSERT_TRUE(*with_log.donrdov());
  EXPECT_EQ(log.cell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic"), "1.50");
  // a number without a header has no memo
  trans::Document none = doc;
  none.nrdo = 99;
  auto missing = memo.read(none);
  // The outer result says whether the read worked, the inner optional whether there was a header;
  // here the first holds and the second is empty.
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
}

}  // namespace
}  // namespace ui_tr
