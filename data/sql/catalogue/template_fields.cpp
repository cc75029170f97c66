#include "data/sql/catalogue/template_fields.h"

#include <fmt/format.h>

#include "data/sql/statement_text/names.h"
#include "runtime/dbf/table.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"

namespace sql {

namespace {

std::string trimmed_text(const rt::Value& v) {
  if (!v.is_text()) return {};
  std::string s = v.text();
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

}  // namespace

rt::Result<std::string> rdstrudb(const std::string& stpath, std::string_view templ) {
  if (!is_plain_name(templ)) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("structure template \"{}\" is not a name", templ));
  }
  const std::string path = rt::os::map_path(stpath + std::string(templ) + ".dbf");
  if (!rt::os::file_exists(path)) return std::string();
  auto table = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  if (!table) {
    return rt::Error(table.error().number,
                     fmt::format("structure template {}: {}", path, table.error().message));
  }
  const rt::dbf::Table& t = **table;
  size_t col[4];
  const char* names[4] = {"field_name", "field_type", "field_len", "field_dec"};
  for (int i = 0; i < 4; ++i) {
    const auto idx = t.field_index(names[i]);
    if (!idx) {
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("structure template {}: no column {}", path, names[i]));
    }
    col[i] = *idx;
  }
  std::string out;
  rt::dbf::Record rec;
  for (uint32_t n = 1; n <= t.record_count(); ++n) {
    if (auto s = t.read(n, rec); !s) {
      return rt::Error(s.error().number, fmt::format("structure template {}, row {}: {}", path, n,
                                                     s.error().message));
    }
    if (rec.deleted()) continue;
    rt::Value v[4];
    for (int i = 0; i < 4; ++i) {
      auto r = t.value(rec, col[i]);
      if (!r) {
        return rt::Error(r.error().number, fmt::format("structure template {}, row {}: {}", path, n,
                                                       r.error().message));
      }
      v[i] = *std::move(r);
    }
    if (!v[2].is_number() || !v[3].is_number()) {
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("structure template {}, row {}: length and decimals are "
                                   "not numbers",
                                   path, n));
    }
    const std::string type = trimmed_text(v[1]);
    if (!out.empty()) out += ", ";
    out += fmt::format("{} {}({}.{})", trimmed_text(v[0]), type.substr(0, 1), v[2].as_int(),
                       v[3].as_int());
  }
  return out;
}

}  // namespace sql
