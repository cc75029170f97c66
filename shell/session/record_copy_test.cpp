#include "shell/session/record_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Decimal;
using rt::Value;

class RecordCopyTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string root = dir().string() + "/";
    std::filesystem::create_directories(root + "stru");
    folders_.set(data::FolderRole::stpath, root + "stru");
    rt::Session s;
    ASSERT_TRUE(s.create_table(root + "stru/stx.dbf",
                               {{"a", 'C', 10}, {"b", 'N', 5}, {"c", 'L'}, {"z", 'C', 3}}));
    auto src = s.create_table(root + "src.dbf",
                              {{"a", 'C', 10}, {"b", 'N', 5}, {"c", 'L'}, {"d", 'C', 5}});
    ASSERT_TRUE(src);
    ASSERT_TRUE((*src)->append_blank());
    ASSERT_TRUE((*src)->replace({{"a", Value::character("  x")},
                                 {"b", Value::numeric(7)},
                                 {"c", Value::logical(true)},
                                 {"d", Value::character("dd")}}));
    s.close_all();
    rt::UseOptions o;
    o.in = 0;
    ASSERT_TRUE(session_.use(root + "src.dbf", o));
  }

  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::Session session_;
};

TEST_F(RecordCopyTest, OnlyTemplateFieldsWithAVariableAreCopied) {
  App app;
  app.set("a", Value::character("old"));
  app.set("b", Value::numeric(0));
  app.set("d", Value::character("keep"));
  app.set("z", Value::character("zz"));  // in the template, not in the table
  data::TableOpeners openers(session_, folders_, messages_);
  ASSERT_TRUE(alltsc(app, session_, openers, "stx").is_ok());
  EXPECT_EQ(app.get("a").text(), "  x");  // leading blanks are data
  EXPECT_EQ(app.get("b").number(), Decimal(7));
  EXPECT_FALSE(app.has("c"));  // no variable is made
  EXPECT_EQ(app.get("d").text(), "keep");
  EXPECT_EQ(app.get("z").text(), "zz");
  EXPECT_EQ(session_.alias(), "SRC");
  EXPECT_TRUE(session_.used("stx"));
}

TEST_F(RecordCopyTest, WithoutASourceOrTemplateNothingIsCopied) {
  App app;
  app.set("a", Value::character("old"));
  data::TableOpeners openers(session_, folders_, messages_);
  auto missing = alltsc(app, session_, openers, "lipsa");
  ASSERT_FALSE(missing.is_ok());
  EXPECT_NE(missing.error().message.find("lipsa"), std::string::npos);
  session_.close_all();
  auto none = alltsc(app, session_, openers, "stx");
  ASSERT_FALSE(none.is_ok());
  EXPECT_NE(none.error().message.find("stx"), std::string::npos);
  EXPECT_EQ(app.get("a").text(), "old");
}

}  // namespace
}  // namespace shell
