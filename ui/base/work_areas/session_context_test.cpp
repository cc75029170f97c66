/*
 * Checks that text boxes reach a field by alias, a field by bare name and a variable through one
 * context, and that a typed change stays in the buffer.
 */
#include "ui/base/work_areas/session_context.h"

#include <gtest/gtest.h>

#include "ui/base/forms/tb.h"
#include "ui/base/work_areas/test_stock.h"

namespace ui {
namespace {

using rt::Value;
using SessionContextTest = test::StockTest;
using test::disk_name;

TEST_F(SessionContextTest, TextBoxesBindToFieldsOfTheCurrentRecordAndToVariables) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(2));
  Variables vars;
  vars.set("nrdo", Value::character("0000012"));
  SessionContext ctx(session, vars);
  env.context = &ctx;
  Frm f(env);
  auto* name = child<Tb>(&f);
  auto* qty = child<Tb>(&f);
  auto* nr = child<Tb>(&f);
  name->set_control_source("stock.name");
  qty->set_control_source("qty");
  nr->set_control_source("m.nrdo");
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(name->text().toStdString(), "piulita");
  EXPECT_EQ(qty->text().toStdString(), "20.00");
  EXPECT_EQ(nr->text().toStdString(), "0000012");
  name->setFocus();
  QTest::keyClicks(name, "cui");
  // Tab leaves the box, and that writes the text to the field.
  QTest::keyClick(name, Qt::Key_Tab);
  // The field is ten characters wide, so the value comes back with seven blanks added.
  EXPECT_EQ(area->value("name")->text(), "cui       ");
  EXPECT_EQ(*area->getfldstate("name"), 2);
  EXPECT_EQ(disk_name(path, 2), "piulita");
}

}  // namespace
}  // namespace ui
