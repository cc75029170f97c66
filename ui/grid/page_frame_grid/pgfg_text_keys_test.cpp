/*
 * Checks the rules behind the grid text box's keys through free functions and small structs,
 * without building a grid. Most tests walk a table of cases: a key, a column's look, a control or
 * a split grid goes in, and the returned or changed value is compared. The last tests drive a
 * PgfgTextBox itself, where the order of calls matters: got_focus starts a visit of the cell,
 * keypress notes the key, interactive_change judges the text by that key, and lost_focus ends the
 * visit. Time comes from a fake clock and messages go to a scripted object, so nothing waits or
 * opens a window.
 */
#include "ui/grid/page_frame_grid/pgfg_text_keys.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/frm.h"
#include "ui/base/timing/time_source.h"
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

namespace grid {
namespace {

TEST(PgfgTextKeys, EachKeyDoesWhatTheCellPromises) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                              ctrl = Qt::ControlModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    // What the key meets: whether text is selected, and whether the column turns Enter into Tab.
    bool selection, enter2tab;
    bool consumed, send_tab, collapse, lock;
    // 1 for Shift+Up, 2 for Shift+Down and 0 when the key asks for no other control.
    int control;
    bool lastenter;
  };
  // Each row sets every expected field, so a key that gains a side effect fails here. Right over a
  // selection asks for the collapse but is not consumed, and an Enter turned into Tab is consumed
  // and leaves lastenter false.
  const Case cases[] = {
      {Qt::Key_Up, shift, false, false, true, false, false, false, 1, false},
      {Qt::Key_Down, shift, false, false, true, false, false, false, 2, false},
      {Qt::Key_Up, none, false, false, false, false, false, false, 0, false},
      {Qt::Key_T, ctrl, false, false, true, false, false, false, 0, false},
      {Qt::Key_T, none, false, false, false, false, false, false, 0, false},
      {Qt::Key_Right, none, true, false, false, false, true, false, 0, false},
      {Qt::Key_Right, none, false, false, false, false, false, false, 0, false},
      {Qt::Key_B, ctrl, false, false, true, false, false, true, 0, false},
      {Qt::Key_Return, none, false, true, true, true, false, false, 0, false},
      {Qt::Key_Enter, none, false, true, true, true, false, false, 0, false},
      {Qt::Key_Return, none, false, false, false, false, false, false, 0, true},
      // Shift+Enter is the grid's (on_cins); it is still an Enter for the callbacks.
      {Qt::Key_Return, shift, false, true, false, false, false, false, 0, true},
      {Qt::Key_A, none, true, true, false, false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key << " mods " << c.mods.toInt());
    const KeyEffect e = text_key_effect(c.key, c.mods, c.selection, c.enter2tab);
    EXPECT_EQ(e.consumed, c.consumed);
    EXPECT_EQ(e.send_tab, c.send_tab);
    EXPECT_EQ(e.collapse, c.collapse);
    EXPECT_EQ(e.lock, c.lock);
    EXPECT_EQ(e.control, c.control);
    EXPECT_EQ(e.lastenter, c.lastenter);
  }
}

// lock_after_ctrlb takes the present lock and the pressed column, counted from 1, and gives the
// new lock: 0 when the two are equal, otherwise the column.
TEST(PgfgTextKeys, CtrlBTwiceInTheSameColumnUnlocks) {
  int locked = 0;
  locked = lock_after_ctrlb(locked, 3);
  EXPECT_EQ(locked, 3);
  locked = lock_after_ctrlb(locked, 2);  // another column moves the lock there
  EXPECT_EQ(locked, 2);
  locked = lock_after_ctrlb(locked, 2);
  EXPECT_EQ(locked, 0);
}

class Rights : public ui::Rights {
 public:
  bool grant = true;
  std::vector<std::string> asked;
  bool passw_a(std::string_view operation, std::string_view message) override {
    // Operation and message are joined with a bar, so one string comparison checks both.
    asked.push_back(std::string(operation) + "|" + std::string(message));
    return grant;
  }
};

TEST(PgfgTextKeys, ReadOnlySwitchesMarkTheHeaderAndSpareAdministrators) {
  struct Case {
    std::optional<int> level;
    bool switched;  // setrdonly / clrdonly change the column
  };
  // Levels 1 and 2 leave the column alone; 3, 5 and a missing level switch it.
  const Case cases[] = {{1, false}, {2, false}, {3, true}, {5, true}, {std::nullopt, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level ? *c.level : -1);
    ColumnLook look{false, false, "cant", 7};
    // The caption "Cant" gives both header forms, upper case for read-only and lower case for
    // writable. The 10 is the font size that the header's points are counted from.
    setrdonly(look, "Cant", 10, c.level);
    if (c.switched) {
      EXPECT_TRUE(look.readonly);
      EXPECT_TRUE(look.spinner_readonly);
      EXPECT_EQ(look.header, "CANT");
      EXPECT_EQ(look.header_points, 7);
    } else {
      EXPECT_FALSE(look.readonly);
      EXPECT_EQ(look.header, "cant");
    }
    // The look is set to the read-only state by hand, so clrdonly is tested for every level, also
    // where setrdonly did nothing.
    look = {true, true, "CANT", 7};
    clrdonly(look, "Cant", 10, c.level);
    EXPECT_EQ(look.readonly, !c.switched);
    EXPECT_EQ(look.spinner_readonly, !c.switched);
    EXPECT_EQ(look.header, c.switched ? "cant" : "CANT");
    // Writable headers get 10 - 2 = 8 points; a level that may not switch keeps the 7 set above.
    EXPECT_EQ(look.header_points, c.switched ? 8 : 7);
  }
}

TEST(PgfgTextKeys, CngrdonlyInvertsForEveryLevelOnceThePasswordIsGranted) {
  Rights rights;
  ColumnLook look{false, false, "cant", 8};
  // The result tells whether the column was switched, and the look is changed in place.
  ASSERT_TRUE(cngrdonly(look, "Cant", 10, false, &rights));
  EXPECT_EQ(rights.asked, std::vector<std::string>{"cngrdonly|Camp modificabil Cant"});
  EXPECT_TRUE(look.readonly);
  EXPECT_TRUE(look.spinner_readonly);
  EXPECT_EQ(look.header, "CANT");
  // Read-only takes 3 points off the size passed in: 10 - 3 = 7.
  EXPECT_EQ(look.header_points, 7);

  rights.grant = false;
  // A refusal returns false and leaves every part of the look as it was.
  EXPECT_FALSE(cngrdonly(look, "Cant", 10, false, &rights));
  EXPECT_TRUE(look.readonly);
  EXPECT_EQ(look.header, "CANT");
  EXPECT_FALSE(cngrdonly(look, "Cant", 10, false, nullptr));  // nobody to grant it

  ASSERT_TRUE(cngrdonly(look, "Cant", 10, true, &rights));  // nopassword: not asked
  // Two questions so far, one granted and one refused. The call without a rights object and the
  // one with nopassword added none.
  EXPECT_EQ(rights.asked.size(), 2u);
  EXPECT_FALSE(look.readonly);
  EXPECT_FALSE(look.spinner_readonly);
  EXPECT_EQ(look.header, "cant");
  EXPECT_EQ(look.header_points, 8);
}

// A switch away from the text box needs the wanted control in the column, a visible field and a
// writable column. From the spinner or the combo the request leads back to the text box, even when
// it names the other control, so going from combo to spinner takes two requests.
TEST(PgfgTextKeys, TheSpinnerOrComboShowsOnlyFromTheTextOfAnOpenColumn) {
  using C = CellControl;
  struct Case {
    bool spn1, cmb1;
    C current, wanted;
    bool hidden, readonly;
    C result;
  };
  const Case cases[] = {
      {true, false, C::Text1, C::Spn1, false, false, C::Spn1},
      {false, true, C::Text1, C::Cmb1, false, false, C::Cmb1},
      {false, true, C::Text1, C::Spn1, false, false, C::Text1},  // it holds no spinner
      {true, false, C::Spn1, C::Spn1, false, false, C::Text1},   // pressed again: back
      {true, true, C::Cmb1, C::Spn1, false, false, C::Text1},
      {true, false, C::Text1, C::Spn1, true, false, C::Text1},  // a hidden protected field
      {true, false, C::Text1, C::Spn1, false, true, C::Text1},  // a read-only column
  };
  for (const Case& c : cases) {
    // c is a reference into the array, so the difference of the addresses is the row's index.
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(switch_control({c.spn1, c.cmb1, c.current}, c.wanted, c.hidden, c.readonly),
              c.result);
  }
}

TEST(PgfgTextKeys, TheSplitPartitionTogglesOnlyForANumberCellOfTheRightPanel) {
  struct Case {
    // The braces give, in order, whether there is a split bar, the panel, the view and the present
    // partition.
    SplitGrid grid;
    rt::Type type;
    bool valid;
    int result;
  };
  // A double click that counts turns 0 into 200 and 200 into 0; one that does not returns the
  // partition it was given, as the Memo row shows with 200.
  const Case cases[] = {
      {{true, 1, 2, 0}, rt::Type::Numeric, false, 200},
      {{true, 1, 2, 200}, rt::Type::Numeric, false, 0},
      {{true, 1, 2, 0}, rt::Type::Date, false, 200},
      {{true, 1, 2, 0}, rt::Type::Character, false, 0},
      {{true, 1, 2, 200}, rt::Type::Memo, false, 200},
      {{false, 1, 2, 0}, rt::Type::Numeric, false, 0},  // no split bar
      {{true, 0, 2, 0}, rt::Type::Numeric, false, 0},   // the left panel
      {{true, 1, 1, 0}, rt::Type::Numeric, false, 0},   // another view
      {{true, 1, 2, 0}, rt::Type::Numeric, true, 0},    // a cell with a valid callback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(chpartition(c.grid, c.type, c.valid), c.result);
  }
}

TEST(PgfgTextKeys, ADoubleClickGoesToTheContainerBeforeThePartition) {
  rt::Session session;
  PgfgTextBox box(session, nullptr, nullptr);
  SplitGrid split{true, 1, 2, 0};
  int calls = 0;
  // With a handler set, the handler runs and the partition stays 0. The empty handler further down
  // lets the same double click reach the partition, which goes from 0 to 200.
  box.dblclick([&] { ++calls; }, split, rt::Type::Numeric);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(split.partition, 0);
  box.dblclick({}, split, rt::Type::Numeric);
  EXPECT_EQ(split.partition, 200);
}

// The mean is the newest press minus the oldest, divided by the number of presses and not of the
// gaps: 10.0, 10.1 and 10.2 give 0.2 / 3 = 0.0667. A single press has no span and gives 0.
TEST(PgfgTextKeys, KeyTimingDividesTheSpanByThePresses) {
  struct Case {
    std::vector<double> presses;
    std::string shown;
  };
  const Case cases[] = {
      {{10.0, 10.1, 10.2}, "0.0667"}, {{}, "0.0000"}, {{30.5}, "0.0000"}, {{1.0, 2.0}, "0.5000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    lib::ScriptedMessages msgs;
    KeyTiming t;
    t.press(99);  // a press of an earlier visit of the cell
    t.clear();
    for (double s : c.presses) t.press(s);
    // clear leaves one zero entry, which the first press replaces. The list is therefore never
    // empty: no presses give size 1, and so does one press.
    EXPECT_EQ(t.kseco.size(), std::max<size_t>(c.presses.size(), 1));
    if (!c.presses.empty()) {
      EXPECT_EQ(t.kseco.front(), c.presses.back());  // newest first
    }
    // calksecm stores the mean in ksecm and also shows it as a message.
    t.calksecm(&msgs);
    EXPECT_EQ(ksecm_text(t.ksecm), c.shown);
    EXPECT_EQ(msgs.texts("ww"), std::vector<std::string>{c.shown});
  }
}

TEST(PgfgTextKeys, TheTextBoxTimesItsKeysBetweenFocusAndLoss) {
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FakeTime clock(10.0);
  PgfgTextBox box(session, &msgs, nullptr);
  box.clock = &clock;
  // There is no timing object until chkifscan_assign turns the timing on.
  EXPECT_FALSE(box.timing());
  box.chkifscan_assign(true);
  ASSERT_TRUE(box.timing());
  EXPECT_EQ(box.timing()->kseco, std::vector<double>{0.0});
  box.got_focus(rt::Value::character("x"));
  for (int i = 0; i < 3; ++i) {
    // A scanner's capital comes with a Shift press of its own, which is not a key of the cell.
    (void)box.keypress(Qt::Key_Shift, Qt::ShiftModifier, false);
    (void)box.keypress(Qt::Key_A, Qt::ShiftModifier, false);
    // The clock moves after each letter, so the letters fall at 10.0, 10.1 and 10.2. The last
    // step, to 10.3, comes after the last press and does not count.
    clock.advance(0.1);
  }
  // Six presses were sent, and the three of Shift were left out.
  ASSERT_EQ(box.timing()->kseco.size(), 3u);
  // nolostfocus swallows one loss of focus, timing included.
  box.nolostfocus = true;
  // False means that the loss of focus was swallowed. The flag is used up by it, so the next call
  // goes through and computes the mean.
  EXPECT_FALSE(box.lost_focus());
  EXPECT_TRUE(msgs.texts("ww").empty());
  EXPECT_TRUE(box.lost_focus());
  // The clock adds 0.1 in binary floating point, so the mean is compared with a tolerance.
  EXPECT_NEAR(box.timing()->ksecm, 0.2 / 3, 1e-9);
  EXPECT_EQ(msgs.texts("ww"), std::vector<std::string>{"0.0667"});
  // Turning it off and on again keeps what was recorded; a new focus empties it.
  box.chkifscan_assign(false);
  box.chkifscan_assign(true);
  EXPECT_EQ(box.timing()->kseco.size(), 3u);
  box.got_focus(rt::Value::character("x"));
  EXPECT_EQ(box.timing()->kseco, std::vector<double>{0.0});
  box.inputmask_assign("999.99");
  EXPECT_EQ(box.inputmask, "999.99");
}

TEST(PgfgTextKeys, CtrlTNeverAltersTheTextAndEnterIsKeptForTheCallbacks) {
  rt::Session session;
  PgfgTextBox box(session, nullptr, nullptr);
  box.got_focus(rt::Value::character("surub"));
  rt::Value v = rt::Value::character("surubx");
  (void)box.keypress(Qt::Key_T, Qt::ControlModifier, false);
  // True means that the text was put back: the last key was Ctrl+T, so v returns to what it was at
  // got_focus.
  EXPECT_TRUE(box.interactive_change(v));
  EXPECT_EQ(v.text(), "surub");
  (void)box.keypress(Qt::Key_X, Qt::NoModifier, false);
  v = rt::Value::character("surubx");
  // The next key ends the effect of Ctrl+T, and the same change is now kept.
  EXPECT_FALSE(box.interactive_change(v));
  EXPECT_EQ(v.text(), "surubx");

  (void)box.keypress(Qt::Key_Return, Qt::NoModifier, false);
  EXPECT_TRUE(box.lastenter);
  (void)box.keypress(Qt::Key_Control, Qt::ControlModifier, false);
  // The press of Ctrl itself is no key of its own and leaves lastenter set; a letter clears it.
  EXPECT_TRUE(box.lastenter);
  (void)box.keypress(Qt::Key_A, Qt::NoModifier, false);
  EXPECT_FALSE(box.lastenter);
  box.enter2tab = true;
  const KeyEffect e = box.keypress(Qt::Key_Return, Qt::NoModifier, false);
  EXPECT_TRUE(e.send_tab);
  EXPECT_FALSE(box.lastenter);
}

}  // namespace
}  // namespace grid
