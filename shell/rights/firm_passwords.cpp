/*
 * Checks typed text against the firm's three passwords, reads and writes them in the settings
 * table, and runs the lock loop and the eight-box entry. Each check goes through
 * firm_password_field(), which names the field that matched; accept_firm_password() uses that name
 * to replace a plain value by its hash through store_firm_fields(). Reading and storing open the
 * table under an alias of their own in a free area and select the caller's area again before they
 * return. PasswfsBoxes keeps separate state and checks no password itself.
 */
#include "shell/rights/firm_passwords.h"

#include <fmt/format.h>

#include <cctype>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace {

using rt::Value;

// A stored form accepts the typed text; an empty one only when it is the check's own password.
data::PasswordMatch match(std::string_view typed, std::string_view stored, bool own) {
  if (rt::trim_blanks(stored).empty() && !own) return data::PasswordMatch::No;
  return data::upwcheck(typed, stored);
}

// Holds the table open for one scope and closes it on every way out. When opening fails, area
// stays null and error tells why, so callers test area first.
struct Opened {
  Opened(rt::Session& s, const std::string& path, rt::dbf::OpenMode mode) : s_(s) {
    auto a = s.use(path, rt::UseOptions::again_in_free_area("vzini_pw", mode));
    if (a) {
      area = *a;
    } else {
      error = a.error();
    }
  }
  ~Opened() {
    if (area != nullptr) s_.close(area->number());
  }
  rt::Session& s_;
  rt::WorkArea* area = nullptr;
  rt::Error error;
};

}  // namespace

std::string firm_password_field(FirmCheck check, const FirmPasswords& pw, std::string_view typed,
                                data::PasswordMatch* how) {
  auto try_one = [&](const std::string& stored, bool own, const char* name) -> std::string {
    const data::PasswordMatch m = match(typed, stored, own);
    if (m == data::PasswordMatch::No) return {};
    if (how != nullptr) *how = m;
    return name;
  };
  std::string f;
  switch (check) {
    case FirmCheck::Start:
    case FirmCheck::ScreenLock:
      // The check's own password goes first, so when both would match it is the one reported and,
      // if plain, rehashed. ADMIN typed at the start screen fails on clspw and is then reported as
      // genpw.
      f = try_one(pw.clspw, true, "clspw");
      if (f.empty()) f = try_one(pw.genpw, false, "genpw");
      return f;
    case FirmCheck::WindowReset:
      f = try_one(pw.browpw, true, "browpw");
      if (f.empty()) f = try_one(pw.genpw, false, "genpw");
      return f;
    case FirmCheck::OtherProgramOperation:
      return try_one(pw.genpw, false, "genpw");
  }
  return {};
}

rt::Result<FirmPasswords> read_firm_passwords(rt::Session& session, const std::string& vzini_path) {
  const int caller = session.selected();
  FirmPasswords out;
  {
    Opened t(session, vzini_path, rt::dbf::OpenMode::Shared);
    if (t.area == nullptr) {
      (void)session.select(caller);
      return t.error;
    }
    (void)t.area->go_top();
    for (auto [name, dest] : {std::pair{"genpw", &out.genpw}, std::pair{"clspw", &out.clspw},
                              std::pair{"browpw", &out.browpw}}) {
      // A missing field or a table without a record leaves that password empty instead of failing
      // the read.
      if (!t.area->field_index(name) || t.area->eof()) continue;
      auto v = t.area->value(name);
      // Character fields come padded to their width: LOCK in a field of 128 would otherwise carry
      // 124 blanks.
      if (v && v->is_text()) *dest = std::string(rt::trim_blanks(v->text()));
    }
  }
  (void)session.select(caller);
  return out;
}

rt::Status store_firm_fields(rt::Session& session, const std::string& vzini_path,
                             const std::vector<std::pair<std::string, rt::Value>>& fields) {
  const int caller = session.selected();
  rt::Status st;
  {
    Opened t(session, vzini_path, rt::dbf::OpenMode::Shared);
    if (t.area == nullptr) {
      (void)session.select(caller);
      return t.error;
    }
    // The text widths are all checked before anything is written, so one narrow field refuses the
    // whole store and the record stays as it was.
    for (const auto& [name, value] : fields) {
      if (!value.is_text()) continue;
      int width = -1;
      for (const rt::FieldInfo& f : t.area->afields()) {
        if (rt::ascii_iequal(f.name, name)) width = f.width;
      }
      // The cast keeps the comparison signed. A missing field leaves width at -1 and is refused;
      // compared as unsigned, -1 would become a huge width and pass.
      if (width < static_cast<int>(rt::trim_right_blanks(value.text()).size())) {
        (void)session.select(caller);
        return rt::Error(rt::err::kNumericOverflow,
                         fmt::format("{}: the field {} cannot hold a stored password; the settings "
                                     "table needs its structure updated",
                                     vzini_path, name));
      }
    }
    st = t.area->go_top();
    // An empty table gets its first record here. From here on each step runs only if the one
    // before succeeded, so st holds the first failure.
    if (st && t.area->eof()) st = t.area->append_blank();
    rt::NameValues values;
    for (const auto& [name, value] : fields) {
      // Missing text fields were refused above, so what is skipped here is a missing switch such
      // as pwp.
      if (t.area->field_index(name)) values.emplace_back(name, value);
    }
    if (st) st = t.area->replace(values);
    if (st) st = t.area->flush();
  }
  (void)session.select(caller);
  return st;
}

bool accept_firm_password(rt::Session& session, const std::string& vzini_path, FirmCheck check,
                          FirmPasswords& pw, std::string_view typed) {
  data::PasswordMatch how = data::PasswordMatch::No;
  const std::string field = firm_password_field(check, pw, typed, &how);
  if (field.empty()) return false;
  if (how == data::PasswordMatch::YesPlain) {
    const std::string form = data::upwhash(typed);
    // A refused store does not undo the acceptance. pw then keeps the plain value, in step with
    // the table, and the next use tries the rehash again.
    if (store_firm_fields(session, vzini_path, {{field, Value::character(form)}})) {
      (field == "genpw" ? pw.genpw : field == "clspw" ? pw.clspw : pw.browpw) = form;
    }
  }
  return true;
}

bool passw_a_other(lib::Messages& messages, const FirmPasswords& pw, std::string_view typed) {
  if (firm_password_ok(FirmCheck::OtherProgramOperation, pw, typed)) return true;
  messages.ww(-1, "Parola incorecta..");
  return false;
}

bool PasswfsBoxes::can_enter(int box) const {
  return box == 1 || (box >= 2 && box <= kBoxes && first_left_);
}

// Does not leave the box entered before: without a leave() in between, that box's letter is shown
// but not kept.
bool PasswfsBoxes::enter(int box) {
  if (!can_enter(box)) return false;
  current_ = box;
  return true;
}

void PasswfsBoxes::type(char c) {
  if (current_ == 0) return;
  shown_[current_ - 1] = std::string(1, rt::ascii_upper(c));
}

void PasswfsBoxes::leave() {
  if (current_ == 0) return;
  std::string& s = shown_[current_ - 1];
  char& k = kept_[current_ - 1];
  // A typed letter would have replaced the "#", so finding it here means the box was entered again
  // and left untouched.
  if (s == "#") {
    s.clear();
    k = ' ';
  } else if (s.empty()) {
    k = ' ';
  } else {
    k = s[0];
    s = "#";
  }
  // Leaving box 1 opens the others even when it was left empty.
  if (current_ == 1) first_left_ = true;
  current_ = 0;
}

std::string PasswfsBoxes::ok() {
  // The box still entered is left first so that its letter counts. first_left_ is cleared only
  // afterwards, because leaving box 1 sets it.
  if (current_ != 0) leave();
  first_left_ = false;
  // kept_ has no terminating zero, so its length is passed. Blanks between letters survive the
  // trim: X, blank, Y gives "X Y".
  return std::string(rt::trim_blanks(std::string_view(kept_, kBoxes)));
}

std::string PasswfsBoxes::shows(int box) const {
  return box >= 1 && box <= kBoxes ? shown_[box - 1] : std::string();
}

void scrsaver(const FirmPasswords& pw, const std::function<std::string()>& ask,
              FailureDelay& delay) {
  for (;;) {
    std::string typed = ask();
    // The result is taken first because the typed text is overwritten with zeros on the next line,
    // ahead of any wait in failed().
    const bool ok = firm_password_ok(FirmCheck::ScreenLock, pw, typed);
    typed.assign(typed.size(), '\0');
    if (ok) {
      delay.succeeded();
      return;
    }
    delay.failed();
  }
}

}  // namespace shell
