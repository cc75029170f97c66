#include "data/records/index_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class IndexFileTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path_ = dir().string() + "/tran.dbf";
    auto a = s_.create_table(path_, {{"artnr", 'N', 8}, {"cant", 'N', 5}});
    ASSERT_TRUE(a);
    for (const auto& [artnr, cant] : {std::pair{30, 1}, {10, 0}, {20, 4}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE(
          (*a)->replace({{"artnr", Value::numeric(artnr)}, {"cant", Value::numeric(cant)}}));
    }
  }

  std::vector<int> artnr_in_order() {
    std::vector<int> out;
    rt::WorkArea& w = *s_.current();
    EXPECT_TRUE(w.go_top());
    for (; !w.eof(); (void)w.skip()) {
      out.push_back(static_cast<int>(w.value("artnr").value().number().to_int64()));
    }
    return out;
  }

  std::string path_;
  rt::Session s_;
  lib::ScriptedMessages messages_;
};

TEST_F(IndexFileTest, BuiltOnceThenAttachedAgain) {
  const std::string file = dir().string() + "/lista";
  auto built = indeon(s_, messages_, "artnr", "cant > 0", file, false);
  ASSERT_TRUE(built) << built.error().message;
  EXPECT_TRUE(*built);
  EXPECT_TRUE(std::filesystem::exists(file + ".cdx"));
  EXPECT_EQ(artnr_in_order(), (std::vector<int>{20, 30}));
  EXPECT_EQ(messages_.texts("ww").front(), "Indexare...");
  EXPECT_EQ(messages_.status_line(), "");

  s_.close_all();
  rt::UseOptions o;
  o.in = 0;
  ASSERT_TRUE(s_.use(path_, o));
  EXPECT_FALSE(s_.current()->set_order("lista").is_ok());  // not the table's own index
  messages_.clear();
  auto attached = indeon(s_, messages_, "artnr", "", "lista", true);
  ASSERT_TRUE(attached) << attached.error().message;
  EXPECT_TRUE(messages_.shown().empty());
  ASSERT_TRUE(s_.current()->set_order("lista"));
  EXPECT_EQ(artnr_in_order(), (std::vector<int>{20, 30}));
}

TEST_F(IndexFileTest, AMissingFileOrTableIsNamed) {
  auto missing = indeon(s_, messages_, "", "", "nuexista", true);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("nuexista"), std::string::npos);
  s_.close_all();
  auto none = indeon(s_, messages_, "artnr", "", "lista", false);
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message.find("lista"), std::string::npos);
}

}  // namespace
}  // namespace data
