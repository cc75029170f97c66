// The library as the program meets it: loaded by its file name, called through its C
// functions, over real widgets on the offscreen platform.
#include "native/korvanet.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "ui/base/forms/test_app.h"

namespace {

// The library's functions, resolved once from the built file.
struct Library {
  // decltype only names the type and never uses the function, so the test needs no link to the
  // library, yet each pointer follows the signature in the header.
  decltype(&Korvan_ShowToolTip) show_tooltip = nullptr;
  decltype(&Korvan_SetMaxWidth) set_max_width = nullptr;
  decltype(&Korvan_SetStyle) set_style = nullptr;
  decltype(&Korvan_SetPosition) set_position = nullptr;
  decltype(&Korvan_GetVersion) version = nullptr;
  decltype(&Korvan_MessageBox) message_box = nullptr;
  decltype(&Korvan_OnDestroy) on_destroy = nullptr;
};

// Returns void because ASSERT_NE leaves its function with a plain return. It leaves only resolve:
// a missing name is reported, its pointer stays null and lib() goes on to the next one.
template <class F>
void resolve(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  ASSERT_NE(f, nullptr) << name;
}

// Loads the library at the first call and never closes it, so the pointers stay good for the whole
// run and the library's state carries over from one test to the next. The checks in the lambda are
// EXPECT, since ASSERT cannot stand in a function that gives a value.
const Library& lib() {
  static const Library l = [] {
    Library r;
    void* handle = dlopen(KORVANET_FILE, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    if (!handle) return r;
    resolve(handle, "Korvan_ShowToolTip", r.show_tooltip);
    resolve(handle, "Korvan_SetMaxWidth", r.set_max_width);
    resolve(handle, "Korvan_SetStyle", r.set_style);
    resolve(handle, "Korvan_SetPosition", r.set_position);
    resolve(handle, "Korvan_GetVersion", r.version);
    resolve(handle, "Korvan_MessageBox", r.message_box);
    resolve(handle, "Korvan_OnDestroy", r.on_destroy);
    return r;
  }();
  return l;
}

// A widget owned by its Qt parent.
template <class T>
T* child_of(QWidget* parent) {
  // release() hands the widget over to its Qt parent, which deletes it; the unique_ptr must not
  // keep it, or it would be deleted twice.
  return std::make_unique<T>(parent).release();
}

// A form with two text boxes, tips on.
class KorvanetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, as Qt allows no widget before the QApplication exists.
    ui::test::app();
    ASSERT_NE(lib().show_tooltip, nullptr);
    form = std::make_unique<QWidget>();
    form->setGeometry(50, 50, 400, 200);
    form->setProperty("ShowTips", true);
    a = child_of<QLineEdit>(form.get());
    a->setGeometry(10, 20, 120, 24);
    b = child_of<QLineEdit>(form.get());
    b->setGeometry(10, 80, 120, 24);
    form->show();
  }
  void TearDown() override {
    // The tip goes while the form and its controls still live, as the fixture's members are
    // destroyed only after TearDown.
    if (lib().on_destroy) lib().on_destroy();
    // The defaults belong to the process, not to the form. They go back to the initial 300, 1, 1,
    // so that a test which changes them does not alter the next one.
    lib().set_max_width(300);
    lib().set_style(1);
    lib().set_position(1);
  }

  // The tip window shown over the form, if any.
  QWidget* tip() const { return form->findChild<QWidget*>("korvanet_tip"); }
  // Empty when there is no tip, so comparing it with a real text also proves that a tip is there.
  // The tip's class is not known here, hence the reading by property name.
  QString tip_text() const { return tip() ? tip()->property("text").toString() : QString(); }

  std::unique_ptr<QWidget> form;
  // Both controls are owned by the form, and these pointers do not notice when one is deleted.
  QLineEdit* a = nullptr;
  QLineEdit* b = nullptr;
};

}  // namespace

TEST_F(KorvanetTest, ASecondTipGivesTheFirstControlItsOwnTooltipBackWhole) {
  // 320 characters, and different from the "Cantitate" shown in the tip: what comes back must be
  // the saved tool tip, not the tip's text.
  const QString own_a = QString("Cantitatea livrata, ") + QString(300, QChar('x'));
  a->setToolTip(own_a);
  a->setProperty("ctooltiptext", QString("Cantitate"));
  b->setToolTip("Pretul unitar");

  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  EXPECT_EQ(a->toolTip(), QString());
  EXPECT_EQ(tip_text(), "Cantitate");

  ASSERT_TRUE(lib().show_tooltip(b, form.get(), 0, 0, 0));
  EXPECT_EQ(a->toolTip(), own_a);
  EXPECT_EQ(b->toolTip(), QString());
  EXPECT_EQ(tip_text(), "Pretul unitar");
  EXPECT_EQ(form->findChildren<QWidget*>("korvanet_tip").size(), 1);

  lib().on_destroy();
  EXPECT_EQ(b->toolTip(), "Pretul unitar");
  EXPECT_EQ(tip(), nullptr);

  // The mouse entering the same control twice keeps its own tooltip, not the emptied one.
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  // The tip on the control must come down before its tool tip is read again; in the other order
  // the emptied text would be saved and later given back.
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  lib().on_destroy();
  EXPECT_EQ(a->toolTip(), own_a);
}

TEST_F(KorvanetTest, TipsOffOrUnreadableOnTheFormGiveFalseAndShowNothing) {
  struct Case {
    const char* name;
    // Only a bool counts as readable: the number 1 gives false here, although QVariant could
    // convert it to true.
    std::optional<QVariant> show_tips;  // nullopt: the form has no such property
  } cases[] = {
      {"off", QVariant(false)},
      {"missing", std::nullopt},
      {"a number", QVariant(1)},
      {"a text", QVariant(QString(".T."))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a->setToolTip("Codul articolului");
    // Each case starts with a tip on the first control, so that the refused call has something to
    // take down.
    ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
    // An invalid QVariant removes a dynamic property, which makes the "missing" case.
    form->setProperty("ShowTips", c.show_tips ? *c.show_tips : QVariant());
    b->setToolTip("Denumirea");

    EXPECT_FALSE(lib().show_tooltip(b, form.get(), 0, 0, 0));
    EXPECT_EQ(a->toolTip(), "Codul articolului");  // the earlier tip is taken down all the same
    EXPECT_EQ(b->toolTip(), "Denumirea");
    EXPECT_EQ(tip(), nullptr);
    // The next case needs ShowTips on to set up its first tip, and after the loop it leaves the
    // null control as the only reason for false.
    form->setProperty("ShowTips", true);
  }
  EXPECT_FALSE(lib().show_tooltip(nullptr, form.get(), 0, 0, 0));
  EXPECT_FALSE(lib().show_tooltip(a, nullptr, 0, 0, 0));
}

TEST_F(KorvanetTest, ALongTipTextIsCutTo3999CharactersAndTheOwnTooltipKeptWhole) {
  // This letter is one UTF-16 unit but two bytes in UTF-8, so a limit counted in bytes would show
  // up as a shorter text.
  const QString long_text(5000, QChar(u'\u0103'));
  struct Case {
    const char* name;
    bool as_ctooltiptext;
  } cases[] = {{"ctooltiptext", true}, {"own tooltip", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the second case the invalid value removes the property left by the first, and the tip
    // falls back on the control's own tool tip.
    a->setProperty("ctooltiptext", c.as_ctooltiptext ? QVariant(long_text) : QVariant());
    a->setToolTip(c.as_ctooltiptext ? "scurt" : long_text);
    const QString own = a->toolTip();

    ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
    EXPECT_EQ(tip_text(), long_text.left(3999));
    lib().on_destroy();
    EXPECT_EQ(a->toolTip(), own);
  }
}

// 3998 letters and a surrogate pair make 4000 units. A plain cut at 3999 would keep the first half
// of the pair alone, so the whole character goes and 3998 remain.
TEST_F(KorvanetTest, ATipTextIsNotCutBetweenTheHalvesOfACharacter) {
  QString text(3998, QChar('a'));
  text += QString::fromUtf8("\xF0\x9F\x93\xA6");  // one character of two UTF-16 halves
  a->setToolTip(text);
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  EXPECT_EQ(tip_text(), QString(3998, QChar('a')));
}

TEST_F(KorvanetTest, StyleWidthAndPositionComeFromTheCallElseFromTheDefaults) {
  a->setToolTip("Gestiunea");
  struct Case {
    int default_style, style;
    bool balloon;
    int default_width, width, max_width;
  } cases[] = {
      {1, 0, false, 300, 0, 300},  // the library's own defaults
      {2, 0, true, 120, 0, 120},   // as the program sets them at start
      {2, 1, false, 300, 80, 80},  // the call's own values
      {1, 5, true, -1, 0, -1},     // any style but 1 is a balloon; a negative width: no maximum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.default_style << " " << c.style << " " << c.width);
    // Set before the tip is shown, because a tip keeps the defaults it was shown with. In the
    // third case they are 2 and 300, and the call's 1 and 80 win.
    lib().set_style(c.default_style);
    lib().set_max_width(c.default_width);
    ASSERT_TRUE(lib().show_tooltip(a, form.get(), c.width, c.style, 0));
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(tip()->property("balloon").toBool(), c.balloon);
    EXPECT_EQ(tip()->property("max_width").toInt(), c.max_width);
  }
}

TEST_F(KorvanetTest, TheTipShowsWhileTheMouseRestsOnTheControlAndGoesWhenItLeaves) {
  a->setToolTip("Numarul documentului");
  // The control's geometry is in the form's coordinates, so it is the form that maps it to the
  // screen.
  const QPoint on_a = form->mapToGlobal(a->geometry().center());
  QCursor::setPos(on_a);
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  // Waiting this way runs the event loop, without which no timer of the library would fire.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip() && tip()->isVisible(); }, 3000));
  EXPECT_EQ(a->toolTip(), QString());

  // The rectangle's edges count as inside.
  QCursor::setPos(form->mapToGlobal(a->geometry().topLeft()));
  // Long enough for about three polls at 100 ms, so a wrong edge would have taken the tip down by
  // now.
  QTest::qWait(300);
  ASSERT_NE(tip(), nullptr);

  QCursor::setPos(form->mapToGlobal(b->geometry().center()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tip() == nullptr; }, 3000));
  EXPECT_EQ(a->toolTip(), "Numarul documentului");
}

TEST_F(KorvanetTest, ACentredTipStandsUnderTheMiddleOfTheControl) {
  a->setToolTip("Centrat");
  QCursor::setPos(form->mapToGlobal(a->geometry().center()));
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip() && tip()->isVisible(); }, 3000));
  const QRect control(form->mapToGlobal(a->geometry().topLeft()), a->size());
  // Centres are whole pixels, so an odd and an even width can differ by one.
  EXPECT_NEAR(tip()->geometry().center().x(), control.center().x(), 1);
  // QRect::bottom() is the last row inside: a control 24 high with its top at 100 ends at 123, and
  // the tip starts at 124.
  EXPECT_EQ(tip()->geometry().top(), control.bottom() + 1);
}

TEST_F(KorvanetTest, AControlDestroyedUnderItsTipIsPassedOver) {
  a->setToolTip("Se sterge");
  QCursor::setPos(form->mapToGlobal(a->geometry().center()));
  ASSERT_TRUE(lib().show_tooltip(a, form.get(), 0, 0, 0));
  // The deletion itself happens in the event loop, during the wait below.
  a->deleteLater();  // the grid window goes and takes its controls with it
  a = nullptr;
  QTest::qWait(250);  // the poll finds the control gone
  EXPECT_EQ(tip(), nullptr);
  b->setToolTip("Ramane");
  EXPECT_TRUE(lib().show_tooltip(b, form.get(), 0, 0, 0));

  // Takes the second control and the tip along, the tip being a child of the form. The poll and
  // on_destroy must then cope with all of them gone, and TearDown calls on_destroy once more.
  form.reset();  // and with the tip still shown, the whole window
  QTest::qWait(250);
  lib().on_destroy();
}

TEST(KorvanetVersionTest, IsTheLibrarysOwn) {
  ASSERT_NE(lib().version, nullptr);
  EXPECT_STREQ(lib().version(), "00.80");
}

namespace {

// What a message box showed and how the test answered it.
struct Seen {
  QPoint pos;
  QString caption;
  QString text;
  bool modal_to_all = false;
};

// Watches for the next modal box while it lives: notes what the box shows and presses the
// given button (none: leaves the box alone).
class NextBox {
 public:
  // Must be built before the call to message_box, which blocks until the box closes; the box's own
  // event loop delivers these ticks. `seen` is held by reference and has to outlive the watch, and
  // `press` must be a button the box has.
  NextBox(Seen& seen, QMessageBox::StandardButton press) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, &seen, press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // One watch serves one box. It stops before the click, so it cannot touch a box opened later
      // while it still lives.
      timer_.stop();
      seen.pos = box->pos();
      seen.caption = box->windowTitle();
      seen.text = box->text();
      seen.modal_to_all = box->windowModality() == Qt::ApplicationModal;
      if (press != QMessageBox::NoButton) box->button(press)->click();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

}  // namespace

TEST(KorvanetMessageBoxTest, AtimedBoxClosesByItselfAndGivesMinusOne) {
  ui::test::app();
  ASSERT_NE(lib().message_box, nullptr);
  Seen seen;
  NextBox watch(seen, QMessageBox::NoButton);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(lib().message_box("Documentul a fost salvat", 64, "Info", 300, 100, 100), -1);
  // Below the 300 asked for, since Qt's default timers may fire up to 5% early, at about 285 ms.
  EXPECT_GE(t.elapsed(), 250);
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(seen.text, "Documentul a fost salvat");
  EXPECT_TRUE(seen.modal_to_all);
  EXPECT_NE(seen.pos, QPoint(100, 100));  // a timed box is never moved
}

TEST(KorvanetMessageBoxTest, APositionedBoxAppearsThereAndGivesThePressedButton) {
  ui::test::app();
  ASSERT_NE(lib().message_box, nullptr);
  // The type's low digit picks the buttons: 4 + 32 is Yes and No with the question icon, where No
  // gives 7. The last two cases leave out one coordinate each.
  struct Case {
    int type, x, y;
    QMessageBox::StandardButton press;
    int result;
  } cases[] = {
      {0, 100, 100, QMessageBox::Ok, 1},    {4 + 32, 100, 100, QMessageBox::No, 7},
      {3, 100, 100, QMessageBox::Yes, 6},   {1, 100, -1, QMessageBox::Cancel, 2},
      {2, -1, 100, QMessageBox::Ignore, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.x << "," << c.y);
    // The same box is first shown centred to learn its place; with equal text, type and caption it
    // has the same size, so the second box would be centred there too.
    Seen centred;
    NextBox watch_centred(centred, c.press);
    ASSERT_EQ(lib().message_box("Centrat", c.type, "Pozitie", 0, -1, -1), c.result);
    Seen seen;
    NextBox watch(seen, c.press);
    EXPECT_EQ(lib().message_box("Centrat", c.type, "Pozitie", 0, c.x, c.y), c.result);
    // A coordinate not given keeps the centred place on its axis.
    EXPECT_EQ(seen.pos.x(), c.x != -1 ? c.x : centred.pos.x());
    EXPECT_EQ(seen.pos.y(), c.y != -1 ? c.y : centred.pos.y());
    EXPECT_EQ(seen.caption, "Pozitie");
  }
}

TEST(KorvanetMessageBoxTest, TextAndCaptionAreShownAsTheyStandAndALongCaptionIsCut) {
  ui::test::app();
  ASSERT_NE(lib().message_box, nullptr);
  const std::string caption(2000, 'c');
  Seen seen;
  NextBox watch(seen, QMessageBox::Ok);
  EXPECT_EQ(lib().message_box("<b>\"[x]\" & 'y'</b>", 0, caption.c_str(), 0, -1, -1), 1);
  EXPECT_EQ(seen.text, "<b>\"[x]\" & 'y'</b>");
  EXPECT_EQ(seen.caption, QString(1023, QChar('c')));
}

// The title is cut at 1019, shorter than the 1023 of a caption passed in the call: of the 1500
// letters here 1019 remain.
TEST(KorvanetMessageBoxTest, WithoutACaptionTheBoxTakesTheTitleOfTheMainWindowCut) {
  ui::test::app();
  ASSERT_NE(lib().message_box, nullptr);
  QMainWindow main;
  main.setWindowTitle(QString(1500, QChar('m')));
  main.show();
  Seen seen;
  NextBox watch(seen, QMessageBox::Ok);
  EXPECT_EQ(lib().message_box("Fara titlu", 0, nullptr, 0, -1, -1), 1);
  EXPECT_EQ(seen.caption, QString(1019, QChar('m')));
}
