/*
 * Checks the save, clear and load cycle of MapObj on a small form with one nested container. The
 * fixture gives three controls distinct anchors and the fourth only a dynamic property, so one
 * form serves both the anchor path and the plain property path.
 */
#include "ui/grid/layout/mapobj.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "ui/base/controls/cntn.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

// form1 holding grd1 and cntn1 (a container holding tb1), plus lbl without an anchor.
class MapObjTest : public ::testing::Test {
 protected:
  MapObjTest() {
    // Qt needs the application object before the first widget is made.
    ui::test::app();
    form = std::make_unique<QWidget>();
    form->setObjectName("form1");
    grd1 = new QWidget(form.get());
    grd1->setObjectName("grd1");
    cntn1 = new ui::Cntn(form.get());
    cntn1->setObjectName("cntn1");
    tb1 = new QLineEdit(cntn1);
    tb1->setObjectName("tb1");
    lbl = new QWidget(form.get());
    lbl->setObjectName("lbl");
    lbl->setProperty("look", 5);
    ui::Frm::set_anchor(grd1, 15);
    ui::Frm::set_anchor(cntn1, 14);
    ui::Frm::set_anchor(tb1, 10);
  }
  std::unique_ptr<QWidget> form;
  QWidget* grd1;
  ui::Cntn* cntn1;
  QLineEdit* tb1;
  QWidget* lbl;
};

TEST_F(MapObjTest, ClearsAndLoadsTheAnchorsOfEveryControlWalkingIntoContainers) {
  MapObj m(form.get());
  EXPECT_EQ(m.hie(), "form1");
  m.do_(form.get(), "anchor");
  // grd1, cntn1, lbl and, by walking into cntn1, tb1.
  EXPECT_EQ(m.count("anchor"), 4u);
  EXPECT_EQ(m.saved("anchor", "form1.cntn1.tb1").toInt(), 10);
  EXPECT_EQ(m.saved("anchor", "form1.lbl").toInt(), 0);

  m.clear("anchor");
  EXPECT_EQ(ui::Frm::anchor(grd1), 0);
  EXPECT_EQ(ui::Frm::anchor(cntn1), 0);
  EXPECT_EQ(ui::Frm::anchor(tb1), 0);
  EXPECT_EQ(ui::Frm::anchor(lbl), 0);

  m.load("anchor");
  EXPECT_EQ(ui::Frm::anchor(grd1), 15);
  EXPECT_EQ(ui::Frm::anchor(cntn1), 14);
  EXPECT_EQ(ui::Frm::anchor(tb1), 10);
}

TEST_F(MapObjTest, APrefixLimitsTheControlsAndAGoneControlIsSkipped) {
  MapObj m(form.get());
  m.do_(form.get(), "anchor");
  // With its closing point the prefix matches form1.cntn1.tb1 but not form1.cntn1, so the
  // container keeps its 14.
  m.clear("anchor", "form1.cntn1.");
  EXPECT_EQ(ui::Frm::anchor(grd1), 15);
  EXPECT_EQ(ui::Frm::anchor(cntn1), 14);
  EXPECT_EQ(ui::Frm::anchor(tb1), 0);
  // Deleting the child also takes it out of the form, so the form does not delete it again; the
  // saved entry stays, with a null pointer.
  delete grd1;
  grd1 = nullptr;
  m.clear("anchor");
  m.load("anchor");  // nothing reaches the deleted grid
  EXPECT_EQ(ui::Frm::anchor(tb1), 10);
  // A property never mapped does nothing.
  m.clear("look");
  EXPECT_EQ(lbl->property("look").toInt(), 5);
}

TEST_F(MapObjTest, AnyPropertyClearsToZeroOfItsTypeAndControlsWithoutItStayWithout) {
  MapObj m(form.get());
  m.do_(form.get(), "look");
  m.clear("look");
  EXPECT_EQ(lbl->property("look").toInt(), 0);
  EXPECT_TRUE(lbl->property("look").isValid());
  // grd1 was recorded with an invalid value, which clear() skips; writing a 0 there would have
  // created the property.
  EXPECT_FALSE(grd1->property("look").isValid());
  m.load("look");
  EXPECT_EQ(lbl->property("look").toInt(), 5);
}

}  // namespace
}  // namespace grid
