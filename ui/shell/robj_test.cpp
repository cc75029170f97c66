/*
 * Runs `robj` over a table of names against two windows, then checks which widgets are left. The
 * cases share the widgets and run in order: the fifth removes the member, and the sixth expects it
 * to be gone.
 */
#include "ui/shell/robj.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(Robj, RemovesOnlyTheNamedDirectMemberOfTheNamedWindow) {
  test::app();
  QWidget window;
  window.setObjectName("comtranz");
  QWidget other;
  other.setObjectName("alta");
  auto* lines = new QWidget(&window);
  lines->setObjectName("frmgtrva");
  auto* page = new QWidget(&window);
  page->setObjectName("pagina");
  auto* nested = new QWidget(page);
  nested->setObjectName("frmgtrre");
  // Carries the same member name under another window, so a search that ignored the window's name
  // would be caught.
  auto* elsewhere = new QWidget(&other);
  elsewhere->setObjectName("frmgtrva");
  // Becomes null when the widget is destroyed, which tells destruction apart from mere removal
  // from the window.
  QPointer<QWidget> gone(lines);

  struct Case {
    const char* object;
    const char* member;
    bool removed;
  };
  const Case cases[] = {
      {"nimic", "frmgtrva", false},     // no such window
      {"comtranz", "frmgtrti", false},  // no such member
      {"comtranz", "frmgtrre", false},  // a member of a member is not the window's
      {"", "frmgtrva", false},
      {"COMTRANZ", "FrmGtrVa", true},   // names without regard to case
      {"comtranz", "frmgtrva", false},  // already removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.member);
    EXPECT_EQ(robj(c.object, c.member), c.removed);
  }
  EXPECT_EQ(window.findChild<QWidget*>("frmgtrva", Qt::FindDirectChildrenOnly), nullptr);
  // No event loop runs here, so the deferred deletion is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(nested->parent(), page);
  EXPECT_EQ(elsewhere->parent(), &other);
  EXPECT_EQ(page->parent(), &window);
}

}  // namespace
}  // namespace ui
