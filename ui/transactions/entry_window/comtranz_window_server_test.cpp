// The assembled document window on the test MariaDB: a sale typed into it is one row of the
// server's lines with its stock moved once by the server and its header written.
#include <gtest/gtest.h>

#include <QTest>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "shell/session/app.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/transaction_objects/tr_views.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/query/qt_fetch_timer.h"
#include "ui/transactions/entry_window/comtranz_window.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/lines/lines_grid.h"

namespace ui_tr {
namespace {

class MariaDbComtranzWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    // The kind table stays local (firm folder).
    const std::string dp = temp.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    for (auto [k, f] : {std::pair{"va", "FA"}, {"re", "AA"}, {"cc", "CD"}, {"ts", "TS"}})
      trans::test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    ASSERT_TRUE(status->ini(dp));
    args.app = &app;
    args.session = &session;
    args.messages = &messages;
    args.hosts = &hosts;
    args.user_level = 2;
    args.dpath = args.ppath = args.rpath = dp;
    args.server = &*link;
    args.status = &*status;
    args.engine.writer.dpath = dp;
    app.declare("issqs", rt::Value::logical(true));
    views.emplace(*vztru, firm.connection(), dp + "vz.dbc", &messages);
    args.views = &*views;
    grid_server.issqs = true;
    grid_server.sqs = &sqs;
    grid_server.vztru = &*vztru;
    grid_server.dbc_path = dp + "vz.dbc";
    grid_server.key = &key;
    grid_server.loop = &loop;
    args.grid_server = &grid_server;
    args.engine.stock.layout.islot = true;
    args.engine.header.docuser = "ana";
    args.engine.header.today = [] { return *rt::Date::from_dtos("20270105"); };
  }
  static bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // A line of `cant` of article 10 typed into the window for kind `kind`.
  void type_line(Comtranz& set, const char* kind, const char* cant) {
    ASSERT_TRUE(type(set.form1().detr(), kind)) << said();
    trans::State& state = set.rules().state();
    state.doc.dest = state.doc.ccod = 7;  // the partner the header pick chose
    state.line.artnr = 10;                // the article lookup's closing routine
    state.line.dema = "CUIE";
    state.line.prva = state.line.pftva = 4;
    state.line.tva = 19;
    state.line.lp = 1;
    state.line.prun = 2;
    set.form1().pgtrand1().refresh_boxes();
    ASSERT_TRUE(type(*set.form1().pgtrand1().box(1, "cant"), cant));
    QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(1), Qt::LeftButton);
  }
  std::string said() const {
    std::string out;
    for (const auto& m : messages.shown()) out += m.title + ": " + m.text + "\n";
    return out;
  }
  std::string count(const char* where, const char* table = "tran") {
    return firm.one(std::string("select count(*) from ") + table + " where " + where);
  }
  // The texts of the column captioned `caption` of the window's lines grid, row by row.
  static std::vector<std::string> column(Comtranz& set, const char* caption) {
    std::vector<std::string> out;
    auto* g = set.form1().findChild<ui::Frmgt*>(QString::fromStdString(set.frmgtr()));
    if (!g || !g->model()) return {"<no grid>"};
    const int c = g->kolumn1(caption) - 1;
    if (c < 0) return {"<no column>"};
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out.push_back(g->model()->index(r, c).data().toString().trimmed().toStdString());
    return out;
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  std::optional<data::NetworkStatus> status;
  shell::App app;
  grid::HostRegistry hosts;
  std::optional<trans::TrViews> views;
  lib::SettingsKey key = lib::SettingsKey::of({7, 1, 2, 3});
  grid::QtEventLoop loop;
  grid::ServerServices grid_server;
  ComtranzWindowArgs args;
};

TEST_F(MariaDbComtranzWindow, ASaleTypedInTheWindowIsOneServerLineWithItsStockMovedOnce) {
  bool ran = false;
  std::string total;
  bool grid_on_server = false;
  int receipt_rows = -1;
  args.shown = [&](Comtranz& set) {
    ran = true;
    ASSERT_NO_FATAL_FAILURE(type_line(set, "re", "10"));
    if (auto* g = set.form1().findChild<ui::Frmgt*>(QString::fromStdString(set.frmgtr())))
      receipt_rows = g->model() ? g->model()->rowCount() : -2;
    ASSERT_NO_FATAL_FAILURE(type_line(set, "va", "3"));
    total = lib::trimmed(set.form1().total("v_fac").text().toStdString());
    auto* g = set.form1().findChild<ui::Frmgt*>(QString::fromStdString(set.frmgtr()));
    ASSERT_NE(g, nullptr);
    grid_on_server = g->server() != nullptr;
    set.form1().close();
  };
  const rt::Status st = run_comtranz(args);
  ASSERT_TRUE(st) << st.error().message;
  ASSERT_TRUE(ran);
  EXPECT_EQ(count("fetr = 're'"), "1") << said();
  EXPECT_EQ(count("fetr = 'va'"), "1") << said();
  EXPECT_EQ(firm.stock(10, 1), "7.000");
  EXPECT_EQ(firm.headers("fetr = 'va' and dest = 7"), "1");
  EXPECT_EQ(total, "14.28");
  // The lines grid reads the server through its own connection, not the local tables.
  EXPECT_TRUE(grid_on_server);
  // The receipt's lines grid shows its saved line.
  EXPECT_EQ(receipt_rows, 1);
  EXPECT_EQ(said().find("SQL:"), std::string::npos) << said();
}

// The lines grids of client orders and transfers name their partners through tables that the
// local firm makes as cursors; on the server they are read from the server's nomenclatures.
TEST_F(MariaDbComtranzWindow, AClientOrderAndATransferShowTheirPartnersInTheServersLinesGrid) {
  // (ignore: the fields not named take their blanks)
  firm.exec("insert ignore into cli (codi, denu, trase) values (7, 'CLIENT SAPTE', 'NORD')");
  firm.exec("insert ignore into lopa (lp, lopa) values (1, 'DEPOZIT'), (7, 'MAGAZIN SAPTE')");
  bool ran = false;
  std::vector<std::string> client, route, to;
  args.shown = [&](Comtranz& set) {
    ran = true;
    ASSERT_NO_FATAL_FAILURE(type_line(set, "re", "10"));
    ASSERT_NO_FATAL_FAILURE(type_line(set, "cc", "4"));
    client = column(set, "Client");
    route = column(set, "Assist");
    ASSERT_NO_FATAL_FAILURE(type_line(set, "ts", "3"));
    to = column(set, "La");
    set.form1().close();
  };
  const rt::Status st = run_comtranz(args);
  ASSERT_TRUE(st) << st.error().message;
  ASSERT_TRUE(ran);
  EXPECT_EQ(client, std::vector<std::string>{"CLIENT SAPTE"}) << said();
  EXPECT_EQ(route, std::vector<std::string>{"NORD"});
  EXPECT_EQ(to, std::vector<std::string>{"MAGAZIN SAPTE"}) << said();
  // The order's line is an order line, and moves no stock.
  EXPECT_EQ(count("fetr = 'cc'", "ctran"), "1");
  EXPECT_EQ(count("fetr = 'cc'"), "0");
  // The transfer takes 3 from the first place to the seventh.
  EXPECT_EQ(firm.stock(10, 1), "7.000");
  EXPECT_EQ(firm.stock(10, 7), "3.000");
  EXPECT_EQ(said().find("SQL:"), std::string::npos) << said();
}

}  // namespace
}  // namespace ui_tr
