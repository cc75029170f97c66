#include "data/passwords/operation_passwords.h"

#include <sodium.h>

#include "data/passwords/password_hash.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

// Overwrites the bytes of a typed password before the text is released.
void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

// The settings table opened for one read or write under an alias of its own, closed again.
class Settings {
 public:
  Settings(rt::Session& s, const std::string& path) : s_(s), area_(s.selected()) {
    rt::UseOptions o;
    o.alias = "vzini_pa";
    o.in = 0;
    o.again = true;
    auto a = s.use(path, o);
    if (a) {
      table_ = *a;
    } else {
      error_ = a.error();
    }
  }
  ~Settings() {
    if (table_ != nullptr) s_.close(table_->number());
    (void)s_.select(area_);
  }
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  rt::WorkArea* table() { return table_; }
  const rt::Error& error() const { return error_; }

 private:
  rt::Session& s_;
  int area_;
  rt::WorkArea* table_ = nullptr;
  rt::Error error_;
};

// The stored form of genpw, or an error naming the table.
rt::Result<std::string> stored_genpw(GeneralPassword& g) {
  Settings t(g.session, g.vzini_path);
  if (!t.table()) return t.error();
  if (auto s = t.table()->go_top(); !s) return s.error();
  if (t.table()->eof()) return std::string();
  auto v = t.table()->value("genpw");
  if (!v) return v.error();
  if (!v->is_text()) {
    return rt::Error(rt::err::kDataTypeMismatch, "Field genpw of " + g.vzini_path + " is not text");
  }
  return std::string(v->text());
}

// Stores the hashed form in place of a plain value, when the field can hold it.
void rehash(GeneralPassword& g, std::string_view typed) {
  Settings t(g.session, g.vzini_path);
  if (!t.table() || !t.table()->go_top() || t.table()->eof()) return;
  for (const rt::FieldInfo& f : t.table()->afields()) {
    if (f.name != "GENPW") continue;
    if (f.width < kStoredFormWidth) return;
    (void)t.table()->replace({{"genpw", rt::Value::character(upwhash(typed))}});
    (void)t.table()->flush();
    return;
  }
}

}  // namespace

bool passwa(GeneralPassword& g) {
  auto stored = stored_genpw(g);
  if (!stored) {
    g.messages.ww(-1, stored.error().message);
    return false;
  }
  if (rt::trim_blanks(*stored).empty()) return true;
  std::string typed = g.passw ? g.passw() : std::string();
  const PasswordMatch m = upwcheck(typed, *stored);
  if (m == PasswordMatch::YesPlain) rehash(g, typed);
  wipe(typed);
  if (m != PasswordMatch::No) return true;
  g.messages.ww(-1, "Parola incorecta..");
  return false;
}

bool passw_a(OperationPasswords& o, std::string_view host, std::string_view m1, std::string_view m2,
             bool save, std::string_view pfor, std::string_view type, std::string_view op1) {
  if (!o.main_program) return o.general != nullptr && passwa(*o.general);
  if (!o.plcy_pw) return false;
  PwCall c;
  c.ulevel = o.ulevel;
  c.prog = std::string(host);
  c.m1 = std::string(m1);
  c.m2 = std::string(m2);
  c.save = save;
  c.pfor = std::string(pfor);
  c.type = std::string(type);
  c.op1 = std::string(op1);
  return o.plcy_pw(c);
}

}  // namespace data
