#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "stockreports/card_movements/card_walk.h"
#include "ui/stockreports/card_command/card_server_session.h"
#include "ui/stockreports/card_command/fisamagw_command.h"

namespace stockui {
namespace {

// The list firm on the test server with the views of its data tables in the firm's container,
// as the running program finds it after the login: the command opens the card over them through
// the session's server object.
class MariaDbFisamagwCommand : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    const sql::Profile profile = sql::test::server_profile();
    data::make_local_firm(root_, profile);
    const sql::MacroLookup m = sql::test::macros_for(profile);
    sql::FirmViews views(session_, sqs_, root_ + "date/vz.dbc");
    for (const sql::TableDef* t : sql::test::all_tables()) {
      if (t->local_only || t->folder != 'd' || !sql::present(*t, profile)) continue;
      auto vt = sql::view_table(*t, profile, m);
      ASSERT_TRUE(vt) << t->name << ": " << vt.error().message;
      ASSERT_TRUE(views.create_view(*vt)) << t->name;
    }
    lists::test::write_server(lists::test::ListFirm::standard(), firm_);
    app_.folders().set(data::FolderRole::dpath, root_ + "date");
    app_.folders().set(data::FolderRole::ppath, root_ + "firma");
    app_.folders().set(data::FolderRole::vzroot, root_);
    app_.set("issqs", rt::Value::logical(true));
    shell::KeyMacros macros;
    for (const char* n : {"tk", "tnk", "tk_pl", "tnk_pl", "tk_", "tnk_", "tkpl_", "tnkpl_", "tk1",
                          "tnk1", "k", "nk", "k1", "ouk", "onk"})
      macros.vars.push_back({n, m(n)});
    app_.load_key_macros(macros);
    session_.set_outer(&app_);
    forms_.add("fisamag", [this](const std::string&, int) {
      ++shown_;
      server_ = run_.server;
      if (run_.driver != nullptr) {
        grup_ = run_.driver->state().grup;
        environment_ = run_.driver->environment() != nullptr;
      }
      rt::WorkArea* fmdc = session_.area("fmdc");
      articles_view_ = fmdc != nullptr && sql::remote_cursor(*fmdc) != nullptr;
      if (while_open_ && run_.driver != nullptr) while_open_(*run_.driver);
    });
  }

  void run(std::function<sql::SQS*()> sqs) {
    shell::CommandRegistry commands;
    add_fisamagw_command(commands, {app_, session_, messages_, forms_, run_, std::move(sqs)});
    shell::CommandRunner runner(messages_, commands);
    runner.set_user_level(1);
    runner.doif(6, "do fisamagw");
  }

  std::string root_;
  sql::test::ServerFirm firm_{sql::test::server_profile(), false, false};
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}, true};
  shell::App app_;
  rt::Session session_;
  shell::FormLauncher forms_{messages_};
  CardRun run_;
  int shown_ = 0;
  rt::odbc::Connection* server_ = nullptr;
  int grup_ = 0;
  bool environment_ = false;
  bool articles_view_ = false;
  std::function<void(stock::CardDriver&)> while_open_;
};

TEST_F(MariaDbFisamagwCommand, OnAFirmOnTheServerTheCardOpensOverTheFirmsViews) {
  run([this] { return &sqs_; });
  ASSERT_EQ(shown_, 1) << ::testing::PrintToString(messages_.texts("warn"));
  // The window is given the server connection and finds the card's tables as the views.
  EXPECT_EQ(server_, sqs_.connection());
  EXPECT_TRUE(environment_);
  EXPECT_TRUE(articles_view_);
  EXPECT_EQ(grup_, 1);
  // Afterwards nothing is left open, and the key variables the views read are gone again.
  EXPECT_EQ(run_.driver, nullptr);
  EXPECT_EQ(run_.server, nullptr);
  EXPECT_TRUE(session_.aused().empty());
  EXPECT_EQ(session_.outer(), &app_);
}

// The movements of the card on the server: the lines view holds the current article's lines
// only, each time it is re-queried for another article, and gives them to the card's walk of
// one key with their documents' dates.
TEST_F(MariaDbFisamagwCommand, TheLinesViewIsRequeriedForEachArticle) {
  // The documents of the lines, each dated by the number of its first line.
  std::set<std::string> headers;
  for (const lists::test::FirmLine& l : lists::test::ListFirm::standard().lines) {
    const std::string key = fmt::format("'{}', '{}', {}", l.fetr.substr(0, 2), l.fldo, l.nrdo);
    if (headers.insert(key).second)
      firm_.exec(
          fmt::format("insert into fisdoc (fetr, fldo, nrdo, data) values ({}, "
                      "'2026-01-{:02}')",
                      key, l.no));
  }
  std::vector<std::vector<std::string>> seen;
  while_open_ = [&](stock::CardDriver& d) {
    for (int artnr : {0, 100, 101}) {
      auto seconds = stock::requery_card_lines(d, artnr, false, "");
      ASSERT_TRUE(seconds) << seconds.error().message;
      EXPECT_GE(*seconds, 0.0);
      auto rows = stock::read_key_range(session_, "tran", "alp",
                                        rt::Value::character(fmt::format("{:8}", artnr)));
      ASSERT_TRUE(rows) << rows.error().message;
      std::vector<std::string> kinds;
      for (const stock::CardMovement& m : *rows)
        kinds.push_back(m.fetr + " " + m.cant.to_string(0) + " " + m.lopa +
                        (m.data.is_empty() ? " -" : ""));
      seen.push_back(kinds);
      rt::WorkArea* tran = session_.area("tran");
      ASSERT_NE(tran, nullptr);
      EXPECT_EQ(tran->reccount(), rows->size()) << "only the article's lines came";
    }
  };
  run([this] { return &sqs_; });
  ASSERT_EQ(shown_, 1) << ::testing::PrintToString(messages_.texts("warn"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].empty());
  // Article 100: the receipt, the customer return and both halves of the transfer, every
  // line dated and with its place's name; 101: the sale, the consumption and the removed sale.
  EXPECT_EQ(seen[1], (std::vector<std::string>{"re 4 DEPOZIT CENTRAL", "vr 2 DEPOZIT CENTRAL",
                                               "tr 3 DEPOZIT CENTRAL", "tr 3 MAGAZIN 50%"}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"va 1 DEPOZIT CENTRAL", "co 1 DEPOZIT CENTRAL",
                                               "VA 1 DEPOZIT CENTRAL"}));
}

TEST_F(MariaDbFisamagwCommand, WithoutTheServerObjectTheCardSaysSoAndDoesNotOpen) {
  run([] { return nullptr; });
  EXPECT_EQ(shown_, 0);
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{std::string(kCardServerUnreachable)});
  EXPECT_TRUE(session_.aused().empty());
}

}  // namespace
}  // namespace stockui
