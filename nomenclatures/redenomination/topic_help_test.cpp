#include "nomenclatures/redenomination/topic_help.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace nom {
namespace {

using rt::Value;

class TopicHelpTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = session_.create_table(file("vzhelp.dbf"),
                                   {{"class", 'C', 10}, {"topic", 'C', 30}, {"details", 'M', 4}});
    ASSERT_TRUE(t);
    for (auto [topic, details] :
         {std::pair{" Denominare ", "Intai"}, {"altceva", "Nu"}, {"DENOMINARE", "Apoi"}}) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace(
          {{"topic", Value::character(topic)}, {"details", Value::character(details)}}));
    }
    session_.close_all();
  }
  rt::Session session_;
};

TEST_F(TopicHelpTest, TheRowsOfTheTopicInAnyCaseAndWithBlanks) {
  auto text = topic_help_text(session_, file("vzhelp.dbf"), "denominare");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Intai\r\n\r\nApoi");
  auto n = topic_help_cursor(session_, file("vzhelp.dbf"), "denominare", "help_lis");
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 2);
  rt::WorkArea* c = session_.area("help_lis");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->reccount(), 2u);
}

TEST_F(TopicHelpTest, WithoutAHelpTableTheHelpIsEmpty) {
  auto text = topic_help_text(session_, file("none.dbf"), "denominare");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
}

}  // namespace
}  // namespace nom
