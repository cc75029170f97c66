#include "shell/back_end/firm_catalogue.h"

#include <string>
#include <utility>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/session/app.h"

namespace shell {

sql::Profile server_profile(std::string_view pvar, int lotwi) {
  sql::Profile p;
  p.server = true;
  p.variant = rt::ascii_lower(lib::trimmed(pvar));
  if (p.variant.size() > 2) p.variant.resize(2);
  p.lotwi = lotwi > 0 ? lotwi : 8;
  return p;
}

sql::Profile server_profile(const App& app) {
  const rt::Value pvar = app.get("pvar");
  const rt::Value lotwi = app.get("lotwi");
  sql::Profile p = server_profile(pvar.is_text() ? std::string(pvar.text()) : std::string(),
                                  lotwi.is_number() ? lotwi.as_int() : 8);
  const auto on = [&app](const char* name) {
    const rt::Value v = app.get(name);
    return v.type() == rt::Type::Logical && v.logical();
  };
  p.surubdb = on("surubdb");
  p.ecodart = on("ecodart");
  return p;
}

rt::Result<sql::Vztru> server_catalogue(const sql::Profile& profile, const KeyMacros& macros,
                                        std::optional<sql::ServerLink> link) {
  return sql::Vztru::create({.profile = profile,
                             .macros = [macros](std::string_view name) { return macros.get(name); },
                             .server = std::move(link)});
}

}  // namespace shell
