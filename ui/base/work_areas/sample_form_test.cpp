// A sample window with the base controls, grabbed to ui_sample_form.png in the build folder
// so that a person can look at the common look (run it under xvfb-run with
// QT_QPA_PLATFORM=xcb for the real platform's drawing).
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <filesystem>

#include "testing/temp_dir.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmb.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/spn.h"
#include "ui/base/forms/tb.h"
#include "ui/base/work_areas/session_context.h"
#include "ui/base/work_areas/test_stock.h"

namespace ui {
namespace {

using rt::Value;
using SampleForm = test::StockTest;

// Puts variables behind the controls and the stock table behind the grid, then shows the form and
// saves a picture of it. Beyond the picture's width and two displayed texts, nothing about the
// drawing is checked.
TEST_F(SampleForm, GrabsTheBaseControlsToAPicture) {
  // vars and ctx are declared before the window and so are destroyed after it; the context itself
  // only keeps references to the session and to vars.
  Variables vars;
  vars.set("artnr", Value::character("A0012     "));
  vars.set("dema", Value::character("Surub M6x20         "));
  vars.set("data", Value::date(*rt::Date::from_ymd(2026, 12, 31)));
  // 1250 units at scale 2 are 12.50.
  vars.set("prun", Value::numeric(rt::Decimal::from_units(1250, 2)));
  vars.set("activ", Value::logical(true));
  vars.set("stoc", Value::logical(false));
  vars.set("um", Value::character("buc"));
  vars.set("cant", Value::numeric(rt::Decimal::from_units(1500, 2)));
  vars.set("tvai", Value::numeric(1));
  vars.set("nota", Value::memo("Livrare saptamanala.\nAmbalaj de carton."));
  vars.set("pb", Value::numeric(1));
  SessionContext ctx(session, vars);
  env.context = &ctx;
  env.user_level = 2;
  Frm f(env);
  f.setWindowTitle("Articol");
  auto* grid = child<QGridLayout>(&f);
  // Made without a parent; addLayout() places it inside the outer grid layout.
  auto* fields = child<QFormLayout>();
  grid->addLayout(fields, 0, 0);
  auto add = [&](const char* label, QWidget* w) { fields->addRow(child<Lbl>(label, &f), w); };
  // The m. prefix takes the name straight to vars; a bare name would first be tried as a field of
  // the selected area.
  auto bound_tb = [&](const char* cs) {
    auto* tb = child<Tb>(&f);
    tb->set_control_source(cs);
    return tb;
  };
  add("Cod:", bound_tb("m.artnr"));
  add("Denumire:", bound_tb("m.dema"));
  add("Data:", bound_tb("m.data"));
  Tb* prun = bound_tb("m.prun");
  // This picture is nine characters wide, so 12.50 is shown with four blanks before it.
  prun->set_picture("99,999.99");
  add("Pret:", prun);
  auto* um = child<Cmb1>(&f);
  um->set_items({{"buc", Value::character("buc")},
                 {"kg", Value::character("kg")},
                 {"m", Value::character("m")}});
  um->set_control_source("m.um");
  add("UM:", um);
  auto* cant =
      child<Spn>(&f, false, 3, rt::Decimal::from_units(1, 2), 100, rt::Decimal::from_units(1, 2));
  cant->set_control_source("m.cant");
  add("Cantitate:", cant);
  auto* activ = child<Chk>(&f);
  activ->setText("Activ");
  activ->set_control_source("m.activ");
  auto* stoc = child<Chk>(&f);
  stoc->setText("Fara stoc");
  stoc->set_control_source("m.stoc");
  // The two check boxes share one row of the form, so they go into a container that lays them out
  // side by side.
  auto* checks = child<Cntn>(&f);
  auto* row = child<QHBoxLayout>(checks);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(activ);
  row->addWidget(stoc);
  add("", checks);
  add("", child<CDanu>("Platitor TVA", "m.tvai", &f));
  auto* nota = child<Edb>(&f);
  nota->set_control_source("m.nota");
  nota->setFixedHeight(60);
  add("Nota:", nota);

  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(test::col("Id", "id", 40, false)));
  ASSERT_TRUE(g->add_column(test::col("Denumire", "name", 110, true)));
  // Only the quantity 20 is over 10, so one row of the three is tinted.
  ASSERT_TRUE(g->add_column(
      test::col("Cant", "qty", 70, true, "IIF(qty > 10, RGB(255,220,220), RGB(255,255,255))")));
  g->setMinimumWidth(260);
  grid->addWidget(g, 0, 1);
  Cmg* buttons = cmg2(&f);
  buttons->set_control_source("m.pb");
  // Second row, across both columns: under the fields and the grid.
  grid->addWidget(buttons, 1, 0, 1, 2, Qt::AlignCenter);
  f.resize(640, 380);
  ASSERT_TRUE(test::show_active(f));
  // Comes after the show, when the layout has given the buttons their width.
  buttons->changew(buttons->width());
  // Handles the events still queued, so that the grab takes the settled layout.
  QApplication::processEvents();

  const std::filesystem::path out = tst::build_dir() / "ui_sample_form.png";
  QImage shot = f.grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(out.string())));
  // The image is in device pixels: at a ratio of 2, a window 640 wide gives 1280.
  EXPECT_EQ(shot.width(), f.width() * shot.devicePixelRatio());
  EXPECT_EQ(um->displayed(), "buc");
  EXPECT_EQ(prun->text().toStdString(), "    12.50");  // the picture's width
}

}  // namespace
}  // namespace ui
