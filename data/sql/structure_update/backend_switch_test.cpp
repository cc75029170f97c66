/*
 * Runs the switch on a firm in a temporary folder without any server: the probe is a lambda that
 * records the string it gets and returns a preset status, the browse a lambda that copies the
 * record shown and may edit it, and the questions are answered from a script. A test writes vzini
 * and, where it matters, vz.dbc, runs the switch, then reads the tables back through fresh
 * sessions and opens sealed strings with the same store that sealed them. Refusals and failures
 * are judged by comparing the bytes of the firm's files before and after, so the snapshot has to
 * be taken after the set-up and before the switch.
 */
#include "data/sql/structure_update/backend_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/secret_store.h"
#include "runtime/dbc/container.h"
#include "runtime/dbf/table.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

// Both passwords contain the word "secret" and nothing else in the strings does. The leak checks
// search for that word, so a new test string needs it in its password to be covered by them.
constexpr const char* kOld = "DSN=vechi;UID=ion;PWD=oldsecret;DATABASE=firma;";
constexpr const char* kNew = "DSN=nou;UID=ion;PWD=newsecret;DATABASE=firma;";

std::string bytes_of(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What one call of the browse showed. The row is copied before the edit runs, so it holds the
// masked text the user saw and not what was typed over it.
struct Browsed {
  std::string title;
  bool editable = false;
  std::map<std::string, std::string> row;  // the texts shown, trimmed
};

class BackendSwitchTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "_firma" / "date");
    ppath_ = (dir() / "_firma").string() + "/";
    dpath_ = ppath_ + "date/";
  }

  // Writes vzini afresh with a single record; the table-driven tests call it once per case. The
  // strings go in unsealed, and a cs_width below 254 sets up the cases where the column has to be
  // widened.
  void settings(const std::string& cs, const std::string& mpath, int cs_width = 254) {
    rt::Session s;
    auto a = s.create_table(
        ppath_ + "vzini.dbf",
        {{"firma", 'C', 40}, {"cs", 'C', cs_width}, {"mpath", 'C', 254}, {"pvar", 'C', 2}});
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("vzini", {{"firma", Value::character("Alfa SRL")},
                                        {"cs", Value::character(cs)},
                                        {"mpath", Value::character(mpath)}}));
  }

  // Makes a container with cn1 and a remote view bound to it, so a test can tell a rebuilt
  // connection from lost views. The string is stored in the clear here: a later
  // expect_no_clear_password therefore also proves that the switch left no trace of the old
  // password in the container.
  void container_with(const std::string& cs) {
    rt::dbc::Catalogue c;
    c.connections.push_back({"cn1", cs, "", "", "", "firma"});
    rt::dbc::ViewEntry v;
    v.name = "fisdoc";
    v.sql = "SELECT * FROM fisdoc";
    v.remote = true;
    v.connection = "cn1";
    c.views.push_back(v);
    ASSERT_TRUE(rt::dbc::create(dpath_ + "vz.dbc", c));
  }

  // The stored string with its password opened.
  std::string plain(const char* name) {
    auto r = secrets.reveal_connection(field(name));
    EXPECT_TRUE(r) << r.error().message;
    return r ? r->plain : "?";
  }

  std::string opened(const std::string& stored) {
    auto r = secrets.reveal_connection(stored);
    EXPECT_TRUE(r) << r.error().message;
    return r ? r->plain : "?";
  }

  // Gives "" for a blank column but "?" for a missing or non-text one, so a wrong column name
  // cannot pass as an emptied cs.
  std::string field(const char* name) {
    rt::Session s;
    auto a = s.use(ppath_ + "vzini.dbf");
    EXPECT_TRUE(a);
    if (!a) return {};
    auto v = (*a)->value(name);
    return v && v->is_text() ? std::string(rt::trim_blanks(v->text())) : "?";
  }

  // Maps each path to its whole content. Comparing two of these maps finds changed bytes as well
  // as files added or removed, such as a vzcs.dbf left behind by a switch that failed.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    // The marks of writes in progress (.itn) are ours and hold nothing once a write is done.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir()))
      if (e.is_regular_file() && e.path().extension() != ".itn")
        out[e.path().string()] = bytes_of(e.path().string());
    return out;
  }

  // The lambdas capture the fixture and not copies of its members, so edit and probe_result take
  // effect whenever they are set before the browse or the probe runs.
  BackendSwitchEnv env(int ulevel = 1) {
    BackendSwitchEnv e{session, messages, ppath_, dpath_, "firma", ulevel, "ion"};
    e.browse = [this](rt::Session& s, std::string_view alias, std::string_view title,
                      bool editable) {
      Browsed b{std::string(title), editable, {}};
      rt::WorkArea* a = s.area(alias);
      ASSERT_NE(a, nullptr);
      ASSERT_TRUE(a->go_top());
      for (const rt::FieldInfo& f : a->afields()) {
        auto v = a->value(f.name);
        // The field name is lowered so that tests can look up row["cs"] whatever case the table
        // reports; columns that are not text are left out.
        if (v && v->is_text()) b.row[rt::ascii_lower(f.name)] = rt::trim_blanks(v->text());
      }
      browsed.push_back(b);
      // The second, read-only browse never runs the edit, so a change made by a test is made once
      // per switch.
      if (editable && edit) edit(*a);
    };
    e.secrets = &secrets;
    e.probe = [this](std::string_view cs) {
      probed.emplace_back(cs);
      return probe_result;
    };
    return e;
  }

  // Lists the strings saved in vzcs as "<routine> <opened string>"; without the table the list is
  // empty. Each stored string is checked for a clear password before it is opened.
  std::vector<std::string> kept() {
    std::vector<std::string> out;
    rt::Session s;
    auto a = s.use(ppath_ + "vzcs.dbf");
    if (!a) return out;
    for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
      EXPECT_TRUE((*a)->go(static_cast<int32_t>(r)));
      const std::string stored = (*a)->value("cs")->text();
      EXPECT_EQ(stored.find("secret"), std::string::npos) << stored;
      // The routine name is cut to six characters and keeps its padding: "tosql" gives "tosql "
      // plus the separator, hence two blanks in the expected text, while "tosima" fills all six
      // and gives one.
      out.push_back((*a)->value("rutina")->text().substr(0, 6) + " " + opened(stored));
    }
    return out;
  }

  // No browse showed a password.
  void expect_no_password_shown() const {
    for (const Browsed& b : browsed) {
      for (const auto& [f, v] : b.row) {
        EXPECT_EQ(v.find("secret"), std::string::npos) << f << " = " << v;
      }
    }
    for (const auto& s : messages.shown()) EXPECT_EQ(s.text.find("secret"), std::string::npos);
  }

  // No file of the firm holds a password in the clear: every PWD= is sealed or masked.
  void expect_no_clear_password() const {
    // Scans raw bytes, not records, so a password left in a deleted record or an abandoned memo
    // block is found too. The four characters after "PWD=" must be "sb1:", the start of a sealed
    // value, or the mask "****".
    for (const auto& [path, bytes] : files()) {
      EXPECT_EQ(bytes.find("secret"), std::string::npos) << path;
      for (size_t at = bytes.find("PWD="); at != std::string::npos;
           at = bytes.find("PWD=", at + 1)) {
        const std::string value = bytes.substr(at + 4, 4);
        EXPECT_TRUE(value == "sb1:" || value == "****") << path << ": " << bytes.substr(at, 12);
      }
    }
  }

  lib::SecretStore secrets{lib::SettingsKey::of({7, 1, 2}), "tarvel.key"};
  std::string ppath_, dpath_;
  rt::Session session;
  lib::ScriptedMessages messages;
  std::vector<Browsed> browsed;
  // Empty unless a test sets it; the editable browse then changes nothing.
  std::function<void(rt::WorkArea&)> edit;
  std::vector<std::string> probed;
  rt::Status probe_result = rt::Status::ok();
};

TEST_F(BackendSwitchTest, ToSqlPutsTheParkedStringInCsAndMakesCn1) {
  settings("", kNew);
  auto r = tosql(env());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(plain("cs"), kNew);
  EXPECT_EQ(plain("mpath"), kNew);  // mpath keeps its value, sealed now
  EXPECT_EQ(messages.texts("nuda"), std::vector<std::string>{"va conectati la serverul sql ?"});
  // The probe gets the password opened and the DATABASE part removed, so the check does not depend
  // on the database existing yet.
  EXPECT_EQ(probed, std::vector<std::string>{"DSN=nou;UID=ion;PWD=newsecret;"});

  // No container was made in the set-up: tosql creates vz.dbc itself.
  auto cat = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message;
  ASSERT_EQ(cat->connections.size(), 1u);
  EXPECT_EQ(cat->connections[0].name, "cn1");
  EXPECT_EQ(opened(cat->connections[0].connect_string), kNew);
  EXPECT_EQ(cat->connections[0].database, "firma");

  ASSERT_EQ(browsed.size(), 2u);
  EXPECT_EQ(browsed[0].title, "vzini");
  EXPECT_TRUE(browsed[0].editable);
  EXPECT_EQ(browsed[0].row["mpath"], "DSN=nou;UID=ion;PWD=****;DATABASE=firma;");
  EXPECT_FALSE(browsed[1].editable);
  EXPECT_EQ(browsed[1].row["cs"], "DSN=nou;UID=ion;PWD=****;DATABASE=firma;");
  EXPECT_EQ(browsed[1].row["firma"], "Alfa SRL");
  expect_no_password_shown();
  expect_no_clear_password();
  // cs was blank, so no string was replaced and none had to be saved.
  EXPECT_TRUE(kept().empty());
}

TEST_F(BackendSwitchTest, ToSqlOverACsAsksAndItsNoChangesNothing) {
  settings(kOld, kNew);
  container_with(kOld);
  const auto before = files();
  messages.answer(lib::kNuda_Da);
  messages.answer(lib::kNuda_Nu);
  auto r = tosql(env());
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(messages.texts("nuda"),
            (std::vector<std::string>{"va conectati la serverul sql ?",
                                      "suprascrieti DSN=vechi;UID=ion;PWD=****;DATABASE=firma; cu "
                                      "DSN=nou;UID=ion;PWD=****;DATABASE=firma;?"}));
  EXPECT_TRUE(files() == before) << "cs, mpath and the container stay as they were";
  // The overwrite question comes before the probe, so a "Nu" never contacts the server.
  EXPECT_TRUE(probed.empty());
  ASSERT_EQ(browsed.size(), 2u);  // the record is shown again before the switch stops
  EXPECT_FALSE(browsed[1].editable);
  expect_no_password_shown();
}

TEST_F(BackendSwitchTest, ToSqlOverACsKeepsTheStringItReplaces) {
  settings(kOld, kNew);
  container_with(kOld);
  auto r = tosql(env());  // the script is empty: nuda answers "Da"
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(plain("cs"), kNew);
  // kOld stood in cs alone and mpath holds kNew, so without this record the replaced string would
  // be lost.
  EXPECT_EQ(kept(), std::vector<std::string>{std::string("tosql  ") + kOld});
  auto cat = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(cat);
  ASSERT_EQ(cat->connections.size(), 1u);
  EXPECT_EQ(opened(cat->connections[0].connect_string), kNew);
  ASSERT_NE(cat->view("fisdoc"), nullptr);  // the views stay
  expect_no_clear_password();
}

TEST_F(BackendSwitchTest, BothWaysNeedLevelOneAndAYes) {
  struct Case {
    bool issqs;
    int ulevel;
    std::optional<int> answer;
    std::vector<std::string> ww;
    size_t questions;
  };
  // A wrong level is refused before the question, so those cases count 0 questions. At level 1 the
  // "Nu" has to be scripted, since an empty script answers "Da" and the firm would be switched.
  const Case cases[] = {
      {false, 2, std::nullopt, {"operatia necesita nivel de utilizator 1 Apasati o tasta..."}, 0},
      {true, 3, std::nullopt, {"operatia necesita nivel de utilizator 1 Apasati o tasta..."}, 0},
      {false, 1, lib::kNuda_Nu, {}, 1},
      {true, 1, lib::kNuda_Nu, {}, 1},
  };
  for (const Case& c : cases) {
    settings(c.issqs ? kNew : "", kNew);
    container_with(kNew);
    const auto before = files();
    messages.clear();
    browsed.clear();
    if (c.answer) messages.answer(*c.answer);
    auto r = lblsqlx_switch(env(c.ulevel), c.issqs, "");
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
    EXPECT_EQ(messages.texts("ww"), c.ww);
    EXPECT_EQ(messages.texts("nuda").size(), c.questions);
    EXPECT_TRUE(browsed.empty());
    EXPECT_TRUE(files() == before) << c.issqs << c.ulevel;
  }
}

TEST_F(BackendSwitchTest, TheVariantIkHasNoSwitchToTheServer) {
  settings("", kNew);
  // The level is 1 and an empty script would say "Da", so the variant alone stops the switch here.
  auto r = lblsqlx_switch(env(), false, "ik");
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(messages.texts("ww"),
            std::vector<std::string>{"nu este implementat in aceasta varianta Apasati o tasta..."});
  EXPECT_EQ(field("cs"), "");
}

TEST_F(BackendSwitchTest, AFailureOnTheWayLeavesTheFirmOnItsOldBackEnd) {
  // A password too long for the widest column once sealed.
  const std::string long_cs = "DSN=nou;UID=ion;PWD=" + std::string(170, 'p') + "secret;";
  struct Case {
    const char* what;
    const char* cs;  // before the switch
    int cs_width;
    bool probe_fails;
    bool container_held;
    bool keep_fails;     // after the container was rebuilt
    bool settings_held;  // another station has the settings table open: no widening
    std::string mpath;
    const char* message;  // a text the failure shown holds
  };
  // Each case breaks one step. kNew has 45 characters: it fits a cs of 60 in the clear but not
  // sealed, so the column must be widened, which another station's open table prevents. long_cs
  // has 197 and fits mpath, yet its sealed form exceeds even the widest column of 254.
  const Case cases[] = {
      {"server not reached", kOld, 254, true, false, false, false, kNew,
       "Access denied for ion (PWD=****)"},
      {"container held", "", 254, false, true, false, false, kNew, "vz.dbc"},
      {"string too wide for cs even sealed", "", 30, false, false, false, false, long_cs,
       "vzini.cs doar 254"},
      {"cs not widened for the sealed string", "", 60, false, false, false, true, kNew,
       "coloana cs nu s-a putut largi"},
      {"replaced string not kept", kOld, 254, false, false, true, false, kNew, "vzcs.dbf"},
  };
  for (const Case& c : cases) {
    settings(c.cs, c.mpath, c.cs_width);
    container_with(kOld);
    messages.clear();
    // The error text repeats the clear password on purpose: both the status line and the returned
    // error must carry it masked.
    probe_result =
        c.probe_fails
            ? rt::Status(rt::Error(rt::err::kOdbc, "Access denied for ion (PWD=newsecret)"))
            : rt::Status::ok();
    std::filesystem::remove(ppath_ + "vzcs.dbf");
    // A directory under the table's name keeps vzcs.dbf from being created. This step fails after
    // the container was rebuilt, so equal files below prove that vz.dbc was put back. files()
    // skips directories, so the obstacle itself does not count.
    if (c.keep_fails) std::filesystem::create_directory(ppath_ + "vzcs.dbf");
    const auto before = files();
    const std::string cs_before = field("cs");
    std::unique_ptr<rt::dbf::Table> other;  // another workstation has the container open
    if (c.container_held) {
      auto held = rt::dbf::Table::open(dpath_ + "vz.dbc", rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(held) << held.error().message;
      other = std::move(*held);
    }
    std::unique_ptr<rt::dbf::Table> station;
    if (c.settings_held) {
      auto held = rt::dbf::Table::open(ppath_ + "vzini.dbf", rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(held) << held.error().message;
      station = std::move(*held);
    }
    auto r = tosql(env());
    ASSERT_FALSE(r) << c.what;
    ASSERT_EQ(messages.texts("ww").size(), 1u) << c.what;
    const std::string shown = messages.texts("ww")[0];
    EXPECT_EQ(shown.rfind("Comutarea nu s-a efectuat: ", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(r.error().message.find("newsecret"), std::string::npos);
    // Both handles are released before the files are read again and before the next pass creates
    // the same tables anew.
    other.reset();
    station.reset();
    EXPECT_TRUE(files() == before) << c.what << ": the firm stays as it was";
    EXPECT_EQ(field("cs"), cs_before) << c.what;
  }
}

TEST_F(BackendSwitchTest, ToSqlWithNothingParkedChangesNothing) {
  settings(kOld, "");
  container_with(kOld);
  const auto before = files();
  auto r = tosql(env());
  ASSERT_TRUE(r);
  // An empty mpath is a refusal and not a failure: the result is false without an error, and cs
  // keeps the string the firm works with.
  EXPECT_FALSE(*r);
  EXPECT_EQ(
      messages.texts("ww"),
      std::vector<std::string>{
          "Nu exista sir de conectare in mpath, comutarea nu s-a efectuat Apasati o tasta..."});
  EXPECT_TRUE(files() == before);
}

TEST_F(BackendSwitchTest, ToSimaParksCsWhenMpathIsEmptyAndDropsTheConnection) {
  settings(kNew, "");
  container_with(kNew);
  auto r = tosima(env());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(messages.texts("nuda"),
            std::vector<std::string>{"va deconectati de la serverul sql ?"});
  EXPECT_EQ(field("cs"), "");
  EXPECT_EQ(plain("mpath"), kNew);
  auto cat = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(cat);
  EXPECT_TRUE(cat->connections.empty());
  EXPECT_NE(cat->view("fisdoc"), nullptr);
  // The string moved into the empty mpath, so it is still stored there and vzcs is not needed.
  EXPECT_TRUE(kept().empty());
  ASSERT_EQ(browsed.size(), 2u);
  EXPECT_EQ(browsed[1].row["mpath"], "DSN=nou;UID=ion;PWD=****;DATABASE=firma;");
  expect_no_password_shown();
  // Going back to the local tables does not need the server, so tosima must work while it cannot
  // be reached.
  EXPECT_TRUE(probed.empty());

  // Back again: tosql restores the string from mpath.
  messages.clear();
  auto back = tosql(env());
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_TRUE(*back);
  EXPECT_EQ(plain("cs"), kNew);
  auto again = rt::dbc::read(dpath_ + "vz.dbc");
  ASSERT_TRUE(again);
  ASSERT_NE(again->connection("cn1"), nullptr);
  expect_no_clear_password();
}

TEST_F(BackendSwitchTest, ToSimaKeepsMpathAndKeepsACsItWouldLose) {
  struct Case {
    const char* cs;
    std::vector<std::string> kept;
  };
  // The two cases differ in whether cs equals mpath. kNew is parked already and nothing is saved;
  // kOld exists in cs alone, and since mpath is not overwritten it goes to vzcs.
  const Case cases[] = {
      {kNew, {}},  // the string is parked already
      {kOld, {std::string("tosima ") + kOld}},
  };
  for (const Case& c : cases) {
    // The table and its memo file go together, so that kept() sees what this pass saved and
    // nothing from the one before.
    std::filesystem::remove(ppath_ + "vzcs.dbf");
    std::filesystem::remove(ppath_ + "vzcs.fpt");
    settings(c.cs, kNew);
    auto r = tosima(env());
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(field("cs"), "");
    EXPECT_EQ(plain("mpath"), kNew);
    EXPECT_EQ(kept(), c.kept) << c.cs;
    expect_no_clear_password();
  }
}

TEST_F(BackendSwitchTest, TheBrowseWritesBackWhatTheUserChangedOnly) {
  settings("", "DSN=gresit;PWD=x;");
  // Stands for a user who corrects the parked string in the browse. cs must then receive the typed
  // string, which shows that the switch reads mpath after the edit.
  edit = [](rt::WorkArea& a) {
    ASSERT_TRUE(a.replace({{"mpath", Value::character(kNew)}, {"pvar", Value::character("ia")}}));
  };
  auto r = tosql(env());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(plain("cs"), kNew);
  EXPECT_EQ(plain("mpath"), kNew);  // what the user typed is kept sealed
  expect_no_clear_password();
  EXPECT_EQ(field("pvar"), "ia");
  EXPECT_EQ(field("firma"), "Alfa SRL");

  // A string left as the browse showed it (masked) is not written back.
  settings("", kNew);
  browsed.clear();
  // The edit touches firma alone, so mpath stays in the browse as "PWD=****". Writing that back
  // would destroy the real password; plain("mpath") still giving kNew shows that it was left out.
  edit = [](rt::WorkArea& a) { ASSERT_TRUE(a.replace({{"firma", Value::character("Beta")}})); };
  ASSERT_TRUE(tosql(env()));
  EXPECT_EQ(plain("mpath"), kNew);
  EXPECT_EQ(plain("cs"), kNew);
  EXPECT_EQ(field("firma"), "Beta");
}

}  // namespace
}  // namespace sql
