/*
 * Runs the lookup text box against a real lookup form over a small article table. The fixture puts
 * a host form with the box and the lookup form into one form set, and the tests type into the box,
 * send it a right click or call its double click, then read the filter left on the lookup's
 * columns or the value left in the box. Column 0 of the lookup is id and column 1 is denu.
 */
#include "ui/grid/lookups/tbk_dc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {
namespace {

class TbkDcTest : public tst::TempDirTest {
 protected:
  // The form set owns both forms, so host, box and lookup are plain pointers that are valid until
  // the set goes. The box's kform and hostproc repeat the name given to the lookup form and the
  // host module registered above.
  void SetUp() override {
    ui::test::app();
    path = file("art.dbf");
    test::make_articles(path, 30);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    env.context = &vars;
    env.messages = &msgs;
    env.user_level = 2;
    hosts.add("hostm", "kbri", [](HostCall&) { return true; });
    set = std::make_unique<ui::Frms>(env);
    host = &set->add(std::make_unique<ui::Frm>(env));
    host->set_kind(ui::Frm::Kind::Modeless);
    host->resize(400, 200);
    box = new TbkDc(host);
    box->setObjectName("txtdenu");
    box->kform = "frmgkart";
    box->hostproc = "hostm";
    box->setGeometry(10, 10, 150, 24);
    auto lk = std::make_unique<FrmgK>(env, session, hosts, "frmgkart");
    lk->resize(300, 250);
    lk->query().set_folder(dir());
    lk->grsource = "art";
    lk->fillarray("", "id", "Id", 60);
    lk->fillarray("", "denu", "Denumire", 140);
    lookup = &set->add(std::move(lk));
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  // The forms hold on to the session, the hosts and the environment, so they are destroyed while
  // those still exist.
  void TearDown() override { set.reset(); }
  // The event is sent straight to the box, so the test needs no real mouse; the position is given
  // both within the box and on the screen.
  void right_click() {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &click);
  }

  std::string path;
  rt::Session session;
  ui::Variables vars;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::unique_ptr<ui::Frms> set;
  ui::Frm* host = nullptr;
  TbkDc* box = nullptr;
  FrmgK* lookup = nullptr;
};

TEST_F(TbkDcTest, ARightClickFiltersTheLookupsColumnByTheModeAndOpensIt) {
  struct Case {
    int mode;
    const char* typed;
    const char* op;  // the denu column's quick filter afterwards; empty: none
  };
  // The box and the lookup are the same through all rounds, so the order matters: mode 0 follows
  // mode 3 and thereby shows that a filter left from the round before is cleared. Mode 7 is out of
  // range and must act as 0.
  const Case cases[] = {
      {1, " art1 ", "%%"}, {2, "art", "_%"}, {3, "01", "%_"}, {0, "art", ""}, {7, "art", ""},
  };
  box->fld = "denu";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    box->mode = c.mode;
    box->setText(c.typed);
    right_click();
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_EQ(lookup->hobjmode, c.mode <= 3 ? c.mode : 0);
    // Only the first case starts with a space, so it alone expects the trimmed "art1"; the others
    // expect their text as typed.
    EXPECT_EQ(lookup->hobjvalue, std::string(c.typed).find(' ') == 0 ? "art1" : c.typed);
    ASSERT_EQ(lookup->columns().size(), 2u);
    EXPECT_EQ(lookup->columns()[1].flt_op, c.op);
    if (*c.op) {
      EXPECT_EQ(lookup->columns()[1].flt_val.text(), lookup->hobjvalue);
    }
    EXPECT_TRUE(lookup->columns()[0].flt_op.empty()) << "only the box's field is filtered";
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
  }
}

TEST_F(TbkDcTest, WithoutAFieldTheControlSourcesFieldIsFiltered) {
  // The box's fld is left empty here, so the column must come from the part of "m.denu" after the
  // point.
  vars.set("denu", rt::Value::character(""));
  box->set_control_source("m.denu");
  box->refresh();
  box->mode = 2;
  box->setText("art2");
  right_click();
  ASSERT_EQ(lookup->columns().size(), 2u);
  EXPECT_EQ(lookup->columns()[1].flt_op, "_%");
  EXPECT_EQ(lookup->columns()[1].flt_val.text(), "art2");
}

TEST_F(TbkDcTest, AnEmptyValueOfAnotherTypeFiltersAsEmptyText) {
  box->fld = "denu";
  box->mode = 1;
  // The value is empty but numeric, so the box must turn it into character text and hand the
  // lookup an empty string, not a shown zero.
  box->set_value(rt::Value::numeric(0));
  right_click();
  ASSERT_TRUE(box->value().is_text());
  EXPECT_EQ(box->value().text(), "");
  EXPECT_EQ(lookup->hobjvalue, "");
}

TEST_F(TbkDcTest, ADoubleClickBlanksTheValueByItsTypeUnlessReadOnly) {
  struct Case {
    rt::Value value;
    bool read_only;
    rt::Value after;
  };
  const Case cases[] = {
      {rt::Value::character("EUR"), false, rt::Value::character("")},
      {rt::Value::numeric(12), false, rt::Value::numeric(0)},
      {rt::Value::date(*rt::Date::from_ymd(2026, 1, 5)), false, rt::Value::date(rt::Date{})},
      {rt::Value::character("EUR"), true, rt::Value::character("EUR")},
  };
  for (const Case& c : cases) {
    box->setReadOnly(c.read_only);
    box->set_value(c.value);
    // Cleared after the value is set, so that a changed mark found below can only come from the
    // double click.
    host->set_ich(false);
    box->dc_dblclick();
    EXPECT_EQ(box->value().type(), c.after.type());
    // The type and the emptiness are compared separately, which leaves open how a blank is stored;
    // the read-only case must keep the identical value.
    EXPECT_EQ(box->value().empty(), c.after.empty()) << box->text().toStdString();
    if (c.read_only) {
      EXPECT_TRUE(box->value().identical(c.after));
    }
    EXPECT_EQ(host->ich(), !c.read_only);
  }
}

}  // namespace
}  // namespace grid
