// The command text viewer (offscreen): its caption and title-bar buttons, the text read only
// with Tab moving on, the close of the title bar and Esc refused, "Ok" ending it.
#include "ui/lists/lookups/wsql_form.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(Wsql, ShowsTheTextReadOnlyAndOnlyOkEndsIt) {
  test::app();
  const std::string text = "select * from fisdoc\twhere fetr = 'va' and nota = '\xe2\xba'";
  Wsql w(text);
  EXPECT_EQ(w.windowTitle().toStdString(), " Cod sursa ");
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w.edit1()->isReadOnly());
  EXPECT_TRUE(w.edit1()->tabChangesFocus());
  EXPECT_EQ(w.edit1()->toPlainText(), QString::fromUtf8("select * from fisdoc\twhere fetr = "
                                                        "'va' and nota = '\xc3\xa2\xc5\x9f'"));
  EXPECT_EQ(w.ok()->text(), "&Ok");
  EXPECT_TRUE(w.ok()->isDefault());
  w.show();
  const QString shown = w.edit1()->toPlainText();
  QTest::keyClick(w.edit1(), Qt::Key_X);
  EXPECT_EQ(w.edit1()->toPlainText(), shown) << "typing changes nothing";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(w.isVisible());
  w.ok()->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace ui
