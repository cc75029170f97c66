/*
 * Builds forms without showing them and compares the complete list of rows with the expected one,
 * so a surplus row, a lacking one or a changed order fails. The first test mixes kinds, sources
 * and places and then writes the cursor into a fresh session. The second covers composite rows,
 * where the exact class and the place decide. The mapped controls get object names by hand because
 * the paths are built from them.
 */
#include "ui/base/controls/control_map.h"

#include <gtest/gtest.h>

#include "runtime/session/session.h"
#include "ui/base/controls/cedb.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmb.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/ctb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/pgf.h"
#include "ui/base/controls/spn.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// T must be constructible from a parent alone and have set_control_source. The parent owns the
// result.
template <class T>
T* named(QWidget* parent, const char* name, const char* cs = "") {
  auto* w = child<T>(parent);
  w->setObjectName(name);
  w->set_control_source(cs);
  return w;
}

TEST(ControlMap, MapsBoundControlsOfTheWindowAndItsPages) {
  // Qt needs the application object before the first widget is built.
  test::app();
  Frm f(FormEnv{});
  f.setObjectName("tranz");
  named<Tb>(&f, "tbnr", "m.nrdo");
  named<Spn>(&f, "spn1", "m.cant");
  auto* g = child<Cmg>(std::vector<std::string>{"a", "b"}, &f);
  g->setObjectName("cmg1");
  g->set_control_source("m.pb");
  auto* pf = child<Pgf>(&f);
  pf->setObjectName("pgf1");
  // The expected rows call this page Page1: the path takes its object name, not the caption given
  // here.
  Page* p1 = pf->add_page("\\<Antet");
  named<Chk>(p1, "chk1", "m.scad");
  named<Spn>(p1, "spn2", "m.x");  // spinners on pages are not mapped
  named<Cmb1>(p1, "cmb1", "m.um");
  auto* pg = child<Cmg>(std::vector<std::string>{"x", "y"}, p1);
  pg->setObjectName("cmgp");
  pg->set_control_source("m.pp");
  auto* other = child<Cmg>(std::vector<std::string>{"z"}, p1);
  other->set_control_source("tran.kind");  // not a memory variable

  // The two buttons of a group share one object path and differ only in the number after the
  // comma.
  std::vector<ControlMapRow> expected = {
      {"m.nrdo", "tranz", "fa_scx.tranz.tbnr"},
      {"m.cant", "tranz", "fa_scx.tranz.spn1"},
      {"m.pb,1", "tranz", "fa_scx.tranz.cmg1"},
      {"m.pb,2", "tranz", "fa_scx.tranz.cmg1"},
      {"m.scad", "tranz.pgf1.Page1", "fa_scx.tranz.pgf1.Page1.chk1"},
      {"", "tranz.pgf1.Page1", "fa_scx.tranz.pgf1.Page1.cmb1"},
      {"m.pp,1", "tranz.pgf1.Page1", "fa_scx.tranz.pgf1.Page1.cmgp"},
      {"m.pp,2", "tranz.pgf1.Page1", "fa_scx.tranz.pgf1.Page1.cmgp"},
  };
  EXPECT_EQ(control_map(f, "fa"), expected);

  rt::Session session;
  auto made = mkshgw(f, "fa", session);
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);
  rt::WorkArea* shgw = session.area("shgw");
  ASSERT_NE(shgw, nullptr);
  EXPECT_EQ(*shgw->count(), expected.size());
  ASSERT_TRUE(shgw->go_top());
  // The column get is ten characters wide, so the six of "m.nrdo" come back with four blanks
  // behind them.
  EXPECT_EQ(shgw->value("get")->text(), "m.nrdo    ");

  // The flag is read at the call, so it also works after a cursor was made. The result then holds
  // false, not an error, and can be dereferenced.
  f.mkshgw_disabled = true;
  EXPECT_FALSE(*mkshgw(f, "fa", session));
}

TEST(ControlMap, MapsTheMembersOfLabelledRowsAndMemoBoxes) {
  test::app();
  // Adds nothing to Ctb. The different type alone is enough for the typeid comparison to leave it
  // out.
  struct WiderRow : Ctb {
    using Ctb::Ctb;
  };
  Frm f(FormEnv{});
  f.setObjectName("wcfg");
  // A labelled row is mapped directly on the window too, unlike the memo box below.
  auto* top = child<Ctb>("wpth:", "m.wpth", &f);
  top->setObjectName("ctb1");
  auto* memo_on_form = child<Cedb>(&f);  // memo boxes are mapped on pages only
  memo_on_form->set_cs("m.nota");
  auto* pf = child<Pgf>(&f);
  pf->setObjectName("pgf1");
  Page* p1 = pf->add_page("Note");
  auto* row = child<Ctb>("Data:", "m.data", p1);
  row->setObjectName("ctb2");
  child<WiderRow>("Alt:", "m.alt", p1)->setObjectName("ctb3");  // not the base class itself
  auto* memo = child<Cedb>(p1);
  memo->setObjectName("cedb1");
  memo->set_cs("m.notam");
  auto* shown = child<Cedb>(p1);
  shown->setObjectName("cedb2");
  shown->set_cs("m.a + m.b");  // an expression binds nothing

  // cedb2 is bound to nothing and still gives its two rows, with an empty get; ctb3 and the memo
  // box on the form give none.
  std::vector<ControlMapRow> expected = {
      {"m.wpth", "wcfg", "cf_scx.wcfg.ctb1.tb1"},
      {"m.data", "wcfg.pgf1.Page1", "cf_scx.wcfg.pgf1.Page1.ctb2.tb1"},
      {"m.notam", "wcfg.pgf1.Page1", "cf_scx.wcfg.pgf1.Page1.cedb1.edb1"},
      {"m.notam", "wcfg.pgf1.Page1", "cf_scx.wcfg.pgf1.Page1.cedb1.tb1"},
      {"", "wcfg.pgf1.Page1", "cf_scx.wcfg.pgf1.Page1.cedb2.edb1"},
      {"", "wcfg.pgf1.Page1", "cf_scx.wcfg.pgf1.Page1.cedb2.tb1"},
  };
  EXPECT_EQ(control_map(f, "cf"), expected);
}

}  // namespace
}  // namespace ui
