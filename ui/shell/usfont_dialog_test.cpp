/*
 * Checks the font string for the four styles, then the dialog's answer when it is accepted and
 * when it is cancelled.
 */
#include "ui/shell/usfont_dialog.h"

#include <gtest/gtest.h>

#include <QFontDialog>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(UsfontDialogTest, AFontIsWrittenAsFamilySizeAndStyle) {
  test::app();
  struct Case {
    bool bold;
    bool italic;
    const char* text;
  };
  const Case cases[] = {{false, false, "Arial,9,N"},
                        {true, false, "Arial,9,B"},
                        {false, true, "Arial,9,I"},
                        {true, true, "Arial,9,BI"}};
  for (const Case& c : cases) {
    QFont f("Arial", 9);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    EXPECT_EQ(usfont_text(f), c.text);
  }
}

TEST(UsfontDialogTest, TheAnswerBecomesTheFontStringAndACancelAnEmptyOne) {
  test::app();
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::string chosen;
    test::when_modal_opens([&](QWidget& m) {
      auto* d = dynamic_cast<QFontDialog*>(&m);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->objectName(), "usfont_dialog");
      QFont f = d->currentFont();
      // The size moves from 9 to 12 so that the answer differs from the string the dialog was
      // opened with.
      f.setPointSize(12);
      d->setCurrentFont(f);
      // The expected text is taken from the dialog itself, so the test does not depend on which
      // font families are installed.
      chosen = usfont_text(d->currentFont());
      if (accept) {
        d->accept();
      } else {
        d->reject();
      }
    });
    const std::string got = ask_usfont(nullptr, "Arial,9,N");
    // The cancelled pass changes the font as well, which shows that the change is dropped and not
    // returned.
    EXPECT_EQ(got, accept ? chosen : "");
    if (accept) {
      EXPECT_NE(got.find(",12,"), std::string::npos) << got;
    }
  }
}

}  // namespace
}  // namespace ui
