/*
 * Drives the settlement window first alone, over two hand-made proposals, and then through a
 * Settlement that finds client orders in local tables. The window is modal and blocks its caller,
 * so a test registers what to do in it beforehand with when_modal_opens. Results are checked after
 * the call returns, on the proposals, the messages and the tables.
 */
#include "ui/transactions/lines/br_ach.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <tuple>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Fixture with two proposals chosen to differ where the window does: the first is for client 7 and
// proposes all of its 3 open units, the second is for stock and proposes 3 of 4, which leaves room
// to raise it as well as lower it.
class BrAchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    trans::Proposal a;
    a.nrda = 2;
    a.artnr = 10;
    a.data = *rt::Date::from_dtos("20260301");
    a.dest = 7;
    a.open = 3;
    a.se_achita = 3;
    // The copy takes over article and date, so only the differing fields are set below.
    trans::Proposal b = a;
    b.nrda = 1;
    b.dest = 0;
    b.open = 4;
    b.se_achita = 3;
    rows = {a, b};
  }
  // Shows the pick and runs `act` on its window once it is up.
  bool pick(std::function<void(BrAch&)> act) {
    BrAchPick p(env, session, hosts);
    p.client_name = [](const rt::Decimal& c) { return "CLIENT " + c.to_string(); };
    ui::test::when_modal_opens([act](QWidget& w) {
      // The cast makes sure that the window which opened is the settlement window before any
      // action touches it.
      auto* br = dynamic_cast<BrAch*>(&w);
      ASSERT_NE(br, nullptr);
      act(*br);
    });
    return p.pick(rows);
  }
  // Types `text` into the se_achita cell of `row`, as an edit of the grid does.
  static bool type(BrAch& w, int row, const char* text) {
    // kolumn1 counts columns from one, the model from zero.
    const int col = w.kolumn1("se_achita") - 1;
    // The row must be made current first, because t_valid takes the open quantity from the grid's
    // current row. With row 0 current, a 4 typed into row 1 would be held against 3 and refused.
    w.grd1().setCurrentIndex(w.model()->index(row, col));
    // The answer is false when the value was refused.
    return w.model()->setData(w.model()->index(row, col), text, Qt::EditRole);
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  std::vector<trans::Proposal> rows;
};

TEST_F(BrAchTest, OkGivesTheLoweredQuantityBackAndShowsTheRows) {
  const bool ok = pick([](BrAch& w) {
    auto* m = w.model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, w.kolumn1("Client") - 1).data().toString().trimmed(), "CLIENT 7");
    EXPECT_EQ(m->index(1, w.kolumn1("Client") - 1).data().toString().trimmed(), "PENTRU STOC");
    EXPECT_TRUE(type(w, 1, "2"));
    // Button 1 confirms the window; button 2, used further down, gives it up.
    w.cmg21().button(1)->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(rows[0].se_achita, rt::Decimal(3));
  // Only the second row was changed, from 3 to 2; the first comes back through the cursor with its
  // 3 intact.
  EXPECT_EQ(rows[1].se_achita, rt::Decimal(2));
  // The session outlives the pick, so the cursor must not be left open in it.
  EXPECT_FALSE(session.used("ach"));
}

TEST_F(BrAchTest, AQuantityOutsideTheOpenOneIsRefusedAndTheCellKeepsItsValue) {
  const bool ok = pick([](BrAch& w) {
    // One value above the open quantity of its row, 4, and one below zero: both ends of the range
    // are tried, on different rows.
    EXPECT_FALSE(type(w, 1, "4.5"));
    EXPECT_FALSE(type(w, 0, "-1"));
    EXPECT_TRUE(type(w, 1, "4"));  // up to what the order holds, above what was proposed
    w.cmg21().button(1)->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(rows[0].se_achita, rt::Decimal(3));
  EXPECT_EQ(rows[1].se_achita, rt::Decimal(4));
  const auto said = msgs.texts("ww");
  ASSERT_GE(said.size(), 2u);
  // The messages name 4 and then 3, the open quantities of the two rows in the order tried, which
  // shows that the limit follows the row being edited.
  EXPECT_TRUE(said[0].starts_with("Valori intre 0 si 4")) << said[0];
  EXPECT_TRUE(said[1].starts_with("Valori intre 0 si 3")) << said[1];
}

// The edit to 1 is accepted by the cell and so reaches the window's data, but giving up must keep
// it from the proposals, where the 3 remains.
TEST_F(BrAchTest, RenuntaKeepsTheProposals) {
  const bool ok = pick([](BrAch& w) {
    EXPECT_TRUE(type(w, 1, "1"));
    w.cmg21().button(2)->click();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(rows[1].se_achita, rt::Decimal(3));
}

// A supplier order line settling the oldest client orders through the window, one quantity
// lowered there.
class BrAchSettlementTest : public tst::TempDirTest {
 protected:
  // Prepares a folder of tables with two open client orders. cstoc and ctrana are created
  // separately from those of make_tables, and opened under their own names for the settlement to
  // find.
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    const std::string folder = dir().string();
    trans::test::make_tables(folder);
    const sql::Profile p = trans::test::local_profile();
    for (const char* t : {"cstoc", "ctrana"}) {
      const rt::Status made = sql::create_local_table(session, sql::test::table(t), p,
                                                      sql::test::macros_for(p), folder);
      ASSERT_TRUE(made) << made.error().message;
    }
    trans::test::open_tables(session, folder);
    for (const char* t : {"cstoc", "ctrana"}) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      ASSERT_TRUE(session.use(trans::test::table_path(folder, t), o));
    }
    // Client orders 1 (5 March, 4 units) and 2 (1 March, 3 units) of article 10.
    for (auto [nrdo, day, qty] : {std::tuple{1, 5, 4}, std::tuple{2, 1, 3}}) {
      ASSERT_TRUE(session.insert_into(
          "fisdoc",
          {{"fetr", rt::Value::character("cc")},
           {"fldo", rt::Value::character("CD")},
           {"nrdo", rt::Value::numeric(nrdo)},
           {"dest", rt::Value::numeric(7)},
           {"data", rt::Value::date(*rt::Date::from_dtos(fmt::format("202603{:02}", day)))}}));
      // nrcf 0 and a blank status mark a quantity not yet tied to a supplier order. The tied part
      // later appears in rows carrying the supplier order's number and status "o".
      ASSERT_TRUE(session.insert_into("cstoc", {{"nrdo", rt::Value::numeric(nrdo)},
                                                {"nrcf", rt::Value::numeric(0)},
                                                {"status", rt::Value::character(" ")},
                                                {"artnr", rt::Value::numeric(10)},
                                                {"stoc", rt::Value::numeric(qty)}}));
    }
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

// The supplier order brings 5 units. The older client order, 2, is offered all of its 3 and order
// 1 the remaining 2. The user lowers that 2 to 1, so 4 units are settled: order 2 goes from 3 to 0
// and order 1 from 4 to 3.
TEST_F(BrAchSettlementTest, TheUsersLoweredQuantityIsWhatTheOrderSettles) {
  BrAchPick pick(env, session, hosts);
  trans::SettlementSettings ss;
  ss.use_cstoc = true;
  trans::Settlement st(session, msgs, ss, &pick);
  trans::State state;
  state.doc.fetr = "cf";
  state.doc.fldo = "CD";
  state.doc.nrdo = 50;
  state.line.fetr = "cf";
  state.line.artnr = 10;
  state.line.cant = 5;
  std::vector<std::string> offered;
  ui::test::when_modal_opens([&offered](QWidget& w) {
    auto* br = dynamic_cast<BrAch*>(&w);
    ASSERT_NE(br, nullptr);
    for (int r = 0; r < br->model()->rowCount(); ++r) {
      // Each row is noted as order number, colon, quantity, for example "2:3". The strings are
      // checked after the window has closed.
      offered.push_back(br->model()
                            ->index(r, br->kolumn1("Comanda") - 1)
                            .data()
                            .toString()
                            .trimmed()
                            .toStdString() +
                        ":" +
                        br->model()
                            ->index(r, br->kolumn1("se_achita") - 1)
                            .data()
                            .toString()
                            .trimmed()
                            .toStdString());
    }
    const int col = br->kolumn1("se_achita") - 1;
    // Row 1 is made current before the edit, so that its own open quantity, 4, is the limit
    // applied.
    br->grd1().setCurrentIndex(br->model()->index(1, col));
    EXPECT_TRUE(br->model()->setData(br->model()->index(1, col), "1", Qt::EditRole));
    br->cmg21().button(1)->click();
  });
  // The window opens and closes inside this call, which runs the handler registered above.
  auto r = st.run(state);
  ASSERT_TRUE(r && *r);
  // The tables are examined only after both run and recorded have succeeded.
  ASSERT_TRUE(st.recorded(state, 1).is_ok());
  ASSERT_EQ(offered.size(), 2u);
  // Only the start is compared, so decimals shown after the quantity do not matter.
  EXPECT_TRUE(offered[0].starts_with("2:3")) << offered[0];  // the older order first
  EXPECT_TRUE(offered[1].starts_with("1:2")) << offered[1];
  std::map<std::string, rt::Decimal> held;
  for (auto& row : trans::test::rows(session, "cstoc")) {
    // The key joins client order, supplier order and status: "1/50/o" is the part of client order
    // 1 tied to supplier order 50, and "1/0/ " is what is still free.
    held[fmt::format("{}/{}/{}", row["nrdo"].number().to_string(), row["nrcf"].number().to_string(),
                     row["status"].text())] = row["stoc"].number();
  }
  EXPECT_EQ(held.at("2/0/ "), rt::Decimal(0));
  EXPECT_EQ(held.at("1/0/ "), rt::Decimal(3));
  EXPECT_EQ(held.at("2/50/o"), rt::Decimal(3));
  EXPECT_EQ(held.at("1/50/o"), rt::Decimal(1));
  // Two client orders were settled, and ctrana holds two rows.
  EXPECT_EQ(trans::test::rows(session, "ctrana").size(), 2u);
}

}  // namespace
}  // namespace ui
