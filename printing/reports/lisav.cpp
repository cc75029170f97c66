/*
 * Finds the partner printed on a delivery note and offers its texts to a layout as callable
 * functions. lisav_partner picks the table from the destination type, and read_row scans it by
 * code and copies the trimmed texts into an AvPartner. lisav_functions then answers calls by name
 * from such a partner, so no table is read during a call.
 */
#include "printing/reports/lisav.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/area_place.h"

namespace printing {
namespace {

using lib::trimmed;

// The first live row of `alias` whose numeric `key` equals `code`; each text of `fields` read
// into its place. False when there is none.
rt::Result<bool> read_row(rt::Session& s, const std::string& alias, const char* key,
                          const rt::Decimal& code,
                          std::initializer_list<std::pair<const char*, std::string*>> fields) {
  rt::WorkArea* a = s.area(alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("Tabela {} nu este deschisa", alias));
  // The scan moves the record pointer, so the place is noted first and put back below whether the
  // scan succeeds, finds nothing or fails.
  const int32_t here = trans::place_of(*a);
  bool found = false;
  rt::Status walked = [&]() -> rt::Status {
    const uint32_t n = a->reccount();
    for (uint32_t r = 1; r <= n && !found; ++r) {
      if (auto st = a->go(static_cast<int32_t>(r)); !st) return st;
      if (a->deleted()) continue;
      auto k = a->value(key);
      if (!k) return k.error();
      // A null or non-numeric key counts as no match, not as an error.
      if (!k->is_number() || k->is_null() || k->number() != code) continue;
      for (const auto& [name, to] : fields) {
        auto v = a->value(name);
        if (!v) return v.error();
        *to = v->is_text() ? trimmed(v->text()) : std::string();
      }
      found = true;
    }
    return {};
  }();
  trans::go_back(*a, here);
  if (!walked) return walked.error();
  return found;
}

}  // namespace

std::string AvPartner::AVLO() const {
  const std::string l = trimmed(loca), a = trimmed(adre);
  // Without this test a partner lacking both parts would give a lone blank instead of an empty
  // text.
  if (l.empty() && a.empty()) return {};
  return l + " " + a;
}

rt::Result<AvPartner> lisav_partner(rt::Session& session, std::string_view td,
                                    const rt::Decimal& dest, const LisavAliases& aliases) {
  AvPartner p;
  if (rt::ascii_lower(trimmed(td)) == "c") {
    auto found = read_row(session, aliases.clients, "codi", dest,
                          {{"denu", &p.denu},
                           {"reco", &p.reco},
                           {"codf", &p.codf},
                           {"loca", &p.loca},
                           {"adre", &p.adre},
                           {"jude", &p.jude},
                           {"ctba", &p.ctba},
                           {"banc", &p.banc}});
    // A code without a row is no error: found holds false and the partner keeps its empty texts.
    if (!found) return found.error();
    return p;
  }
  auto found = read_row(session, aliases.places, "lp", dest, {{"lopa", &p.denu}});
  if (!found) return found.error();
  return p;
}

output::ModuleFunctions lisav_functions(AvPartner partner) {
  return [p = std::move(partner)](
             const rt::ExternalCall& call) -> std::optional<rt::Result<rt::Value>> {
    using Getter = std::string (AvPartner::*)() const;
    static const std::pair<const char*, Getter> kFunctions[] = {
        {"avcu", &AvPartner::AVCU}, {"avrc", &AvPartner::AVRC},  {"avcf", &AvPartner::AVCF},
        {"avlo", &AvPartner::AVLO}, {"avju", &AvPartner::AVJU},  {"avcb", &AvPartner::AVCB},
        {"avba", &AvPartner::AVBA}, {"avdpe", &AvPartner::AVDPE}};
    const std::string name = rt::ascii_lower(call.name);
    for (const auto& [n, get] : kFunctions) {
      if (name == n) return rt::Result<rt::Value>(rt::Value::character((p.*get)()));
    }
    // No value at all marks an unknown name, unlike AVDPE, which is answered with an empty text.
    return std::nullopt;
  };
}

}  // namespace printing
