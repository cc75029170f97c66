/*
 * Checks small classes built on the base controls, grids and forms, each with the cursor, form or
 * message window its test creates. test::app() comes first in every test that makes a widget,
 * because Qt needs an application object before any widget exists.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QPushButton>

#include "runtime/session/session.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/dialogs/frmmsg.h"
#include "ui/base/forms/form_sets.h"
#include "ui/base/forms/test_app.h"
#include "ui/base/work_areas/egysorchange.h"
#include "ui/base/work_areas/grdm.h"

namespace ui {
namespace {

TEST(BoldList, NamesTheFieldsWrittenAfterAPoint) {
  struct Case {
    const char* list;
    std::set<std::string> fields;
  };
  // A name counts only after a point: "fldo" gives nothing, and "..x." gives only x because the
  // empty names around it are dropped. A comma ends a name, and upper case is lowered.
  for (const Case& c :
       {Case{".fldo.nrdo", {"fldo", "nrdo"}}, Case{"", {}}, Case{".FLDO,.cant", {"fldo", "cant"}},
        Case{"fldo", {}}, Case{"..x.", {"x"}}}) {
    EXPECT_EQ(bold_fields(c.list), c.fields) << c.list;
  }
}

TEST(Egysorchange, ColumnsOfTheListedFieldsAreBold) {
  test::app();
  rt::Session session;
  auto clfn = session.create_cursor("clfn", "fldo C(2), nrdo N(7), cant N(8)");
  ASSERT_TRUE(clfn);
  ASSERT_TRUE(session.insert_into("clfn", {{"fldo", rt::Value::character("FA")}}));
  Egysorchange w;
  w.grid1->set_source(**clfn);
  w.set_boldlist(".fldo.nrdo");
  // The bold list holds bare names, yet clfn.fldo must match fldo.
  for (const char* f : {"clfn.fldo", "nrdo", "cant"}) {
    GridColumn c;
    c.caption = f;
    c.source = f;
    ASSERT_TRUE(w.add_column(c));
  }
  QAbstractItemModel* m = w.grid1->model();
  // The font is asked of row 0, so the cursor needs the record inserted above.
  auto bold = [&](int col) { return m->index(0, col).data(Qt::FontRole).value<QFont>().bold(); };
  EXPECT_TRUE(bold(0));
  EXPECT_TRUE(bold(1));
  EXPECT_FALSE(bold(2));
  EXPECT_EQ(w.recordsource, "clfn");
}

TEST(Grdm, OneColumnNamedHeader1AndTheRightClickOfTheGrid) {
  test::app();
  rt::Session session;
  auto c = session.create_cursor("lista", "den C(10)");
  ASSERT_TRUE(c);
  Grdm g;
  ASSERT_TRUE(g.set_column(**c, "den"));
  EXPECT_EQ(g.model()->columnCount(), 1);
  EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "HEADER1");
  int clicks = 0;
  g.on_rightclick = [&] { ++clicks; };
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
  // Qt hands a viewport's context menu event on to the grid's contextMenuEvent().
  QApplication::sendEvent(g.viewport(), &e);
  EXPECT_EQ(clicks, 1);
}

TEST(FormSets, OneFormNamedForm1OnTheDesktopForFrmsd) {
  test::app();
  FormEnv env;
  Frms0 a(env);
  ASSERT_EQ(a.forms().size(), 1u);
  EXPECT_EQ(a.form1()->objectName(), "Form1");
  EXPECT_EQ(a.form1()->kind(), Frm::Kind::Modal);
  Frmsd d(env);
  EXPECT_EQ(d.form1()->kind(), Frm::Kind::TopLevel);
  EXPECT_EQ(d.form1()->parentWidget(), nullptr);
  // Set up before exec(), which does not return until the form is closed.
  test::when_modal_opens([](QWidget& w) { static_cast<Frm&>(w).release(); });
  d.exec();  // closing Form1 ends the loop run for it
  EXPECT_TRUE(d.form1()->released());
}

TEST(Frmmsg, KeepsItsTitleAndDescriptionAndEndsOnOk) {
  test::app();
  Frmmsg m("Titlu", "Descriere");
  // The given title is kept in titl; the window's own title stays Form1.
  EXPECT_EQ(m.windowTitle(), "Form1");
  EXPECT_EQ(m.titl, "Titlu");
  EXPECT_EQ(m.descr, "Descriere");
  EXPECT_EQ(m.cmd1->text(), "OK");
  EXPECT_EQ(m.Edb2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  ASSERT_TRUE(test::show_active(m));
  m.cmd1->click();
  EXPECT_EQ(m.result(), QDialog::Accepted);
  EXPECT_FALSE(m.isVisible());
}

}  // namespace
}  // namespace ui
