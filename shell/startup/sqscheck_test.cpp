#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/startup/shell_init.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

class SqscheckTest : public tst::TempDirTest {
 protected:
  void settings(std::vector<rt::dbf::FieldSpec> fields, const rt::NameValues& row) {
    rt::Session s;
    auto a = s.create_table(file("vzini.dbf"), fields);
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("vzini", row));
  }
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(SqscheckTest, ASettingsTableWithoutCsGetsItAndTheFirmOpensLocally) {
  settings({{"firma", 'C', 20}}, {{"firma", rt::Value::character("Alfa")}});
  std::string cs = "x";
  EXPECT_FALSE(sqscheck(session, messages, dir().string(), &cs));
  EXPECT_EQ(cs, "");
  EXPECT_EQ(messages.texts("ww"), std::vector<std::string>{"vzini.cs added.."});
  EXPECT_FALSE(session.used("vzini"));
  rt::Session s;
  auto a = s.use(file("vzini.dbf"));
  ASSERT_TRUE(a);
  ASSERT_TRUE((*a)->field_index("cs").has_value());
  EXPECT_EQ((*a)->afields()[1].width, 60);

  messages.clear();
  EXPECT_FALSE(sqscheck(session, messages, dir().string()));
  EXPECT_TRUE(messages.shown().empty()) << "the column is there now";
}

TEST_F(SqscheckTest, AConnectionStringTurnsTheServerBackEndOn) {
  settings({{"firma", 'C', 20}, {"cs", 'C', 60}}, {{"cs", rt::Value::character("DSN=firma;")}});
  std::string cs;
  EXPECT_TRUE(sqscheck(session, messages, dir().string(), &cs));
  EXPECT_EQ(rt::trim_blanks(cs), "DSN=firma;");
  EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace shell
