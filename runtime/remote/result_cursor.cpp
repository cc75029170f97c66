#include "runtime/remote/result_cursor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace rt::remote {

namespace {

constexpr size_t kMaxFieldName = 10;

std::string field_name(std::string_view column) {
  std::string n;
  for (char c : column) {
    const auto u = static_cast<unsigned char>(c);
    n += (std::isalnum(u) && u < 0x80) || c == '_' ? static_cast<char>(std::toupper(u)) : '_';
  }
  if (n.empty()) n = "EXP";
  if (std::isdigit(static_cast<unsigned char>(n[0]))) n.insert(n.begin(), '_');
  if (n.size() > kMaxFieldName) n.resize(kMaxFieldName);
  return n;
}

// Fixed-width types take the table's own width.
int spec_width(const odbc::Column& c) {
  switch (c.type) {
    case Type::Character:
    case Type::Numeric:
    case Type::Float:
    case Type::Varbinary:
    case Type::Varchar:
      return c.width;
    default:
      return 0;
  }
}

}  // namespace

std::vector<dbf::FieldSpec> cursor_fields(const std::vector<odbc::Column>& columns) {
  std::vector<dbf::FieldSpec> out;
  std::set<std::string> used;
  for (const odbc::Column& c : columns) {
    std::string name = field_name(c.name);
    for (int k = 1; used.count(name) != 0; ++k) {
      const std::string suffix = std::to_string(k);
      std::string base = field_name(c.name);
      base.resize(std::min(base.size(), kMaxFieldName - suffix.size()));
      name = base + suffix;
    }
    used.insert(name);
    dbf::FieldSpec f;
    f.name = name;
    f.type = static_cast<char>(c.type);
    f.width = spec_width(c);
    f.decimals = c.type == Type::Numeric || c.type == Type::Float ? c.decimals : 0;
    f.nullable = c.nullable;
    out.push_back(std::move(f));
  }
  return out;
}

Result<WorkArea*> create_result_cursor(Session& session, std::string_view alias,
                                       const std::vector<odbc::Column>& columns) {
  return session.create_cursor(alias, cursor_fields(columns));
}

Result<uint32_t> append_rows(WorkArea& area, const odbc::ResultSet& rows, size_t first) {
  dbf::Table& t = area.table();
  const uint32_t start = t.record_count() + 1;
  // The rows go in together: a cursor of this session alone takes them in one write.
  std::vector<dbf::Record> recs;
  if (rows.rows.size() > first) recs.reserve(rows.rows.size() - first);
  for (size_t r = first; r < rows.rows.size(); ++r) {
    const auto& row = rows.rows[r];
    dbf::Record rec = t.blank();
    for (size_t i = 0; i < row.size() && i < t.field_count(); ++i) {
      if (Status s = t.set(rec, i, row[i]); !s) {
        return Error(s.error().number, fmt::format("Row {} of the result for '{}': {}", r + 1,
                                                   area.alias(), s.error().message));
      }
    }
    recs.push_back(std::move(rec));
  }
  if (Status s = t.append_all(recs); !s) return s.error();
  return start;
}

}  // namespace rt::remote
