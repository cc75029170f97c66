/*
 * Converts between the rows a user edits and a two-column array in an option file. Loading is
 * lenient and skips what does not fit, while saving first runs check() and writes nothing if a row
 * fails. Port names are compared, saved and handed out in the form key_of() gives them.
 */
#include "printing/config/port_map.h"

#include <set>

#include "lib/values/text_helpers.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"

namespace printing {
namespace {

constexpr const char* kVariable = "cfgr_port";

// " lpt1 " and "LPT1" both become "LPT1", so they count as the same port.
std::string key_of(std::string_view port) { return rt::ascii_upper(lib::trimmed(port)); }

rt::Error refused(const std::string& text) { return rt::Error(rt::err::kFunctionArgument, text); }

}  // namespace

rt::Result<PortMap> PortMap::load(const std::string& folder, bool windowed) {
  std::vector<rt::mem::Variable> vars;
  if (auto st = shell::rwmem(vars, "cfgr", 2, folder, windowed); !st) return st.error();
  PortMap map;
  for (const rt::mem::Variable& v : vars) {
    if (!v.is_array() || rt::ascii_lower(v.name) != kVariable) continue;
    const rt::Array& a = v.array();
    if (a.cols() != 2) continue;
    for (size_t r = 1; r <= a.rows(); ++r) {
      const rt::Value& port = a.at(r, 1);
      const rt::Value& target = a.at(r, 2);
      // This also drops the pair of logical values that save() writes for an empty map.
      if (!port.is_text() || !target.is_text()) continue;
      // The port is only trimmed here, so rows can hold the case found in the file; port_map()
      // puts it in capitals.
      map.rows.push_back({lib::trimmed(port.text()), lib::trimmed(target.text())});
    }
  }
  return map;
}

rt::Status PortMap::check() const {
  std::set<std::string> seen;
  for (const PortTarget& r : rows) {
    const std::string p = key_of(r.port);
    if (p.empty()) return refused("Completati numele portului");
    if (p == "WIN") return refused("Portul WIN este imprimanta sistemului, nu se configureaza");
    if (lib::trimmed(r.target).empty()) return refused("Completati destinatia portului " + p);
    // insert() reports false when the key is already there, so the second of two equal ports is
    // the one refused.
    if (!seen.insert(p).second) return refused("Portul " + p + " apare de doua ori");
  }
  return rt::Status::ok();
}

rt::Status PortMap::save(const std::string& folder, bool windowed) const {
  if (auto st = check(); !st) return st;
  // The array gets at least one row even for an empty map. Its indices start at 1, hence i + 1
  // below.
  rt::Array a(rows.empty() ? 1 : rows.size(), 2);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (auto st = a.set(i + 1, 1, rt::Value::character(key_of(rows[i].port))); !st) return st;
    if (auto st = a.set(i + 1, 2, rt::Value::character(lib::trimmed(rows[i].target))); !st)
      return st;
  }
  // The logical values mark the single row as a filler, which load() skips because it is not text.
  if (rows.empty()) {
    (void)a.set(1, 1, rt::Value::logical(false));
    (void)a.set(1, 2, rt::Value::logical(false));
  }
  std::vector<rt::mem::Variable> vars{{kVariable, std::move(a)}};
  return shell::rwmem(vars, "cfgr", 1, folder, windowed);
}

std::map<std::string, std::filesystem::path> PortMap::port_map() const {
  std::map<std::string, std::filesystem::path> out;
  // If rows that have not passed check() repeat a port, the last one wins.
  for (const PortTarget& r : rows) out[key_of(r.port)] = lib::trimmed(r.target);
  return out;
}

}  // namespace printing
