// The line dialogs as a user meets them: opened from a line field by a right click or
// Ctrl+Enter, typed into, closed with "Ok" or "Renunta".
#include "ui/transactions/lines/line_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/lines/line_calculators.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui_tr {
namespace {

using ui::from_q;
using ui::to_q;

// Drives the price calculators, the option dialog and the meter-index dialog with synthetic clicks
// and keys, then checks what they leave in the line, the focus, the messages and the settings
// file. A test fills the fixture's members (state, pvar, kind, cspeci, prvre) and calls open(),
// which binds the boxes, queues a poll and sends the opening click or key. The poll fires in the
// dialog's own event loop and hands the window to the test's callback, which types, copies out the
// texts it needs and presses a button. open() returns once the dialog has closed, so the stored
// line is asserted after it.
rt::Decimal d(const char* text) { return *rt::Decimal::parse(text); }

// Types `text` over the box's value and leaves the box with Enter.
void type(QLineEdit* box, const char* text) {
  // A failed ASSERT leaves only this helper: the calling test goes on to its next step.
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

// Types into a box and leaves it with Tab (where Enter would press the default button).
void type_tab(QLineEdit* box, const char* text) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// Like ui::test::when_modal_opens, but it stops polling once `armed` goes false, so that a field
// that opened nothing leaves no poll behind for the next dialog.
struct GuardedPoll {
  // Shared by all copies of the poll, so clearing it in open() also reaches the copy still waiting
  // in a timer.
  std::shared_ptr<bool> armed;
  std::function<void(QWidget&)> act;
  void operator()() const {
    if (!*armed) return;
    // The wait of up to two seconds lets the window become active first, since focus changes and
    // typed keys depend on it.
    if (QWidget* m = QApplication::activeModalWidget()) {
      (void)QTest::qWaitForWindowActive(m, 2000);
      *armed = false;
      act(*m);
      return;
    }
    // Queues a copy of itself every 10 ms until a modal window appears or the flag is cleared.
    QTimer::singleShot(10, *this);
  }
};

std::string text_of(QLineEdit* box) { return box ? from_q(box->text()) : "<none>"; }

// A line page: the management-price, entry-price and quantity boxes bound to the dialogs.
class LinePage : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The application object has to exist before the first widget is made.
    ui::test::app();
    page = std::make_unique<QWidget>();
    auto* layout = ui::child<QVBoxLayout>(page.get());
    for (const char* f : {"prun", "prin", "cant", "adaos"}) {
      auto* box = ui::child<QLineEdit>(page.get());
      box->setObjectName(f);
      layout->addWidget(box);
      boxes[f] = box;
    }
    // Two bindings call icksoabl(1) and one does not, so a test can tell holding back those two
    // from emptying the whole map.
    keys = {{"RIGHTMOUSE", "icksoabl(1)"}, {"CTRL+ENTER", "icksoabl(1)"}, {"F1", "help"}};
  }

  // The bindings go in by pointer: what a dialog does to them shows in the fixture's own map,
  // which open() copies while the dialog is up.
  LineDialogEnv env() {
    return LineDialogEnv{shown, cspeci, prvre, dir().string(), &keys, page.get()};
  }

  // Binds the page's boxes, then opens the dialog of `field` by `how` and runs `act` on it.
  // Gives the field the focus went to ("" when no dialog opened).
  std::string open(const char* field, bool right_click, std::function<void(QWidget&)> act) {
    // The variant and kind are read through callbacks, while env() is evaluated here. Set pvar,
    // kind, cspeci and prvre before calling open().
    LineFieldDialogs dialogs(
        state, [this] { return pvar; }, [this] { return kind; }, env());
    for (const auto& [f, box] : boxes) dialogs.add_field(f, box);
    int shows = 0;
    dialogs.on_shown = [&] { ++shows; };
    // Tests call open() several times on one fixture; a name left from the last dialog would hide
    // that none opened now.
    opened.clear();
    auto armed = std::make_shared<bool>(true);
    // The poll is queued before the click because the click does not return while the dialog is
    // up. The bindings are copied before `act` runs, since `act` closes the dialog and they come
    // back then.
    QTimer::singleShot(10, GuardedPoll{armed, [this, act](QWidget& w) {
                                         opened = from_q(w.objectName());
                                         keys_while_shown = keys;
                                         act(w);
                                       }});
    if (right_click) {
      QTest::mouseClick(boxes[field], Qt::RightButton);
    } else {
      QTest::keyClick(boxes[field], Qt::Key_Return, Qt::ControlModifier);
    }
    *armed = false;
    // Cross-checks two witnesses: on_shown must fire once when the poll met a dialog and not at
    // all when it met none.
    EXPECT_EQ(shows, opened.empty() ? 0 : 1);
    return dialogs.last_focus();
  }

  static void press(QWidget& w, const char* button) {
    auto* b = w.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // Collects the messages the dialogs raise, so a test can compare their texts by kind, such as
  // "warn".
  lib::ScriptedMessages shown;
  trans::State state;
  std::unique_ptr<QWidget> page;
  std::map<std::string, QLineEdit*> boxes;
  data::KeyBindings keys;
  data::KeyBindings keys_while_shown;
  std::string pvar = "ik", kind = "re", cspeci;
  bool prvre = true;
  std::string opened;
};

// In these rows the price fields depend on variant and kind: prun opens under "ik" with "re" but
// not with "va" or under "ab". The quantity follows cspeci instead: "zov" opens cindex even with
// "va", and an empty cspeci opens nothing.
TEST_F(LinePage, EachFieldOpensItsDialogUnderTheVariantAndKindItBelongsTo) {
  struct Case {
    const char* field;
    const char* pvar;
    const char* kind;
    const char* cspeci;
    const char* dialog;  // "" none
  } cases[] = {
      {"prun", "ik", "re", "", "cprun"},      {"prun", "ia", "rp", "", "cprun"},
      {"prun", "im", "ti", "", "cprun"},      {"prun", "ik", "va", "", ""},
      {"prun", "ab", "re", "", ""},           {"prin", "ab", "re", "", "cprin"},
      {"prin", "a", "ti", "", "cprin"},       {"prin", "ab", "va", "", ""},
      {"prin", "ik", "re", "", ""},           {"cant", "ik", "va", "zov", "cindex"},
      {"cant", "ab", "re", "zov1", "cindex"}, {"cant", "ik", "re", "", ""},
      {"adaos", "ik", "re", "zov", ""},
  };
  for (const Case& c : cases) {
    for (bool right_click : {true, false}) {
      // A field that offers nothing keeps its own right click (the clipboard menu): only
      // Ctrl+Enter is tried there.
      if (right_click && !*c.dialog) continue;
      pvar = c.pvar;
      kind = c.kind;
      cspeci = c.cspeci;
      const std::string focus = open(c.field, right_click, [](QWidget& w) { press(w, "renunta"); });
      EXPECT_EQ(opened, c.dialog) << c.field << " " << c.pvar << " " << c.kind << " " << c.cspeci
                                  << (right_click ? " right click" : " ctrl+enter");
      // Cancelling still names a field for the focus, so an empty focus means that no dialog
      // opened.
      EXPECT_EQ(focus.empty(), !*c.dialog) << c.field << " " << c.pvar << " " << c.kind;
    }
    if (!*c.dialog) {
      pvar = c.pvar;
      kind = c.kind;
      cspeci = c.cspeci;
      // The direct call must refuse as well. No poll is armed here, so a dialog that did open
      // would wait with nobody to close it.
      EXPECT_FALSE(open_line_dialog(c.field, state, c.pvar, c.kind, env()));
    }
  }
}

TEST_F(LinePage, TheProgramWideBindingsAreHeldWhileADialogShowsAndComeBack) {
  const data::KeyBindings before = keys;
  for (const char* field : {"prun", "cant"}) {
    // Needed by the quantity's dialog.
    cspeci = "zov";
    open(field, true, [](QWidget& w) { press(w, "ok"); });
    // Both icksoabl(1) bindings are gone while the dialog shows; the unrelated F1 stays.
    EXPECT_EQ(keys_while_shown, (data::KeyBindings{{"F1", "help"}})) << field;
    EXPECT_EQ(keys, before) << field;
  }
}

// With a price of 100 and 25% commission, Pret 2 is 100 - 25 = 75. The margin is (100 - 75) / 75 =
// 33.33%, and the price with 19% VAT is 100 * 1.19 = 119.
TEST_F(LinePage, ManagementPriceCalculatorTypedThroughToOk) {
  state.line.tva = d("19");
  std::string option_line, pret2_after_comi;
  bool config_enabled = false;
  const std::string focus = open("prun", true, [&](QWidget& w) {
    // The cast to a reference throws if another window opened, so the steps below never run on the
    // wrong dialog.
    auto& c = dynamic_cast<CprunWindow&>(w);
    EXPECT_EQ(from_q(w.windowTitle()), trans::kCalculPretIntrare);
    type(c.box("pret1"), "100");
    type(c.box("comision"), "25");
    // Texts are copied out here because the window is not at hand after open() returns.
    pret2_after_comi = text_of(c.box("pret2"));
    option_line = from_q(c.option_line()->text());
    config_enabled = c.button("config")->isEnabled();
    press(w, "ok");
  });
  EXPECT_EQ(pret2_after_comi, "75");
  EXPECT_EQ(option_line, trans::kPret1PretVanzare);
  EXPECT_TRUE(config_enabled);
  EXPECT_EQ(focus, "cant");  // the option on: Pret 1 stays the price without VAT
  EXPECT_EQ(state.line.pftva.to_string(), "100");
  // The comparison is on text, so the four decimals stored are checked along with the value.
  EXPECT_EQ(state.line.prun.to_string(), "75.0000");
  EXPECT_EQ(state.line.adaos.to_string(), "33.33");
  EXPECT_EQ(state.line.pctva.to_string(), "119.0000");
  // focusWidget() gives the child that last took the focus within the page, so the page need not
  // be the active window.
  EXPECT_EQ(page->focusWidget(), boxes["cant"]);
}

TEST_F(LinePage, WithoutSalePricesOnReceiptsConfigIsDisabledAndTheEarlierPriceComesBack) {
  prvre = false;
  state.line.pftva = d("80");
  // Both variables start at values the test does not expect, so a callback that never ran would
  // fail the checks.
  bool config_enabled = true;
  std::string option_line = "?";
  const std::string focus = open("prun", false, [&](QWidget& w) {
    auto& c = dynamic_cast<CprunWindow&>(w);
    config_enabled = c.button("config")->isEnabled();
    option_line = from_q(c.option_line()->text());
    type(c.box("pret1"), "100");
    press(w, "ok");
  });
  EXPECT_FALSE(config_enabled);
  EXPECT_EQ(option_line, "");
  EXPECT_EQ(focus, "adaos");
  // The 100 typed reaches only prun, with no commission to take off; pftva keeps the 80 it had
  // before.
  EXPECT_EQ(state.line.pftva.to_string(), "80");
  EXPECT_EQ(state.line.prun.to_string(), "100.0000");
  EXPECT_TRUE(std::filesystem::exists(dir() / "wcprun.mem"));  // written off
}

// The refused 100.001 gives way to the 10 the box held, so Pret 2 stays at 100 - 10 = 90. Exactly
// one warning is expected.
TEST_F(LinePage, ACommissionAbove100IsRefusedInTheBox) {
  state.line.pftva = d("100");
  state.line.comi = d("10");
  std::string comi_after, pret2_after;
  open("prun", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CprunWindow&>(w);
    type(c.box("comision"), "100.001");
    comi_after = text_of(c.box("comision"));
    pret2_after = text_of(c.box("pret2"));
    press(w, "renunta");
  });
  EXPECT_EQ(comi_after, "10");
  EXPECT_EQ(pret2_after, "90");
  EXPECT_EQ(shown.texts("warn"), std::vector<std::string>{std::string(trans::kComisionPreaMare)});
  EXPECT_EQ(state.line.comi.to_string(), "10");
}

TEST_F(LinePage, TheBoxesTakeNoMoreDigitsThanTheirMasks) {
  std::string pret1, comi, negative, sign_only;
  open("prun", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CprunWindow&>(w);
    c.box("pret1")->setFocus();
    c.box("pret1")->selectAll();
    // No Enter is sent: the limit works while typing, and the tenth digit is dropped.
    QTest::keyClicks(c.box("pret1"), "1234567890");
    pret1 = text_of(c.box("pret1"));
    c.box("comision")->setFocus();
    c.box("comision")->selectAll();
    // The sixth whole digit and the "x" are refused while ".5" still fits, which gives 12345.5.
    // That is above 100, so the text is read before the box is left.
    QTest::keyClicks(c.box("comision"), "123456.5x");
    comi = text_of(c.box("comision"));
    type(c.box("pret1"), "-2.5");
    negative = text_of(c.box("pret1"));
    type(c.box("pret1"), "-");  // a sign alone is 0
    sign_only = text_of(c.box("pret1"));
    press(w, "renunta");
  });
  EXPECT_EQ(pret1, "123456789");
  EXPECT_EQ(comi, "12345.5");
  EXPECT_EQ(negative, "-2.5");
  EXPECT_EQ(sign_only, "0");
}

TEST_F(LinePage, RenuntaOrEscapeLeaveTheLineAsItWasAndFocusTheManagementPrice) {
  for (bool escape : {false, true}) {
    // Set again on each pass, so the Escape run does not lean on what the button run left.
    state.line.pftva = d("80");
    state.line.prun = d("60");
    state.line.comi = d("5");
    const std::string focus = open("prun", true, [&](QWidget& w) {
      auto& c = dynamic_cast<CprunWindow&>(w);
      type(c.box("pret1"), "120");
      type(c.box("comision"), "50");
      if (escape) {
        QTest::keyClick(&w, Qt::Key_Escape);
      } else {
        press(w, "renunta");
      }
    });
    // Cancelling sends the focus back to prun, whereas Ok moves it on to cant or adaos.
    EXPECT_EQ(focus, "prun") << escape;
    EXPECT_EQ(state.line.pftva.to_string(), "80") << escape;
    EXPECT_EQ(state.line.prun.to_string(), "60") << escape;
    EXPECT_EQ(state.line.comi.to_string(), "5") << escape;
  }
}

TEST_F(LinePage, TheOptionDialogAppliesItsTickAndOnlyConfirmWritesIt) {
  state.line.pftva = d("80");
  std::string line_after_renunta, line_after_confirm;
  const std::string focus = open("prun", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CprunWindow&>(w);
    type(c.box("pret1"), "100");
    // Armed before the click on "config", because that click returns only when the nested dialog
    // has closed.
    ui::test::when_modal_opens([](QWidget& cfg) {
      auto& o = dynamic_cast<CpruncfgWindow&>(cfg);
      EXPECT_EQ(from_q(o.tick()->text()), trans::kPret1PretVanzareTick);
      // No settings file exists yet, so this is the default: option on.
      EXPECT_TRUE(o.tick()->isChecked());
      QTest::mouseClick(o.tick(), Qt::LeftButton);
      QTest::mouseClick(o.button("renunta"), Qt::LeftButton);
    });
    QTest::mouseClick(c.button("config"), Qt::LeftButton);
    line_after_renunta = from_q(c.option_line()->text());
    press(w, "ok");
  });
  // Leaving the option dialog by "renunta" still applies the cleared tick to the open calculator;
  // what it skips is writing the file.
  EXPECT_EQ(line_after_renunta, "");
  EXPECT_FALSE(std::filesystem::exists(dir() / "wcprun.mem"));
  EXPECT_EQ(focus, "adaos");  // the option off: the earlier price back
  EXPECT_EQ(state.line.pftva.to_string(), "80");

  open("prun", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CprunWindow&>(w);
    ui::test::when_modal_opens([](QWidget& cfg) {
      auto& o = dynamic_cast<CpruncfgWindow&>(cfg);
      // Sets the state outright instead of clicking, so the result does not depend on how the tick
      // started.
      o.tick()->setChecked(false);
      QTest::mouseClick(o.button("confirm"), Qt::LeftButton);
    });
    QTest::mouseClick(c.button("config"), Qt::LeftButton);
    // Cancelling the calculator does not undo the choice already confirmed in the option dialog.
    press(w, "renunta");
  });
  // An ASSERT, because the last opening only means something if the file is there to read.
  ASSERT_TRUE(std::filesystem::exists(dir() / "wcprun.mem"));
  open("prun", true, [&](QWidget& w) {
    line_after_confirm = from_q(dynamic_cast<CprunWindow&>(w).option_line()->text());
    press(w, "renunta");
  });
  EXPECT_EQ(line_after_confirm, "");  // the confirmed choice is read back
}

// Pret 1 starts as prun without VAT: 119 / 1.19 = 100. A 10% commission gives an entry price of
// 90, and the margin is taken against prun with VAT: (119 - 90) / 90 = 32.22%. After "renunta" the
// entry price is 40 again, yet the margin is still worked out: (119 - 40) / 40 = 197.50%.
TEST_F(LinePage, EntryPriceCalculatorOkAndRenunta) {
  pvar = "ab";
  struct Case {
    bool ok;
    const char* comi;
    const char* focus;
    const char* prin;
    const char* adaos;
  } cases[] = {
      {true, "10", "prun", "90", "32.22"},
      {true, "100", "prun", "0", "0"},  // entry price 0: margin 0
      {false, "10", "prin", "40", "197.50"},
  };
  for (const Case& k : cases) {
    // A fresh line for each case keeps the margin and commission of the previous one out.
    state.line = trans::Line();
    state.line.prun = d("119");
    state.line.tva = d("19");
    state.line.prin = d("40");
    std::string pret1;
    const std::string focus = open("prin", true, [&](QWidget& w) {
      auto& c = dynamic_cast<CprinWindow&>(w);
      pret1 = text_of(c.box("pret1"));
      type(c.box("comision"), k.comi);
      press(w, k.ok ? "ok" : "renunta");
    });
    EXPECT_EQ(pret1, "100");
    EXPECT_EQ(focus, k.focus) << k.comi << " " << k.ok;
    // Rounding both sides to four places compares the value and not the number of decimals it was
    // stored with.
    EXPECT_EQ(state.line.prin.round(4).to_string(), d(k.prin).round(4).to_string()) << k.comi;
    EXPECT_EQ(state.line.adaos.to_string(), k.adaos) << k.comi << " " << k.ok;
    EXPECT_EQ(state.line.prun.to_string(), "119");
  }
}

TEST_F(LinePage, MeterIndexOnANewLine) {
  cspeci = "zov";
  // A value that must not show up: on a new line both indexes start at 0 whatever sold holds.
  state.line.sold = d("999");
  std::string start_old, start_new, cant_shown;
  bool ticked = false;
  open("cant", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CindexWindow&>(w);
    start_old = text_of(c.box("index_vechi"));
    start_new = text_of(c.box("index_nou"));
    type_tab(c.box("index_vechi"), "120");
    type_tab(c.box("index_nou"), "150");
    cant_shown = text_of(c.box("cantitate"));
    // The test never touches the index box; entering the indexes is what ticks it.
    ticked = c.index()->isChecked();
    press(w, "ok");
  });
  EXPECT_EQ(start_old, "0");
  EXPECT_EQ(start_new, "0");
  EXPECT_EQ(cant_shown, "30");
  EXPECT_TRUE(ticked);
  EXPECT_EQ(state.line.cant.to_string(), "30");
  // The line keeps the new index in sold and the difference, 150 - 120 = 30, in cant.
  EXPECT_EQ(state.line.sold.to_string(), "150");
  EXPECT_TRUE(state.line.ix);
}

// On a correction the indexes are rebuilt from the line: the new one is sold, 150, and the old one
// is sold less cant, 150 - 30 = 120.
TEST_F(LinePage, MeterIndexOnACorrectionAndItsIndexBox) {
  cspeci = "zov";
  state.doc.kor = true;
  state.line.sold = d("150");
  state.line.cant = d("30");
  std::string start_old, start_new, old_cleared, cant_kept;
  bool ticked_on_leaving = false;
  open("cant", false, [&](QWidget& w) {
    auto& c = dynamic_cast<CindexWindow&>(w);
    start_old = text_of(c.box("index_vechi"));
    start_new = text_of(c.box("index_nou"));
    // Leaving the old index for the box ticks it; Space clears it: both indexes 0.
    c.index()->setFocus();
    ticked_on_leaving = c.index()->isChecked();
    // Space toggles the box, so it clears the tick only because the focus change has just set it.
    QTest::keyClick(c.index(), Qt::Key_Space);
    old_cleared = text_of(c.box("index_vechi")) + "/" + text_of(c.box("index_nou"));
    cant_kept = text_of(c.box("cantitate"));
    press(w, "ok");
  });
  EXPECT_EQ(start_old, "120");
  EXPECT_EQ(start_new, "150");
  EXPECT_TRUE(ticked_on_leaving);
  EXPECT_EQ(old_cleared, "0/0");
  // Clearing the tick zeroes the indexes but leaves the quantity, which can then stand without a
  // meter reading.
  EXPECT_EQ(cant_kept, "30");
  EXPECT_FALSE(state.line.ix);
  EXPECT_TRUE(state.line.sold.is_zero());
}

TEST_F(LinePage, MeterIndexRenuntaPutsTheLineBack) {
  cspeci = "zov";
  state.doc.kor = true;
  state.line.sold = d("150");
  state.line.cant = d("30");
  open("cant", true, [&](QWidget& w) {
    auto& c = dynamic_cast<CindexWindow&>(w);
    // If kept, 400 would make the quantity 400 - 120 = 280 and sold 400, so both checks below
    // would notice it.
    type_tab(c.box("index_nou"), "400");
    press(w, "renunta");
  });
  EXPECT_EQ(state.line.cant.to_string(), "30");
  EXPECT_EQ(state.line.sold.to_string(), "150");
  EXPECT_FALSE(state.line.ix);
}

}  // namespace
}  // namespace ui_tr
