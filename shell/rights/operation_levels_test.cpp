/*
 * Runs policy_check() on a small levels table in a temporary folder: first various users and names
 * against two known operations, then unknown operations that get added. The calls within a test
 * share one session and one message log, and a row added by one call is there for the next.
 */
#include "shell/rights/operation_levels.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

// Plays the editable list: counts how often it is opened and, when set_to is above 0, writes that
// level into the row it is given.
struct Editor : LevelEditor {
  int opened = 0;
  int set_to = 0;
  void edit_levels(rt::WorkArea& policy) override {
    ++opened;
    if (set_to > 0) {
      ASSERT_TRUE(policy.replace({{"level", Value::numeric(rt::Decimal(set_to))}}));
    }
  }
};

class OperationLevelsTest : public tst::TempDirTest {
 protected:
  // The session that builds the table ends with this method, so the tests open the finished file
  // through their own. lista_vanzari gets level 4 and export level 2.
  void SetUp() override {
    rt::Session s;
    auto a = s.create_table(
        file("policy.dbf"),
        {{"prog", 'C', 45}, {"host", 'C', 30}, {"level", 'N', 1}, {"expl", 'C', 60}});
    ASSERT_TRUE(a);
    for (const auto& [p, l] : {std::pair{"lista_vanzari", 4}, std::pair{"export", 2}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(
          {{"prog", Value::character(p)}, {"level", Value::numeric(rt::Decimal(l))}}));
    }
  }
  // Counts through a separate session; -1 tells a table that cannot be opened from an empty one.
  int rows() {
    rt::Session s;
    auto a = s.use(file("policy.dbf"));
    return a ? static_cast<int>((*a)->reccount()) : -1;
  }
  bool check(const char* host, const char* prog, int ulevel, const char* opt = "",
             Editor* editor = nullptr, const char* caller = "lista_vanzari") {
    OperationCall c;
    c.host = host;
    c.prog = prog;
    c.opt = opt;
    c.caller = caller;
    c.caller_host = "BRELVO";
    c.ulevel = ulevel;
    // The empty companion root leads to policy.dbf in the test folder.
    return policy_check(session, messages, c, dir().string(), {}, editor);
  }
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(OperationLevelsTest, LevelsByOperationName) {
  struct Case {
    const char* host;
    const char* prog;
    int ulevel;
    const char* opt;
    bool want;
    const char* message;
  };
  // Rows with empty host and prog are looked up under the default caller lista_vanzari, level 4:
  // user 5 is refused with a message and user 3 passes.
  const Case cases[] = {
      {"m", "lista_vanzari", 4, "", true, ""},
      {"m", "lista_vanzari", 5, "", false, ""},  // named by the caller: no message
      {"", "", 5, "", false, "Operatia necesita nivelul \"USER4\""},  // derived from the caller
      {"", "", 5, "/quiet", false, ""},
      {"", "", 3, "", true, ""},
      {"m", "LISTA_VANZARI", 1, "", false, ""},  // exact name
      {"m", "export", 2, "", true, ""},
      {"m", "export", 0, "", false, ""},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_EQ(check(c.host, c.prog, c.ulevel, c.opt), c.want) << c.prog << c.ulevel;
    const auto ww = messages.texts("ww");
    if (*c.message) {
      ASSERT_EQ(ww.size(), 1u);
      EXPECT_EQ(ww[0], std::string(c.message) + std::string(lib::kPressAKey));
    }
    // The table must be closed again whether the call was allowed or refused.
    EXPECT_FALSE(session.used("policy"));
  }
}

TEST_F(OperationLevelsTest, AnUnknownOperationIsAddedAndOnlyARootSetsItsLevel) {
  Editor editor;
  editor.set_to = 6;
  const int before = rows();
  // A level-3 user: the row is added, no list opens, the operation is refused.
  EXPECT_FALSE(check("", "", 3, "", &editor, "raport_nou"));
  EXPECT_EQ(editor.opened, 0);
  EXPECT_EQ(rows(), before + 1);
  EXPECT_EQ(messages.texts("ww").back(),
            "Operatia necesita nivelul \"\"" + std::string(lib::kPressAKey));
  // Still refused to every user until a level is set; a root is shown the list.
  EXPECT_FALSE(check("", "", 3, "", &editor, "raport_nou"));
  // The second call finds the row the first one added, so the count stays at 3.
  EXPECT_EQ(rows(), before + 1);
  // User 1 adds altul, the editor sets it to 6, and the level is read again within the same call,
  // so it passes at once.
  EXPECT_TRUE(check("", "", 1, "", &editor, "altul"));
  EXPECT_EQ(editor.opened, 1);
  EXPECT_TRUE(check("", "", 6, "", &editor, "altul"));
  rt::Session s;
  auto a = s.use(file("policy.dbf"));
  // Record 3 is raport_nou, the first row added; its host is the caller's module BRELVO in small
  // letters.
  ASSERT_TRUE((*a)->go(before + 1));
  EXPECT_EQ(std::string((*a)->value("host")->text()).substr(0, 6), "brelvo");
}

}  // namespace
}  // namespace shell
