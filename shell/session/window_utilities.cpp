#include "shell/session/window_utilities.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace shell {

std::string edenu_text(const ArticleNameParts& p, bool nocutie, bool nolot, bool ebkod,
                       bool islot) {
  std::string out = lib::trimmed(p.dema);
  const std::string cath = lib::trimmed(p.cath);
  if (!cath.empty()) out += " " + cath;
  if (!nocutie && !p.cutie.is_zero()) {
    out += " /" + fmt::format("{}", p.cutie.trunc().to_int64() % 10000000);
  }
  if (ebkod && p.kod && !lib::trimmed(*p.kod).empty()) out += " [" + lib::trimmed(*p.kod) + "]";
  if (!nolot && islot) out += " " + lib::trimmed(p.lot);
  return out;
}

namespace {

rt::Result<rt::Value> field(rt::Session& s, const std::string& alias, std::string_view name) {
  rt::WorkArea* a = alias.empty() ? s.area(s.selected()) : s.area(alias);
  if (a == nullptr) {
    return rt::Error(rt::err::kAliasNotFound,
                     fmt::format("Alias '{}' is not found", alias.empty() ? "?" : alias));
  }
  return a->value(name);
}

std::string text(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

}  // namespace

rt::Result<std::string> edenu(rt::Session& session, const App& app, std::optional<std::string> ali,
                              std::optional<std::string> lali, bool nocutie, bool nolot) {
  if (!ali && !lali) {
    const std::string current = rt::ascii_lower(session.alias());
    if (current == "tran" || current == "fisdoc") {
      ali = "fma";
      lali = "tran";
    } else if (!app.issqs() && current == "tran_") {
      ali = "fma";
      lali = "tran_";
    } else {
      ali = current;
      lali = current;
    }
  }
  const std::string a = ali.value_or("");
  const std::string l = lali.value_or("");
  ArticleNameParts p;
  auto dema = field(session, a, "dema");
  if (!dema) return dema.error();
  p.dema = text(*dema);
  auto cath = field(session, a, "cath");
  if (!cath) return cath.error();
  p.cath = text(*cath);
  if (!nocutie) {
    auto cutie = field(session, a, "cutie");
    if (!cutie) return cutie.error();
    if (cutie->is_number()) p.cutie = cutie->number();
  }
  const bool ebkod = app.get("ebkod").type() == rt::Type::Logical && app.get("ebkod").logical();
  if (ebkod && session.used("bkoda")) {
    auto kod = field(session, "bkoda", "kod");
    if (!kod) return kod.error();
    p.kod = text(*kod);
  }
  const bool islot = app.get("islot").type() == rt::Type::Logical && app.get("islot").logical();
  if (!nolot && islot) {
    auto lot = field(session, l, "lot");
    if (!lot) return lot.error();
    p.lot = text(*lot);
  }
  return edenu_text(p, nocutie, nolot, ebkod, islot);
}

void ww00(lib::Messages& messages) { messages.ww(0.05, ""); }

std::string wwcapt(std::string_view present_caption, std::string_view proc,
                   const std::vector<std::pair<std::string, std::string>>& expressions) {
  std::string collected;
  for (const auto& [t, v] : expressions) collected += "|" + t + "=" + v;
  const bool lower_now =
      !present_caption.empty() && present_caption[0] >= 'a' && present_caption[0] <= 'z';
  const std::string name = lower_now ? rt::ascii_upper(proc) : rt::ascii_lower(proc);
  return name + rt::ascii_lower(collected);
}

}  // namespace shell
