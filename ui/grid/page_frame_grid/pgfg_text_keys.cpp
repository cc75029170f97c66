/*
 * Works out what a key, a read-only switch, a control change or a double click does to a grid
 * cell, using only the small structs passed in; the caller carries out the result. The three
 * read-only switches share show_state, which keeps the flags and the header in step. KeyTiming
 * collects press times from which calksecm takes its average.
 */
#include "ui/grid/page_frame_grid/pgfg_text_keys.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/messages/messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/frm.h"

namespace grid {

KeyEffect text_key_effect(int key, Qt::KeyboardModifiers mods, bool has_selection, bool enter2tab) {
  // Drops the keypad flag, which the keypad's Enter carries and which would make the NoModifier
  // tests fail. The comparisons are exact, so CTRL+SHIFT+UP matches nothing.
  const auto m = mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  KeyEffect e;
  if (m == Qt::ShiftModifier && key == Qt::Key_Up) {
    e.control = 1;
    e.consumed = true;
  } else if (m == Qt::ShiftModifier && key == Qt::Key_Down) {
    e.control = 2;
    e.consumed = true;
  } else if (m == Qt::ControlModifier && key == Qt::Key_T) {
    e.consumed = true;
  } else if (m == Qt::NoModifier && key == Qt::Key_Right && has_selection) {
    e.collapse = true;
  } else if (m == Qt::ControlModifier && key == Qt::Key_B) {
    e.lock = true;
    e.consumed = true;
  } else if (enter && m == Qt::NoModifier && enter2tab) {
    e.consumed = true;
    e.send_tab = true;
  }
  // SHIFT+Enter counts as Enter even with enter2tab, as only a plain Enter becomes a Tab.
  e.lastenter = enter && !e.send_tab;
  return e;
}

bool is_administrator(std::optional<int> user_level) {
  // An unset level is no administrator, so the switches apply to it.
  return user_level && (*user_level == 1 || *user_level == 2);
}

namespace {

void show_state(ColumnLook& look, std::string_view caption, int column_points, bool readonly) {
  look.readonly = readonly;
  look.spinner_readonly = readonly;
  look.header = readonly ? rt::ascii_upper(caption) : rt::ascii_lower(caption);
  // A 9-point column gets a header of 6 read-only or 7 writable; the size never falls below 1.
  look.header_points = std::max(column_points - (readonly ? 3 : 2), 1);
}

}  // namespace

void setrdonly(ColumnLook& look, std::string_view caption, int column_points,
               std::optional<int> user_level) {
  if (!is_administrator(user_level)) show_state(look, caption, column_points, true);
}

void clrdonly(ColumnLook& look, std::string_view caption, int column_points,
              std::optional<int> user_level) {
  if (!is_administrator(user_level)) show_state(look, caption, column_points, false);
}

bool cngrdonly(ColumnLook& look, std::string_view caption, int column_points, bool nopassword,
               ui::Rights* rights) {
  // nopassword short-circuits the test, so rights may be null then.
  if (!nopassword &&
      (rights == nullptr ||
       !rights->passw_a(kCngrdonlyOperation, fmt::format("{} {}", kCngrdonlyText, caption))))
    return false;
  show_state(look, caption, column_points, !look.readonly);
  return true;
}

CellControl switch_control(const ColumnControls& controls, CellControl wanted,
                           bool hidden_protected, bool readonly) {
  const bool holds = wanted == CellControl::Spn1 ? controls.spn1 : controls.cmb1;
  if (holds && !hidden_protected && !readonly && controls.current == CellControl::Text1)
    return wanted;
  return CellControl::Text1;
}

int chpartition(const SplitGrid& grid, rt::Type field_type, bool has_proc_valid) {
  const bool text = field_type == rt::Type::Character || field_type == rt::Type::Varchar ||
                    field_type == rt::Type::Memo;
  if (text || !grid.splitbar || grid.panel != 1 || grid.view != 2 || has_proc_valid)
    return grid.partition;
  // Any open width, not just kSplitPartition, closes to 0.
  return grid.partition == 0 ? kSplitPartition : 0;
}

void KeyTiming::clear() {
  // One element always stays, so front() and back() are valid without a press.
  kseco.assign(1, 0.0);
  pressed = false;
}

void KeyTiming::press(double since_midnight) {
  // The first press replaces the filler 0, which would otherwise count as the oldest press.
  if (!pressed)
    kseco.front() = since_midnight;
  else
    kseco.insert(kseco.begin(), since_midnight);
  pressed = true;
}

double KeyTiming::calksecm(lib::Messages* messages) {
  // Divides by presses, not intervals: 10.0, 10.1 and 10.2 give 0.2 / 3, about 0.0667; a single
  // press gives 0.
  ksecm = (kseco.front() - kseco.back()) / static_cast<double>(kseco.size());
  if (messages != nullptr) messages->ww(1, ksecm_text(ksecm));
  return ksecm;
}

std::string ksecm_text(double ksecm) { return fmt::format("{:.4f}", ksecm); }

}  // namespace grid
