#include "data/sql/data_model/local_table.h"

#include <fmt/format.h>

#include <filesystem>

#include "data/sql/data_model/table_fields.h"
#include "runtime/value/ascii.h"

namespace sql {

std::string local_file_name(const TableDef& table) { return rt::ascii_lower(table.name) + ".dbf"; }

rt::Status create_local_table(rt::Session& session, const TableDef& table, const Profile& profile,
                              const MacroLookup& macros, const std::string& folder) {
  auto fields = table_fields(table, profile);
  if (!fields) return fields.error();
  auto tags = tags_of(table, profile, macros);
  if (!tags) return tags.error();

  std::vector<rt::dbf::FieldSpec> specs;
  for (const lib::DB_FIELD& f : fields->fields()) specs.push_back(f.spec());

  const int selected = session.selected();
  const std::string alias = "_" + rt::ascii_lower(table.name);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += local_file_name(table);

  // An index file left by an earlier table of this name would be taken as the new table's
  // structural index, with the old keys. It is set aside, not removed, until the new table
  // exists: a table that cannot be made anew (in use) keeps its index.
  namespace fs = std::filesystem;
  const fs::path cdx = fs::path(path).replace_extension(".cdx");
  fs::path aside = cdx;
  aside += ".old";
  std::error_code ec;
  const bool had_index = fs::exists(cdx, ec);
  if (had_index) fs::rename(cdx, aside, ec);
  if (ec) {
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("table {}: the old index file beside {} cannot be set aside: {}",
                                 table.name, path, ec.message()));
  }
  auto area = session.create_table(path, specs, alias);
  if (!area) {
    if (had_index) fs::rename(aside, cdx, ec);
    return rt::Error(area.error().number,
                     fmt::format("table {}: {}", table.name, area.error().message));
  }
  if (had_index) fs::remove(aside, ec);
  rt::Status status;
  for (const Tag& t : *tags) {
    status = (*area)->index_on(tag_spec(t));
    if (!status) {
      status =
          rt::Error(status.error().number, fmt::format("table {}, tag {} ({}): {}", table.name,
                                                       t.name, t.expr, status.error().message));
      break;
    }
  }
  (void)session.close(alias);
  if (selected > 0) (void)session.select(selected);
  return status;
}

}  // namespace sql
