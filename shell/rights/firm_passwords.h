// The firm's three program passwords, kept in its settings table `vzini` as stored forms
// (password_hash.h): the administrator password `genpw`, the screen-lock password `clspw` and
// the window-reset password `browpw`; and where each is accepted:
//
//   start password (pwp on)            clspw or genpw
//   screen lock                        clspw or genpw
//   window reset and settings edits    browpw or genpw (asked only when browpw is set)
//   operation password of a program    genpw
//   other than the main one (passw_a)
//
// An empty password means that one is not asked: an empty clspw lets the start screen and the
// screen lock through with an empty answer. An empty genpw, though, is never accepted in place
// of another password, and never lets an operation through: a firm without an administrator
// password gives no override by it.
//
// A plain value left in an older settings table is accepted once and stored again hashed
// (when the field is 128 characters wide).
#pragma once

#include <string>
#include <string_view>

#include "data/passwords/password_hash.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/users/failure_delay.h"

namespace shell {

struct FirmPasswords {
  std::string genpw;
  std::string clspw;
  std::string browpw;
};

enum class FirmCheck { Start, ScreenLock, WindowReset, OtherProgramOperation };

// Which stored field accepted `typed` for the check, or empty when none did.
std::string firm_password_field(FirmCheck check, const FirmPasswords& pw, std::string_view typed,
                                data::PasswordMatch* how = nullptr);
inline bool firm_password_ok(FirmCheck check, const FirmPasswords& pw, std::string_view typed) {
  return !firm_password_field(check, pw, typed).empty();
}
// Whether the window-reset check asks at all (browpw set).
inline bool window_reset_asks(const FirmPasswords& pw) {
  return !std::string_view(pw.browpw).empty();
}

// The three stored forms of the settings table at `vzini_path`.
rt::Result<FirmPasswords> read_firm_passwords(rt::Session& session, const std::string& vzini_path);
// Stores `fields` (name, stored form) into the table's record; refused, naming the table, when a
// field is narrower than the stored form.
rt::Status store_firm_fields(rt::Session& session, const std::string& vzini_path,
                             const std::vector<std::pair<std::string, rt::Value>>& fields);

// The check with its rehash: when a plain value accepted `typed`, it is stored again hashed.
bool accept_firm_password(rt::Session& session, const std::string& vzini_path, FirmCheck check,
                          FirmPasswords& pw, std::string_view typed);

// passw_a in a program other than the main one: "Parola incorecta.." on the status line for a
// wrong (or absent) administrator password.
bool passw_a_other(lib::Messages& messages, const FirmPasswords& pw, std::string_view typed);

// The start screen `passwfs`: eight one-character boxes. Leaving a box keeps its letter (in
// capitals) and shows "#"; leaving a box that shows "#" clears it and keeps a blank; an empty
// box keeps a blank. Boxes 2 to 8 can be entered only once box 1 was left in this round;
// entering Ok ends the round. ok() gives the kept letters joined and trimmed at both ends.
class PasswfsBoxes {
 public:
  static constexpr int kBoxes = 8;
  // Whether the box (1..8) can be entered now.
  bool can_enter(int box) const;
  // Enters a box; false (and nothing changes) when it cannot be entered.
  bool enter(int box);
  // What the user typed into the box entered (the last character counts).
  void type(char c);
  void leave();
  // Entering Ok: the round ends and the answer is given.
  std::string ok();
  // What box n (1..8) shows: "", "#" or the letter being typed.
  std::string shows(int box) const;

 private:
  char kept_[kBoxes] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::string shown_[kBoxes];
  int current_ = 0;
  bool first_left_ = false;
};

// The screen lock `scrsaver`: shows the start screen again and again until the typed password
// is clspw or genpw; wrong answers in a row are slowed down. `ask` shows the start screen and
// gives what was typed.
void scrsaver(const FirmPasswords& pw, const std::function<std::string()>& ask,
              FailureDelay& delay);

}  // namespace shell
