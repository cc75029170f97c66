/*
 * Shows the pick window with a fake statement runner and checks the text it runs, the columns it
 * makes and the width it takes. The runner keeps each statement and fills the named cursor, so the
 * grid gets real rows without a database.
 */
#include "ui/grid/windows/fgwg.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

using rt::Value;

// Stands in for the SQL engine: keeps the statements and fills the cursor with two rows.
class Runner : public StatementRunner {
 public:
  explicit Runner(rt::Session& s) : session_(s) {}
  rt::Status run(std::string_view statement, std::string_view cursor, const SqlParams&) override {
    statements.emplace_back(statement);
    // A refresh may run into the same cursor, so the old one is closed before it is created again.
    if (session_.used(cursor)) (void)session_.close(cursor);
    auto c = session_.create_cursor(cursor, "artnr C(10), denu C(20), cant N(8,2)");
    if (!c) return c.status();
    for (int i = 1; i <= 2; ++i) {
      rt::Status s =
          session_.insert_into(cursor, {{"artnr", Value::character("a" + std::to_string(i))},
                                        {"denu", Value::character("den")},
                                        {"cant", Value::numeric(i)}});
      if (!s) return s;
    }
    return {};
  }
  bool has(std::string_view cursor) const override { return session_.used(cursor); }
  std::vector<std::string> statements;

 private:
  rt::Session& session_;
};

class FgwgTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The temporary folder must exist before make() passes dir() to the query.
    tst::TempDirTest::SetUp();
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
  }
  std::unique_ptr<Fgwg> make(bool fullwidth) {
    // The field list has stray blanks and a trailing comma on purpose, and must still give three
    // columns.
    auto w = std::make_unique<Fgwg>(
        env, session, hosts, " artnr, denu ,cant,",
        FgwgParts{"select artnr,denu,sum(cant) as cant ", "from tran tr ",
                  "join fismat fm on fm.artnr=tr.artnr ", "where tr.fetr='va' ", "order by 2 "});
    // Set before the window is shown, because readwh() reads it during set-up.
    w->fullwidth = fullwidth;
    w->query().set_folder(dir());
    // The window gets a plain pointer; the runner is a fixture member and outlives the windows
    // made in a test.
    w->runner = &runner;
    // A known start size and position make the centring arithmetic in the width test exact.
    w->resize(700, 300);
    w->move(100, 50);
    return w;
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  Runner runner{session};
};

TEST_F(FgwgTest, TheGivenPartsRunAsTheyStandIntoOneColumnPerField) {
  auto w = make(false);
  ASSERT_TRUE(ui::test::show_active(*w));
  ASSERT_FALSE(runner.statements.empty());
  // The parts are joined in the order fields, from, join, where, order with nothing added between
  // them, so each part brings its own trailing blank.
  EXPECT_EQ(runner.statements.back(),
            "select artnr,denu,sum(cant) as cant from tran tr join fismat fm on "
            "fm.artnr=tr.artnr where tr.fetr='va' order by 2 ");
  EXPECT_EQ(w->rstype(), 3);
  ASSERT_EQ(w->columns().size(), 3u);
  const char* names[] = {"artnr", "denu", "cant"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w->columns()[i].caption, names[i]);
    EXPECT_EQ(w->grd1().columnWidth(static_cast<int>(i)), 50) << names[i];
  }
  ASSERT_NE(w->model(), nullptr);
  EXPECT_EQ(w->model()->rowCount(), 2);
  // A refresh runs the same text again: nothing rebuilds it.
  ASSERT_TRUE(w->dorefresh());
  // Equal first and last statements show that a refresh neither rebuilds nor extends the text.
  EXPECT_EQ(runner.statements.back(), runner.statements.front());
}

TEST_F(FgwgTest, OnlyAWindowThatIsNotFullWidthIsNarrowedToItsColumns) {
  auto narrow = make(false);
  ASSERT_TRUE(ui::test::show_active(*narrow));
  // 150 for the columns plus 41 gives 191.
  EXPECT_EQ(narrow->width(), narrow->columns_width() + 41);
  EXPECT_EQ(narrow->columns_width(), 150);
  // Kept centred: the left edge moves by half of what the width lost.
  EXPECT_EQ(narrow->x(), 100 + (700 - narrow->width()) / 2);
  narrow->hide();
  auto full = make(true);
  ASSERT_TRUE(ui::test::show_active(*full));
  // The full-width window must stay wider than the 191 it would have been narrowed to.
  EXPECT_GT(full->width(), full->columns_width() + 41);
}

}  // namespace
}  // namespace grid
