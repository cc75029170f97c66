/*
 * Finds forms in two ways: by name, building an expression from variables and evaluating it
 * through the resolver, and by structure, climbing the parent properties of an object. cscx
 * supplies the name that oscx and ecf evaluate, while baseclass and parent_of carry the climbing
 * helpers. The last functions show a tooltip or an error message, and return quietly when there is
 * nothing to show.
 */
#include "lib/window_hooks/form_helpers.h"

#include <fmt/format.h>

#include "lib/values/text_form.h"
#include "lib/values/text_helpers.h"
#include "runtime/expr/expression.h"
#include "runtime/value/codepage.h"

namespace lib {
namespace {

// Lowered and trimmed so that callers can compare with lower-case names such as "formset". A
// missing or non-text property gives "", which matches none of them.
std::string baseclass(const rt::Object& o) {
  auto v = o.get_property("baseclass");
  if (!v || !v->is_text()) return {};
  return rt::cp::lower(trimmed(v->text()), rt::CodePage::Cp1250);
}

// A null pointer means the top was reached and ends every climbing loop; an absent, null or
// non-object parent all count as the top.
std::shared_ptr<rt::Object> parent_of(const rt::Object& o) {
  if (!o.has_member("parent")) return nullptr;
  auto v = o.get_property("parent");
  if (!v || v->type() != rt::Type::Object || v->is_null()) return nullptr;
  return v->object();
}

// Starts at the parent, so the object itself is never the answer, even when it has the wanted base
// class.
std::shared_ptr<rt::Object> nearest(const rt::Object& o, std::string_view base) {
  for (auto p = parent_of(o); p; p = parent_of(*p)) {
    if (baseclass(*p) == base) return p;
  }
  return nullptr;
}

}  // namespace

// With scxf holding "comtranz " the result is "comtranz_scx". An evaluation error is passed on
// unchanged.
rt::Result<std::string> cscx(rt::Resolver& r) {
  auto v = rt::evaluate("m.scxf", r, app_settings());
  if (!v) return v.error();
  if (!v->is_text()) {
    return rt::Error(rt::err::kDataTypeMismatch, "cscx: the variable scxf holds no form name");
  }
  return trimmed(v->text()) + "_scx";
}

rt::Result<rt::Value> oscx(rt::Resolver& r) {
  auto name = cscx(r);
  if (!name) return name.error();
  return rt::evaluate(*name, r, app_settings());
}

rt::Result<rt::Value> ecf(rt::Resolver& r, std::string_view path, std::string_view suffix,
                          const rt::Settings& s) {
  std::string base;
  auto other = rt::evaluate("m.oscx", r, s);
  // A failed evaluation of oscx is not reported: an unset, non-text or blank variable just means
  // the current form is used.
  if (other && other->is_text() && !trimmed(other->text()).empty()) {
    base = trimmed(other->text());
  } else {
    auto name = cscx(r);
    if (!name) return name.error();
    base = *name;
  }
  if (!path.empty()) base += "." + std::string(path);
  // The suffix brings its own point. Base "f_scx", path "txt1" and suffix ".value" are evaluated
  // as "f_scx.txt1.value".
  base += suffix;
  return rt::evaluate(base, r, s);
}

std::shared_ptr<COLL_LIST> parents(const rt::Object& o) {
  auto out = COLL_LIST::create();
  for (auto p = parent_of(o); p; p = parent_of(*p)) {
    std::string key = baseclass(*p);
    // A container without a base class has no key and is left out, but the climb goes on past it.
    if (!key.empty()) out->addif(rt::Value::object(p), key);
  }
  return out;
}

std::shared_ptr<rt::Object> hfrm(const rt::Object& o) { return nearest(o, "form"); }

std::shared_ptr<rt::Object> hfrms(const rt::Object& o) { return nearest(o, "formset"); }

// Looks at the direct parent only, whereas hfrms climbs through any number of containers.
bool isinfrms(const rt::Object& form) {
  auto p = parent_of(form);
  return p && baseclass(*p) == "formset";
}

rt::Result<rt::Value> dsession(const rt::Object& form) {
  auto p = parent_of(form);
  if (p && baseclass(*p) == "formset") return p->get_property("datasessionid");
  return form.get_property("datasessionid");
}

void compileif(std::string_view) {}

void trycomp(std::string_view, bool, bool) {}

bool is64os() { return false; }

void shttip(TooltipLibrary* library, const rt::Value& control, const rt::Value& form, int style,
            int max_length, int position) {
  // The cheap checks on the arguments come first, so the library is asked for its list only when
  // there is a real form.
  if (!library || form.type() != rt::Type::Object || form.is_null() || !form.object()) return;
  if (baseclass(*form.object()) != "form") return;
  std::string loaded = rt::cp::upper(library->loaded_libraries(), rt::CodePage::Cp1250);
  if (loaded.find("KORVANET") == std::string::npos) return;
  // A control that is null or no object does not stop the call; the library receives a null
  // pointer for it.
  std::shared_ptr<rt::Object> c =
      control.type() == rt::Type::Object && !control.is_null() ? control.object() : nullptr;
  (void)library->show_tooltip(c, form.object(), max_length, style, position);
}

void aex(lib::Messages& messages, const std::vector<rt::Error>& errors, std::string_view title,
         bool* vdefchanged) {
  if (errors.empty()) return;
  const rt::Error& e = errors.front();
  // Without a vdefchanged pointer this error falls through and is shown like the others.
  if (e.number == rt::err::kViewDefinitionChanged && vdefchanged) {
    *vdefchanged = true;
    return;
  }
  std::vector<std::string> lines{fmt::format("Eroare {}", e.number), e.message};
  // The detail gets a line of its own only when there is one, which avoids an empty last line in
  // the box.
  if (!e.detail.empty()) lines.push_back(e.detail);
  messages.msgbox(title, lines);
}

}  // namespace lib
