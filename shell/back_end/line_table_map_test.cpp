#include "shell/back_end/line_table_map.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using rt::Value;

class LineTableMapTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string date = dir().string() + "/date/";
    fs::create_directories(date);
    app_.set("dpath", Value::character(date));
    rt::Session s;
    for (const char* t : {"tran", "tran_fa"})
      ASSERT_TRUE(s.create_table(date + t + ".dbf", {{"nr", 'N', 4}}));
    (void)rows_.dimension(1, 3);
    (void)rows_.set(1, 1, Value::character("fa"));
    (void)rows_.set(1, 2, Value::character("1"));
    (void)rows_.set(1, 3, Value::character("tran_fa"));
    app_.set("fetr", Value::character("fac"));
    app_.set("fldo", Value::character("1"));
  }

  std::string opened_as(data::TableOpeners& openers, const char* alias) {
    auto got = openers.dcu("tran", alias);
    EXPECT_TRUE(got) << got.error().message;
    return fs::path(session_.area(alias)->dbf()).stem().string();
  }

  App app_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  rt::Array rows_;
};

TEST_F(LineTableMapTest, OnlyTheSwitchMakesAMapAndItFollowsTheCurrentDocument) {
  data::TableOpeners openers(session_, app_.folders(), messages_);
  app_.set("istrx", Value::logical(true));
  auto trx = make_line_table_map(app_, session_, messages_, openers, rows_);
  ASSERT_NE(trx, nullptr);
  EXPECT_EQ(opened_as(openers, "t1"), "tran_fa");

  app_.set("istrx", Value::logical(false));
  EXPECT_EQ(make_line_table_map(app_, session_, messages_, openers, rows_), nullptr);
  EXPECT_EQ(opened_as(openers, "t2"), "tran");  // the earlier map is gone from the openers
}

}  // namespace
}  // namespace shell
