/*
 * Reads form-call texts and opens windows through registered factories. form_call walks the text
 * once with a Reader and gives a result only when the whole text fits. dospr finds the factory by
 * its lower-case name, enters the public name in open_ and calls the factory, which returns when
 * the window has closed. Guard objects undo the entry and the toolbar change on return and on an
 * exception alike.
 */
#include "shell/menu/form_launcher.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/menu/command_runner.h"

namespace shell {

namespace {

// A cursor over the text. A quoted_name that fails may leave i in the middle of the name, so the
// caller has to give up and not try another form.
struct Reader {
  std::string_view s;
  size_t i = 0;
  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool eat(char c) {
    blanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  std::optional<std::string> quoted_name() {
    if (!eat('\'')) return std::nullopt;
    std::string out;
    while (i < s.size() && s[i] != '\'') {
      const char c = s[i];
      const bool ok =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      if (!ok) return std::nullopt;
      out += c;
      ++i;
    }
    if (i >= s.size() || out.empty()) return std::nullopt;
    ++i;
    return out;
  }
};

}  // namespace

std::optional<FormCall> form_call(std::string_view command) {
  Reader r{command};
  r.blanks();
  // The cursor is never past the end here, so substr cannot throw; a shorter text just compares
  // unequal.
  if (rt::ascii_lower(command.substr(r.i, 5)) != "dospr") return std::nullopt;
  r.i += 5;
  if (!r.eat('(')) return std::nullopt;
  FormCall call;
  auto name = r.quoted_name();
  if (!name) return std::nullopt;
  call.name = *name;
  if (r.eat(',')) {
    auto alias = r.quoted_name();
    if (!alias) return std::nullopt;
    call.alias = *alias;
    if (r.eat(',')) {
      r.blanks();
      // Just one digit is taken: in "12" the 2 is left over and the check for ")" refuses the
      // text.
      if (r.i >= r.s.size() || r.s[r.i] < '0' || r.s[r.i] > '2') return std::nullopt;
      call.mode = r.s[r.i] - '0';
      ++r.i;
    }
  }
  if (!r.eat(')')) return std::nullopt;
  r.blanks();
  if (r.i != r.s.size()) return std::nullopt;
  return call;
}

FormLauncher::FormLauncher(lib::Messages& messages) : messages_(messages) {}

void FormLauncher::add(std::string_view name, Factory factory) {
  // Adding a name again, in whatever case, replaces its earlier factory.
  factories_[rt::ascii_lower(lib::trimmed(name))] = std::move(factory);
}

bool FormLauncher::has(std::string_view name) const {
  return factories_.count(rt::ascii_lower(lib::trimmed(name))) > 0;
}

bool FormLauncher::is_open(std::string_view public_name) const {
  return open_.count(rt::ascii_lower(public_name)) > 0;
}

namespace {

// Releases the public object however the window ends.
struct PublicObject {
  // Two open windows may share a public name. Erasing by iterator removes this window's entry
  // alone, where erasing by name would remove both.
  std::multiset<std::string>& open;
  std::multiset<std::string>::iterator it;
  ~PublicObject() { open.erase(it); }
};

}  // namespace

bool FormLauncher::dospr(std::string_view name, std::string_view alias, int mode) {
  const std::string key = rt::ascii_lower(lib::trimmed(name));
  const std::string own = rt::ascii_lower(lib::trimmed(alias));
  const std::string public_name = (own.empty() ? key : own) + "_scx";
  auto it = factories_.find(key);
  if (it == factories_.end()) {
    ww_key(messages_, kInactiveOption);
    return false;
  }
  scxf_ = key;
  // Declared outside the mode 1 block, so the name still counts as open while After rebuilds the
  // menu and shows the toolbar.
  PublicObject object{open_, open_.insert(public_name)};
  if (mode == 1) {
    if (toolbar_) toolbar_(false);
    struct After {
      FormLauncher& l;
      ~After() {
        if (l.rebuild_menu_) l.rebuild_menu_();
        if (l.toolbar_) l.toolbar_(true);
      }
    } after{*this};
    it->second(public_name, mode);
  } else {
    it->second(public_name, mode);
  }
  return true;
}

}  // namespace shell
