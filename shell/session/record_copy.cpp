#include "shell/session/record_copy.h"

#include <fmt/format.h>

namespace shell {

rt::Status copy_into_variables(App& app, const rt::WorkArea& source,
                               const std::vector<rt::FieldInfo>& names) {
  for (const rt::FieldInfo& f : names) {
    if (!source.field_index(f.name) || !app.has(f.name)) continue;
    auto v = source.value(f.name);
    if (!v) {
      return rt::Error(v.error().number,
                       fmt::format("{}: field {}: {}", source.dbf(), f.name, v.error().message));
    }
    rt::Value val = std::move(v).value();
    if (val.type() == rt::Type::Character) {
      std::string t = val.text();
      while (!t.empty() && t.back() == ' ') t.pop_back();
      val = rt::Value::character(std::move(t));
    }
    app.assign(f.name, std::move(val));
  }
  return {};
}

rt::Status alltsc(App& app, rt::Session& session, data::TableOpeners& openers,
                  std::string_view sf) {
  rt::WorkArea* source = session.current();
  if (!source) {
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("No table is selected to copy over the template {}", sf));
  }
  const int selected = source->number();
  auto t = openers.scu(sf);
  if (!t) return t.error();
  const std::vector<rt::FieldInfo> names = session.current()->afields();
  if (auto st = session.select(selected); !st.is_ok()) return st;
  return copy_into_variables(app, *source, names);
}

}  // namespace shell
