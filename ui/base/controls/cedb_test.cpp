/*
 * Checks how the captioned memo box binds or evaluates its source, cuts long text, shows its
 * buttons, colours itself and, as Cedb2, places its members. The fixture's tests put a box into a
 * Frm and compare the members, the variables or the recorded messages with what is expected. Tests
 * that depend on focus or visibility first show and activate the form, since a widget in a window
 * that is not shown reports neither.
 */
#include "ui/base/controls/cedb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/controls/cedb2.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/edb.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class CedbTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is made, so each test asks for it
  // here.
  void SetUp() override { test::app(); }
  // The environment points at the fixture's own members; these outlive the forms, which are locals
  // of the test bodies.
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

// Outer blanks do not make an expression, and "m.a+m.b" counts as one although it holds no blank.
// "1nota" fails because a name cannot begin with a digit, "m." because nothing follows the point.
TEST(CedbSource, NamesBindAndExpressionsDoNot) {
  struct Case {
    const char* cs;
    bool expression;
  } cases[] = {
      {"m.nota", false}, {"_memo.notam", false}, {"tran.cod_art", false},
      {"nota", false},   {" m.nota ", false},    {"m.a + m.b", true},
      {"m.a+m.b", true}, {"a.b.c", true},        {"ALLTRIM(m.nota)", true},
      {"1nota", true},   {"m.", true},           {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Cedb::is_expression(c.cs), c.expression) << c.cs;
}

// The third set_cs() gives a plain name again: cs() follows it, but say() stays true and the edit
// box keeps "m.nota", the binding of the first call.
TEST_F(CedbTest, AnExpressionLeavesTheEditBoxUnboundForGood) {
  Frm f(env());
  auto* box = child<Cedb>(&f);
  box->set_cs("m.nota");
  EXPECT_FALSE(box->say());
  EXPECT_EQ(box->edb1->control_source(), "m.nota");
  box->set_cs("m.nota + m.notam");
  EXPECT_TRUE(box->say());
  EXPECT_EQ(box->edb1->control_source(), "m.nota");  // the old binding is not replaced
  box->set_cs("m.notam");
  EXPECT_TRUE(box->say());
  EXPECT_EQ(box->cs(), "m.notam");
  EXPECT_EQ(box->edb1->control_source(), "m.nota");
}

// A context that knows one expression besides the plain variables.
class SumContext : public DataContext {
 public:
  explicit SumContext(Variables& vars) : vars_(vars) {}
  // Only this exact text is taken as the sum; any other source goes on to the plain variables. The
  // binding keeps a reference to them and joins the two texts at each read, so it follows later
  // changes.
  rt::Result<std::unique_ptr<Binding>> bind(std::string_view cs) override {
    if (cs != "m.nota + m.notam") return vars_.bind(cs);
    struct Sum : Binding {
      Variables& v;
      explicit Sum(Variables& vars) : v(vars) {}
      rt::Result<Value> read() override {
        return Value::memo(v.get("nota").text() + v.get("notam").text());
      }
      // A sum has no single variable to store into, so writing gives an error.
      rt::Status write(const Value&) override { return rt::Error(1, "read only"); }
    };
    return std::unique_ptr<Binding>(std::make_unique<Sum>(vars_));
  }
  const rt::Settings& settings() const override { return vars_.settings(); }

 private:
  Variables& vars_;
};

TEST_F(CedbTest, RefreshShowsTheExpressionsValueEachTime) {
  vars.set("nota", Value::memo("scurt "));
  vars.set("notam", Value::memo("lung"));
  SumContext sums(vars);
  FormEnv e = env();
  // The context has to be replaced before the form is built from this environment.
  e.context = &sums;
  Frm f(e);
  auto* box = child<Cedb>(&f);
  box->set_cs("m.nota + m.notam");
  box->refresh();
  EXPECT_EQ(box->edb1->toPlainText().toStdString(), "scurt lung");
  // Only the variable changes here; the new text can reach the edit box only if refresh() reads
  // the expression again.
  vars.set("notam", Value::memo("lunga"));
  box->refresh();
  EXPECT_EQ(box->edb1->toPlainText().toStdString(), "scurt lunga");

  box->set_cs("m.nota - m.notam");  // one the context cannot read shows nothing
  box->refresh();
  EXPECT_EQ(box->edb1->toPlainText().toStdString(), "");
}

TEST_F(CedbTest, EditBoxShowsTheSourceAndCutsATextLongerThanMaxchar) {
  vars.set("nota", Value::memo("abc"));
  Frm f(env());
  // A second control is needed to take the focus, because the text is cut when the edit box loses
  // it.
  auto* before = child<Tb>(&f);
  auto* box = child<Cedb>(&f);
  box->set_cs("m.nota");
  box->tb1->set_value(Value::character("NOTA"));
  box->set_maxchar(5);
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(box->edb1->toPlainText().toStdString(), "abc");
  EXPECT_EQ(box->tb1->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(box->tb1->isReadOnly());

  box->edb1->setFocus();
  // The caret stands at the start, so the text becomes "defghabc", 8 characters; the limit of 5
  // leaves "defgh", and the variable receives the cut text as well.
  QTest::keyClicks(box->edb1, "defgh");
  before->setFocus();
  EXPECT_EQ(vars.get("nota").text(), "defgh");  // typed in front of the old text, then cut
  EXPECT_EQ(box->edb1->toPlainText().toStdString(), "defgh");
  ASSERT_EQ(msgs.texts("ww"), (std::vector<std::string>{"Max 5 caractere"}));
  EXPECT_EQ(msgs.shown().back().seconds, 0.6);

  // The earlier message is dropped so that the last check sees only this second exit. With the
  // limit at 0 all 8 characters of "xyzdefgh" stay.
  msgs.clear();
  box->set_maxchar(0);
  box->edb1->setFocus();
  QTest::keyClicks(box->edb1, "xyz");
  before->setFocus();
  EXPECT_EQ(vars.get("nota").text(), "xyzdefgh");
  EXPECT_TRUE(msgs.shown().empty());
}

TEST_F(CedbTest, IconsShowTheirButtonsAndTheStateReachesTheMembers) {
  Frm f(env());
  auto* box = child<Cedb>(&f);
  ASSERT_TRUE(test::show_active(f));
  EXPECT_FALSE(box->chkf->isVisible());
  EXPECT_FALSE(box->cmds->isVisible());
  box->set_filtericon(true);
  EXPECT_TRUE(box->chkf->isVisible());
  EXPECT_FALSE(box->cmds->isVisible());
  // The two icons are switched in opposite directions to show that neither setter touches the
  // other's button.
  box->set_nexticon(true);
  box->set_filtericon(false);
  EXPECT_FALSE(box->chkf->isVisible());
  EXPECT_TRUE(box->cmds->isVisible());
  box->setEnabled(false);
  EXPECT_FALSE(box->edb1->isEnabled());
  EXPECT_FALSE(box->tb1->isEnabled());
}

// Each case gives the unfocused colour and expects the focused one 60 lower per component,
// stopping at 0: rgb(30, 200, 255) gives rgb(0, 140, 195). The unfocused colour is checked only
// after the focus has entered the box and left it again, as set_tbforecolor() shows the focused
// one first.
TEST_F(CedbTest, TheCaptionIsDarkerWhileTheBoxHasFocusAndTheTextLighterWithout) {
  Frm f(env());
  auto* other = child<Tb>(&f);
  auto* box = child<Cedb>(&f);
  ASSERT_TRUE(test::show_active(f));
  other->setFocus();
  QApplication::processEvents();
  // The designed caption colour without focus, darker by 60 (not below 0) with it.
  const Colour designed = box->caption_colour();
  EXPECT_EQ(box->tbforecolorlf, designed);
  EXPECT_EQ(box->tbforecolorgf, col_add(designed, -60));
  struct Case {
    Colour set, focused, unfocused;
  } cases[] = {
      {rgb(100, 150, 200), rgb(40, 90, 140), rgb(100, 150, 200)},
      {rgb(30, 200, 255), rgb(0, 140, 195), rgb(30, 200, 255)},
  };
  for (const Case& c : cases) {
    box->set_tbforecolor(c.set);
    EXPECT_EQ(box->caption_colour(), c.focused);  // shown at once
    box->edb1->setFocus();
    // Pending events are handled before the colour is read.
    QApplication::processEvents();
    EXPECT_EQ(box->caption_colour(), c.focused);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->caption_colour(), c.unfocused);
  }
  box->set_edforecolor(rgb(20, 30, 250));
  // Reads the text colour of one palette group as a Colour, so that it can be compared with rgb().
  auto text = [&](QPalette::ColorGroup g) {
    const QColor q = box->edb1->palette().color(g, QPalette::Text);
    return rgb(q.red(), q.green(), q.blue());
  };
  // 20 + 40 = 60 and 30 + 40 = 70, while 250 + 40 stops at 255.
  EXPECT_EQ(text(QPalette::Active), rgb(60, 70, 255));  // without focus: lighter by 40
  box->edb1->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(text(QPalette::Active), rgb(20, 30, 250));
  other->setFocus();
  QApplication::processEvents();
  // 20 + 111 = 131 and 30 + 111 = 141; the last component stops at 255 again.
  EXPECT_EQ(text(QPalette::Disabled), rgb(131, 141, 255));
}

TEST_F(CedbTest, Cedb2WidensTheCaptionOverTheButtonsItHides) {
  Frm f(env());
  auto* box = child<Cedb2>(&f);
  box->resize(300, 120);
  ASSERT_TRUE(test::show_active(f));
  // The button widths depend on the style in use, so the expected positions are computed from
  // measured widths. Both must be above 0, or the cases could not be told apart.
  const int chk = box->chkf->width(), next = box->cmds->width();
  ASSERT_GT(chk, 0);
  ASSERT_GT(next, 0);
  struct Case {
    bool filter, next;
    int caption;  // width of the caption box
    int chkf_x;
  } cases[] = {
      {false, false, 300, 299},  // never wider than the box
      {true, false, 300 - chk + 2, 300 - chk + 1},
      {false, true, 300 - next + 2, 300 - next + 2},
      {true, true, 300 - chk - next + 2, 300 - chk - next + 2},
  };
  for (const Case& c : cases) {
    box->set_filtericon(c.filter);
    box->set_nexticon(c.next);
    SCOPED_TRACE(testing::Message() << c.filter << c.next);
    EXPECT_EQ(box->tb1->width(), c.caption);
    EXPECT_EQ(box->chkf->x(), c.chkf_x);
    EXPECT_EQ(box->chkf->isVisible(), c.filter);
    EXPECT_EQ(box->cmds->isVisible(), c.next);
    // The edit box fills the box under the caption row.
    EXPECT_EQ(box->edb1->width(), 300);
    EXPECT_EQ(box->edb1->y(), box->tb1->height());
  }
  // The last case left both buttons shown, so both widths still come off the caption at the new
  // size.
  box->resize(200, 120);
  EXPECT_EQ(box->tb1->width(), 200 - chk - next + 2);
  EXPECT_EQ(box->cmds->x(), 200 - next);
}

}  // namespace
}  // namespace ui
