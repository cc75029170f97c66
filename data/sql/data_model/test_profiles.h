// For the tests of the table definitions: the firm profiles they run over, key macros as a
// firm's key table gives them, and every table of the data model in one list.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/data_model/table_def.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "runtime/value/ascii.h"

namespace sql::test {

struct NamedProfile {
  const char* label;
  Profile profile;
};

inline std::vector<NamedProfile> profiles() {
  Profile plain;
  Profile full;
  full.server = true;
  full.bravon = true;
  full.lotwi = 10;
  full.variant = "ia";
  full.tranuser = full.mobilscan = full.datacreat = full.ecodart = true;
  full.codbarsdb = full.surubdb = true;
  full.dges = "LIFO";
  Profile local_full = full;
  local_full.server = false;
  local_full.variant = "ik";
  local_full.dges = "FIFO";
  return {{"local, no switches", plain},
          {"server, every switch", full},
          {"local, every switch, variant ik", local_full}};
}

// The key macros of a firm whose stock key follows its profile.
inline MacroLookup macros_for(const Profile& p) {
  return [p](std::string_view name) -> std::string {
    if (name == "tk") return "fetr+fldo+str(nrdo,7)";
    if (name == "tnk") return "ffn";
    if (name == "tk_pl") return "fetr+flpl+str(nrpl,7)";
    if (name == "tnk_pl") return "ffnpl";
    if (name == "tk_") return "ft+fd+str(nd,7)";
    if (name == "tnk_") return "ffn_";
    if (name == "tkpl_") return "ft+flpl+str(nrpl,7)";
    if (name == "tnkpl_") return "ffnpl_";
    if (name == "tk1") return "fetr+fldo+str(nrdo,7)+str(lp,5)";
    if (name == "tnk1") return "ffnl";
    if (name == "k") {
      std::string k = p.bravon ? "str(artnr,8)+tl+str(lp,5)+str(prun,18,8)"
                               : "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)";
      if (p.variant == "ia") k += "+str(prvp,14,4)";
      return k + "+lot";
    }
    if (name == "nk") return "alp";
    if (name == "k1") return "str(artnr,8)";
    if (name == "ouk") return "str(artnr,8)+tl+str(lp,5)+dtos(dtre)";
    if (name == "onk") return "ad";
    return {};
  };
}

inline std::vector<const TableDef*> all_tables() {
  std::vector<const TableDef*> out;
  for (const auto* group : table_groups()) {
    for (const TableDef& t : *group) out.push_back(&t);
  }
  return out;
}

inline const TableDef& table(std::string_view name) {
  for (const TableDef* t : all_tables()) {
    if (rt::ascii_iequal(t->name, name)) return *t;
  }
  throw std::out_of_range(std::string(name));
}

// The tags the data model gives `table` under `profile`, as local index tags; none for a table
// the model lacks.
inline std::vector<rt::cdx::TagSpec> model_tags(std::string_view table, const Profile& profile) {
  const TableDef* def = find_any_table(table);
  if (!def) return {};
  auto tags = table_tags(*def, profile, macros_for(profile));
  if (!tags) return {};
  std::vector<rt::cdx::TagSpec> out;
  for (const Tag& t : tags->tags) out.push_back(tag_spec(t));
  return out;
}

}  // namespace sql::test
