// The header pages' import buttons on a firm of the test server: the queries take the server's
// query set, the result (written by the stand-in program into the working folder) reaches the
// automatic page without its rows lacking an article, and the client order takes its one
// client from the server's client table.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "transactions/header/header_fields.h"
#include "ui/transactions/header_frame/header_import.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Waits at most 500 polls of 10 ms, about 5 seconds plus the time of the checks, then reports
// false, so a program that hangs fails the test instead of blocking it.
class Polling : public output::ProgramWait {
 public:
  bool wait(std::string_view, const std::function<bool()>& ended) override {
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// The page over a header state whose clients are read from the server.
class ServerPage : public ImportPage {
 public:
  explicit ServerPage(tst::OdbcLink& l) : link(l) {}
  bool correction() const override { return state.doc.kor; }
  bool take_client(const rt::Decimal& code) override {
    // The code goes into the statement as a whole number, which fits the key column DECIMAL(6,0).
    const auto rows =
        link.rows("SELECT codi, denu FROM cl WHERE codi = " + std::to_string(code.to_int64()));
    // Returns before rdclflds, so an unknown code leaves the header's client as it was.
    if (rows.empty()) return false;
    trans::ClientFields c;
    c.codi = code;
    c.den = rows[0][1];
    trans::rdclflds(state, 1, c, {});
    return true;
  }
  std::string short_note() const override { return state.doc.nota; }
  void set_short_note(const std::string& t) override { state.doc.nota = t; }
  std::string long_note() const override { return state.doc.notam; }
  void set_long_note(const std::string& t) override { state.doc.notam = t; }
  std::string fetrqry() const override { return program; }
  void set_fetrqry(const std::string& name) override { program = name; }
  // Without a context run_dcompr returns false, so this page suits the tests of pages 3 and 9 but
  // could not pass page 6's check.
  trans::AutoDocContext* auto_context() override { return nullptr; }
  void show_import(const ImportHandover& h) override { shown.push_back(h.title()); }
  void focus(ImportFocus) override {}

  tst::OdbcLink& link;
  trans::State state;
  std::string program = "of2_";
  std::vector<std::string> shown;
};

class HeaderImportServer : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    // "Q" takes the program, "firma" is the firm folder given to Bv and "lucru" is the working
    // folder where the result appears.
    for (const char* d : {"Q", "firma", "lucru"}) fs::create_directories(dir() / d);
    link.exec("CREATE TABLE cl (codi DECIMAL(6,0) PRIMARY KEY, denu CHAR(30))");
    link.exec("INSERT INTO cl VALUES (5, 'ALFA SRL'), (6, 'BETA SA')");
    bv.emplace(dir().string(), (dir() / "firma").string(), true);
    ctx.emplace(
        RelvoContext{*bv, session, messages, runner, (dir() / "lucru").string() + "/", "ion", 1});
    // Set after emplace because the function refers to *ctx itself; emplacing ctx anew would
    // require setting run again.
    ctx->run = dorelvo_run(*ctx, autoitx, wait);
    page.state.doc.fldo = "CD";
  }
  // The stand-in program writes the result rows (article, client) as traut.
  void install(const std::vector<std::pair<int, int>>& rows) {
    const std::string path = file("fixture" + std::to_string(++fixtures) + ".dbf");
    {
      // The inner block ends the table object's life before the script that copies its file is
      // written.
      auto t = rt::dbf::Table::create(path, {{"artnr", 'N', 8, 0}, {"dest", 'N', 6, 0}});
      ASSERT_TRUE(t);
      for (auto [artnr, dest] : rows) {
        rt::dbf::Record rec = (*t)->blank();
        ASSERT_TRUE((*t)->set(rec, 0, Value::numeric(artnr)));
        ASSERT_TRUE((*t)->set(rec, 1, Value::numeric(dest)));
        ASSERT_TRUE((*t)->append(rec));
      }
    }
    const fs::path exe = dir() / "Q" / "bv.exe";
    // The script saves its seventh argument, the query set, for set_sent, and copies the fixture
    // into the folder named by its fourth argument.
    std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$7\" > \"$4/set.txt\"\ncp '" << path
                       << "' \"$4/traut.dbf\"\n";
    fs::permissions(exe, fs::perms::owner_all);
  }
  // Gives an empty string when the program has not run, since the file is then not there to read.
  std::string set_sent() {
    std::ifstream in(dir() / "lucru" / "set.txt");
    std::string s;
    std::getline(in, s);
    return s;
  }

  // Declaration order counts: link takes its connection string from db, and page refers to link,
  // so each is built after what it uses and destroyed before it.
  tst::ScratchDatabase db;
  tst::OdbcLink link{db.connection_string()};
  rt::Session session;
  lib::ScriptedMessages messages;
  rt::os::SpawnRunner runner;
  output::Autoitx autoitx;
  Polling wait;
  std::optional<shell::Bv> bv;
  std::optional<RelvoContext> ctx;
  ServerPage page{link};
  int fixtures = 0;
};

TEST_F(HeaderImportServer, TheSupplierOrderTakesTheRowsWithAnArticleThroughTheServersQuerySet) {
  std::vector<std::pair<int, int>> rows;
  // Rows 5 and 10 get article 0, which leaves 8 of the 10 rows for the expected "8 pozitii".
  for (int i = 1; i <= 10; ++i) rows.emplace_back(i % 5 == 0 ? 0 : 10, 5);
  install(rows);
  HeaderImport b(*ctx, 9, page);
  b.press();
  // The local-firm test expects "vzdos traut" for this same page; here Bv is made with true as its
  // last argument and another set is sent.
  EXPECT_EQ(set_sent(), "issqs_traut");
  EXPECT_EQ(page.shown, std::vector<std::string>{"8 pozitii"});
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(HeaderImportServer, TheClientOrderTakesItsOneClientFromTheServer) {
  struct Case {
    std::vector<std::pair<int, int>> rows;
    int client_after;
  };
  // The header starts at client 7. Two rows for 6 give one distinct client, which exists, so 6 is
  // taken; 5 and 6 are two clients; 8 is a single client but has no row in cl. The last two cases
  // keep 7.
  const std::vector<Case> cases = {
      {{{10, 6}, {20, 6}}, 6},
      {{{10, 5}, {20, 6}}, 7},
      {{{10, 8}}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client_after);
    // The state is shared by the cases, so the client taken in the first one has to be put back to
    // 7.
    page.state.doc.dest = page.state.doc.ccod = 7;
    install(c.rows);
    HeaderImport b(*ctx, 3, page);
    b.press();
    EXPECT_EQ(set_sent(), "issqs_traut");
    EXPECT_EQ(page.state.doc.dest, rt::Decimal(c.client_after));
    EXPECT_EQ(page.program, "cdcliw_");
    (void)session.close("traut");
  }
  // All three results were handed over, although only the first changed the client.
  EXPECT_EQ(page.shown.size(), 3u);
}

}  // namespace
}  // namespace ui
