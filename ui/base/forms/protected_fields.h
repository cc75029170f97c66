// Protected fields of a window: which controls show values that only some users see
// (management prices, margins, passwords), whether they are masked at the window's user
// level, and the double-click dialogue that reveals or hides them.
//
// A control source is protected when, lower-cased and without a leading "m.", it equals a
// whole element of the comma list (",pretgest,adaos,prun,"); a part of an element does not
// count. A window without a user level masks the protected fields: a missing level never
// shows them.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace ui {

// The rights object's default level above which protected fields are masked.
inline constexpr int kDefaultHiddenFieldsLevel = 3;

// htb's test of the control source against the window's list; false with an empty list.
bool is_protected_source(std::string_view control_source, std::string_view hfieldlist);

// Masked when the level is missing or above the rights object's hfieldslevel.
bool fields_masked(std::optional<int> ulevel, int hfieldslevel);

// The questions txtbox_show asks: the operation password ("frmg campuri ascunse") and the
// yes/no question "Doriti sa ascundeti campurile protejate?".
struct RevealQuestions {
  std::function<bool()> password_granted;
  std::function<bool()> confirm_hide;
};

// txtbox_show: the window's new user level. `user` is the logged-in user's own level.
std::optional<int> toggle_protected(std::optional<int> ulevel, int hfieldslevel,
                                    std::optional<int> user, const RevealQuestions& ask);

inline constexpr std::string_view kHiddenFieldsOperation = "frmg campuri ascunse";
inline constexpr std::string_view kHiddenFieldsMessage = "campuri ascunse";
inline constexpr std::string_view kHideProtectedQuestion =
    "Doriti sa ascundeti campurile protejate?";

}  // namespace ui
