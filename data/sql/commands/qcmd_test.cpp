/*
 * Exercises qcmd and qca against a scratch MariaDB database, with messages and browse titles
 * recorded in place of a user interface. The fixture offers a main connection and a connection 1,
 * both on the same database, and a separate link that creates the table and checks what was really
 * stored. Each test drives a run through the option string, then looks at the returned value, the
 * connection's fields and the session's cursors.
 */
#include "data/sql/commands/qcmd.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

using rt::Decimal;
using rt::Value;

// Records each browse as alias|title, so a test can check both in one string; the other screen
// calls do nothing.
class Browses : public SqcmdScreen {
 public:
  std::vector<std::string> titles;
  void browse(rt::Session&, std::string_view alias, std::string_view title) override {
    titles.push_back(std::string(alias) + "|" + std::string(title));
  }
  std::string caption() const override { return {}; }
  void set_caption(std::string) override {}
  void show(std::string_view) override {}
};

class MariaDbQcmd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the names in vars_ visible to the session, which is how ?val finds its value.
    session_.set_outer(&vars_);
    link_.exec("create table t (id int, v varchar(60))");
    link_.exec("insert into t values (1, 'a'), (2, 'b')");
  }
  // Problems come back as text in angle brackets, such as <no cl>, so a failed comparison shows
  // its cause. Trailing blanks are cut so that padded character fields compare equal to plain
  // strings.
  std::string cell(const std::string& alias, const char* field) {
    rt::WorkArea* a = session_.area(alias);
    if (!a) return "<no " + alias + ">";
    auto v = a->value(field);
    if (!v) return "<" + v.error().message + ">";
    std::string t = v->is_number() ? v->number().to_string() : v->text();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  // Declaration order matters: members are built from top to bottom, so the database must exist
  // before the link and the connections ask for its connection string, and env_ comes after what
  // it refers to.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  lib::ScriptedMessages messages_;
  MYSQL main_{messages_, db_.connection_string()};
  MYSQL second_{messages_, db_.connection_string()};
  rt::test::MapResolver vars_;
  rt::Session session_;
  Browses screen_;
  QcmdEnv env_{session_, messages_,
               [this](std::optional<int> n) -> MYSQL* {
                 if (!n) return &main_;
                 return *n == 1 ? &second_ : nullptr;
               },
               &screen_};
};

// The value mixes both kinds of quote, a backslash and a semicolon, so it would break the
// statement if pasted into its text; reading it back unchanged shows it was bound.
TEST_F(MariaDbQcmd, AUserValueTravelsBoundAndTheCursorKeepsItsName) {
  const std::string value = "it's \"quoted\" \\ back; drop table t; -- end";
  vars_.vars["val"] = Value::character(value);
  auto ins = qcmd(env_, "inse into t (id, v) valu (3, ?val)", "<.rezult>");
  ASSERT_TRUE(ins) << ins.error().message;
  EXPECT_TRUE(ins->value.identical(Value::numeric(Decimal(1))));
  EXPECT_EQ(link_.rows("select v from t where id = 3"),
            (std::vector<std::vector<std::string>>{{value}}));
  ASSERT_TRUE(session_.select(4));
  auto sel = qcmd(env_, "sele v from t wher id = 3", "[Got]<.tally>");
  ASSERT_TRUE(sel) << sel.error().message;
  EXPECT_TRUE(sel->value.identical(Value::numeric(Decimal(1))));
  EXPECT_EQ(main_.into, "Got") << "the options are read as written";
  EXPECT_EQ(cell("got", "v"), value);
  EXPECT_EQ(session_.selected(), 4) << "the caller's area comes back";
  EXPECT_TRUE(main_.cmd.empty()) << "the connection's own command comes back";
}

TEST_F(MariaDbQcmd, TheWaitTextQuietAndOldtimeApplyToThisRunOnly) {
  auto first = qcmd(env_, "select * from t", "/* Citire */");
  ASSERT_TRUE(first);
  EXPECT_EQ(messages_.texts("ww").front(), " Citire ");
  EXPECT_EQ(main_.msg, "Accesare server ..");
  // A marker value: if the run's own time were kept, the check for 7 below would fail, while a
  // tally of 2 shows the run did take place.
  main_.time = Decimal(7);
  messages_.clear();
  ASSERT_TRUE(qcmd(env_, "select * from t", "/quiet/oldtime"));
  for (const std::string& w : messages_.texts("ww")) EXPECT_NE(w, main_.msg);
  EXPECT_EQ(main_.time, Decimal(7));
  EXPECT_EQ(main_.tally, 2);
}

TEST_F(MariaDbQcmd, ASchemaFillsThroughQcaOnTheChosenConnection) {
  auto r = qcmd(env_, "select id, v from t order by id", "[cl](1){n n(3), s c(5)}<.tally>");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->value.identical(Value::numeric(Decimal(2))));
  EXPECT_EQ(r->connection, &second_);
  rt::WorkArea* a = session_.area("cl");
  ASSERT_NE(a, nullptr);
  // The width comes from c(5) in the schema, not from the varchar(60) column.
  EXPECT_EQ(a->afields()[1].width, 5);
  EXPECT_EQ(cell("cl", "s"), "a");
  EXPECT_FALSE(qcmd(env_, "select 1", "(2)")) << "no connection 2";

  EXPECT_FALSE(qca(session_, messages_, main_, "select nosuch from t", "a l", "cl"));
  // The failed fill also leaves the earlier cl cursor no longer in use.
  EXPECT_FALSE(session_.used("cl"));
  // One box, for the failed fill; the missing connection 2 came back as an error and was not
  // shown.
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u);
}

TEST_F(MariaDbQcmd, AFailureIsShownAndTheResultIsBrowsedWithTheConnectionsCaption) {
  // qcmd itself succeeds although the server refused the statement; the failure shows as a
  // negative rezult.
  auto bad = qcmd(env_, "select * from nosuch", "<.rezult>");
  ASSERT_TRUE(bad);
  EXPECT_LT(bad->value.number(), Decimal(0));
  ASSERT_EQ(messages_.texts("msgbox").size(), 1u);
  EXPECT_NE(messages_.texts("msgbox")[0].find("nosuch"), std::string::npos);

  ASSERT_TRUE(qcmd(env_, "select * from t", "/dobrow[x]"));
  ASSERT_EQ(screen_.titles.size(), 1u);
  // Only the start and end are compared, because the seconds between them vary from run to run.
  EXPECT_TRUE(screen_.titles[0].starts_with("x|" + main_.pinfo() + " [x] #2 "))
      << screen_.titles[0];
  EXPECT_TRUE(screen_.titles[0].ends_with("sec"));
}

}  // namespace
}  // namespace sql
