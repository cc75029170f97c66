/*
 * Reads one query's result columns from the field table and looks up the session variables that
 * name the query and its result. edbx_query_fields walks the table once and copies the rows of the
 * wanted query, keeping the first error it meets. It then puts the table back as it was before it
 * reports the error or sorts the rows. The two variable readers fall back to an empty alias or to
 * 0, so they never fail.
 */
#include "ui/grid/layout/edbx_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace grid {
namespace {

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

rt::Error damaged(const std::string& path, std::string_view detail) {
  return rt::Error(
      rt::err::kFunctionArgument,
      fmt::format("Tabela campurilor interogarii {} este deteriorata: {}", path, detail));
}

std::optional<rt::Value> variable(rt::Resolver& vars, std::string_view name) {
  auto slot = vars.bind(rt::NameRef{{}, name, true});
  if (!slot) return std::nullopt;
  auto v = vars.value(*slot);
  if (!v) return std::nullopt;
  return *v;
}

struct Row {
  double ord = 0;
  uint32_t recno = 0;
  QueryField field;
};

// One row's column, of the type asked for.
rt::Result<rt::Value> column(rt::WorkArea& a, const std::string& path, std::string_view name,
                             bool text) {
  auto v = a.value(name);
  if (!v) return damaged(path, fmt::format("campul {}: {}", name, v.error().message));
  // A null is turned into empty text or zero before the type check, so it does not count as
  // damage. A null cod therefore matches query 0.
  if (v->is_null()) return text ? rt::Value::character("") : rt::Value::numeric(rt::Decimal());
  if (text ? !v->is_text() : !v->is_number())
    return damaged(path, fmt::format("campul {} nu este {}", name, text ? "text" : "numeric"));
  return v;
}

}  // namespace

rt::Result<std::vector<QueryField>> edbx_query_fields(rt::Session& session, int q_cod,
                                                      const std::string& flds_path) {
  rt::KeepSelected keep(session);
  rt::WorkArea* area = session.area("flds");
  const std::string name = area ? area->dbf() : flds_path;
  bool opened = false;
  int32_t was_at = 0;
  if (area) {
    // Here 0 stands for a pointer at the end of the file, which has no record to return to.
    was_at = area->eof() ? 0 : area->recno();
  } else {
    // The file is tested first so that an absent one gets its own message instead of being called
    // damaged. With ec the test reports trouble as false and does not throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(flds_path, ec))
      return rt::Error(rt::err::kFileNotFound,
                       fmt::format("Tabela campurilor interogarii {} nu exista", flds_path));
    rt::UseOptions o;
    o.alias = "flds";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::ReadOnly;
    auto used = session.use(flds_path, o);
    if (!used) return damaged(flds_path, used.error().message);
    area = *used;
    opened = true;
  }
  std::vector<Row> rows;
  rt::Status s = area->go_top();
  // The status of skip goes into s, so a failed move ends the loop just as a bad column does. The
  // continue below still passes through this skip.
  for (; s && !area->eof(); s = area->skip()) {
    auto cod = column(*area, name, "cod", false);
    if (!cod) {
      s = cod.status();
      break;
    }
    if (cod->number() != rt::Decimal(q_cod)) continue;
    auto fname = column(*area, name, "name", true);
    auto alia = column(*area, name, "alia", true);
    auto type = column(*area, name, "type", true);
    auto width = column(*area, name, "width", false);
    auto ord = column(*area, name, "ord", false);
    for (const auto* r : {&fname, &alia, &type, &width, &ord}) {
      // All five columns are checked before any is used, and only the first failure in this order
      // is kept.
      if (!*r && s) s = r->status();
    }
    if (!s) break;
    Row row;
    row.recno = static_cast<uint32_t>(area->recno());
    row.ord = ord->number().to_double();
    row.field.name = trimmed(fname->text());
    row.field.alias = trimmed(alia->text());
    const std::string t = trimmed(type->text());
    // A blank type becomes a space, so the first character is never taken from an empty text.
    row.field.type = t.empty() ? ' ' : rt::ascii_upper(t)[0];
    // The limits come before the cast because converting a double outside the range of int is
    // undefined; -5 becomes 0.
    row.field.width = static_cast<int>(std::clamp(width->number().to_double(), 0.0, 1e6));
    rows.push_back(std::move(row));
  }
  // Errors from moving the pointer may not name the table, so they are wrapped; those from column
  // already do and stay as they are.
  if (!s && s.error().message.find(name) == std::string::npos) s = damaged(name, s.error().message);
  // This runs for success and failure alike, so it has to stay ahead of the error return. After
  // the close, area must not be used.
  if (opened) {
    session.close(area->number());
  } else if (was_at > 0) {
    (void)area->go(was_at);
  } else {
    (void)area->go_bottom();
    if (!area->eof()) (void)area->skip();
  }
  if (!s) return s.error();
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.ord < b.ord; });
  std::vector<QueryField> out;
  out.reserve(rows.size());
  for (Row& r : rows) out.push_back(std::move(r.field));
  return out;
}

std::string edbx_result_alias(rt::Resolver& vars) {
  for (const char* n : {"e_into", "_into"}) {
    auto v = variable(vars, n);
    if (v && v->is_text() && !trimmed(v->text()).empty()) return trimmed(v->text());
  }
  return {};
}

int edbx_query_code(rt::Resolver& vars) {
  auto v = variable(vars, "q_cod");
  if (!v || !v->is_number()) return 0;
  // The limits lie inside the range of int, and the cast drops the fraction: 7.9 gives 7.
  return static_cast<int>(std::clamp(v->number().to_double(), -2e9, 2e9));
}

}  // namespace grid
