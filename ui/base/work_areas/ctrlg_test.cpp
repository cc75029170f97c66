#include "ui/base/work_areas/ctrlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/base/work_areas/grd.h"

namespace ui {
namespace {

using Outcome = Ctrlg::Outcome;

// A cursor of fruit names; rows after the ones given are "nimic".
class CtrlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    auto c = session.create_cursor("fructe", "nr N(3), den C(20)");
    ASSERT_TRUE(c) << c.error().message;
    area = *c;
  }
  void rows(const std::vector<std::string>& names) {
    int nr = 0;
    for (const std::string& n : names)
      ASSERT_TRUE(session.insert_into(
          "fructe", {{"nr", rt::Value::numeric(++nr)}, {"den", rt::Value::character(n)}}));
    ASSERT_TRUE(area->go_top());
  }
  int32_t at() const { return area->eof() ? -1 : area->recno(); }
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
};

TEST_F(CtrlgTest, SearchesFromTheCurrentRowPassingOverAMatchAndWrapping) {
  rows({"Mere", "Pere", "mere verzi"});
  Ctrlg g(msgs);
  g.expr = "  mere ";
  struct Step {
    int32_t from;
    Outcome outcome;
    int32_t at;
  };
  // From the first row (a match, passed over) to the third; again wraps to the first.
  for (const Step& s :
       {Step{1, Outcome::Found, 3}, Step{3, Outcome::Found, 1}, Step{2, Outcome::Found, 3}}) {
    ASSERT_TRUE(area->go(s.from));
    rt::Result<Outcome> r = g.find(*area, "den");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, s.outcome);
    EXPECT_EQ(at(), s.at) << "from " << s.from;
  }
  EXPECT_TRUE(msgs.shown().empty());
  EXPECT_EQ(msgs.screen().mouse_pointer(), 0);  // the busy pointer is taken back

  g.ignorecase = false;
  ASSERT_TRUE(area->go(1));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Found);
  EXPECT_EQ(at(), 3);
  ASSERT_TRUE(area->go(3));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Found);
  EXPECT_EQ(at(), 3);  // the only lower-case match: found again after the wrap
}

TEST_F(CtrlgTest, AFailedSearchSaysSoAndLeavesThePointerWhereItWas) {
  rows({"Mere", "Pere", "Prune"});
  Ctrlg g(msgs);
  g.expr = "mere";
  g.wraparound = false;
  ASSERT_TRUE(area->go(3));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::NotFound);
  EXPECT_EQ(at(), 3);
  EXPECT_EQ(msgs.status_line(), "Expresie negasita..");

  g.wraparound = true;
  g.expr = "caise";
  ASSERT_TRUE(area->go(2));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::NotFound);
  EXPECT_EQ(at(), 2);

  // An empty text searches nothing and shows nothing.
  msgs.clear();
  g.expr = "   ";
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Empty);
  EXPECT_EQ(at(), 2);
  EXPECT_TRUE(msgs.shown().empty());
}

TEST_F(CtrlgTest, AWholeWordIsOneBlankSeparatedWordOfTheValue) {
  rows({"merele coapte", "pere,mere", "mere, pere", "mere verzi"});
  Ctrlg g(msgs);
  g.wholeword = true;
  struct Case {
    const char* expr;
    Outcome outcome;
    int32_t at;
  };
  for (const Case& c :
       {Case{"mere", Outcome::Found, 4},  // punctuation belongs to its word
        Case{"mere,", Outcome::Found, 3}, Case{"mere verzi", Outcome::NotFound, 1}}) {
    ASSERT_TRUE(area->go(1));
    g.expr = c.expr;
    EXPECT_EQ(*g.find(*area, "den"), c.outcome) << c.expr;
    EXPECT_EQ(at(), c.at) << c.expr;
  }
}

TEST_F(CtrlgTest, TheScanFollowsTheOrderAndTheFilterOfTheSource) {
  rows({"zmeura", "mere 1", "afine", "mere 2", "mere 3"});
  rt::cdx::TagSpec tag;
  tag.expression = "den";
  tag.tag = "den";
  ASSERT_TRUE(area->index_on(tag));
  ASSERT_TRUE(area->set_filter("nr <> 4"));
  ASSERT_TRUE(area->go_top());
  EXPECT_EQ(at(), 3);  // afine first
  Ctrlg g(msgs);
  g.expr = "mere";
  std::vector<int32_t> found;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(*g.find(*area, "den"), Outcome::Found);
    found.push_back(at());
  }
  EXPECT_EQ(found, (std::vector<int32_t>{2, 5, 2}));  // "mere 2" is filtered out
}

TEST_F(CtrlgTest, EscEndsTheScanAsNoFindAndLeavesTheSelectedArea) {
  rows({"a", "b", "c", "d", "tinta"});
  auto other = session.create_cursor("alta", "x N(1)");
  ASSERT_TRUE(other);
  const int selected = session.selected();
  Ctrlg g(msgs);
  g.expr = "tinta";
  int asked = 0;
  g.escape_pressed = [&] { return ++asked == 3; };
  ASSERT_TRUE(area->go(1));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Interrupted);
  EXPECT_EQ(at(), 1);
  EXPECT_TRUE(msgs.shown().empty());
  EXPECT_EQ(session.selected(), selected);
}

TEST_F(CtrlgTest, TheThermometerShowsOnlyAfterTheDelay) {
  std::vector<std::string> names(40, "nimic");
  names.push_back("tinta");
  rows(names);
  FakeTime time;
  Ctrlg g(msgs, time);
  g.expr = "tinta";
  g.thermo = true;
  int rows_seen = 0;
  g.escape_pressed = [&] {
    ++rows_seen;
    time.advance(0.1);  // each row takes a tenth of a second
    return false;
  };
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Found);
  EXPECT_EQ(at(), 41);
  ASSERT_NE(g.thermometer(), nullptr);
  EXPECT_EQ(g.thermometer()->ibasis(), 41);
  EXPECT_EQ(g.thermometer()->windowTitle(), "Cautare \"tinta\"");
  EXPECT_FALSE(g.thermometer()->isVisible());  // completed and hidden

  // A quick search shows no thermometer.
  ASSERT_TRUE(area->go(39));
  EXPECT_EQ(*g.find(*area, "den"), Outcome::Found);
  EXPECT_EQ(g.thermometer(), nullptr);
}

TEST_F(CtrlgTest, ShowaitAndEndwaitSetAndClearTheStatusLineAndThePointer) {
  Ctrlg g(msgs);
  g.showait();
  EXPECT_EQ(msgs.status_line(), "Asteptati..");
  EXPECT_NE(msgs.screen().mouse_pointer(), 0);
  g.endwait();
  EXPECT_EQ(msgs.status_line(), "");
  EXPECT_EQ(msgs.screen().mouse_pointer(), 0);
}

TEST_F(CtrlgTest, WoccuFindsTheWordsPosition) {
  struct Case {
    const char* word;
    const char* text;
    const char* delimiters;
    int position;
  };
  for (const Case& c :
       {Case{"mere", "pere mere prune", " ", 2}, Case{"mere", "merele", " ", 0},
        Case{"mere", "mere, pere", " ", 0}, Case{"mere pere", "mere pere", " ", 0},
        Case{"  mere ", "mere", " ", 1}, Case{"b", "a;b;c", ";", 2}, Case{"", "a b", " ", 0}}) {
    EXPECT_EQ(Ctrlg::woccu(c.word, c.text, c.delimiters), c.position) << c.word << "|" << c.text;
  }
}

TEST_F(CtrlgTest, TheGridShowsTheRowFoundWithTheTextSelected) {
  rows({"Mere", "Pere", "Prune de Mere"});
  FormEnv env;
  env.messages = &msgs;
  Frm f(env);
  f.resize(400, 300);
  auto* grid = child<Grd>(&f);
  grid->resize(380, 280);
  grid->set_source(*area);
  GridColumn c;
  c.caption = "Denumire";
  c.source = "den";
  c.writable = true;
  ASSERT_TRUE(grid->add_column(c));
  ASSERT_TRUE(test::show_active(f));
  Ctrlg g(msgs);
  g.expr = "mere";
  rt::Result<Outcome> r = g.search(*grid, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, Outcome::Found);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->selectedText(), "Mere");
  EXPECT_EQ(editor->selectionStart(), 9);
  EXPECT_EQ(Ctrlg::selection("Prune de Mere", "mere", rt::CodePage::Cp1250),
            (std::pair<int, int>{9, 4}));
  EXPECT_EQ(Ctrlg::selection("Pere", "mere", rt::CodePage::Cp1250), (std::pair<int, int>{0, 4}));
}

}  // namespace
}  // namespace ui
