#include "data/sql/data_model/server_ddl.h"

#include <fmt/format.h>

#include "data/sql/data_model/table_fields.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

std::string_view server_type(char letter) {
  switch (letter) {
    case 'C':
      return "char";
    case 'N':
      return "decimal";
    case 'D':
      return "date";
    case 'T':
      return "datetime";
    case 'L':
      return "tinyint";
    case 'M':
      return "text";
    case 'I':
      return "int";
  }
  return {};
}

// Key columns are written as in the tag expression (`No`), field names in upper case.
bool in_key(const lib::DB_INDEX* key, std::string_view field) {
  if (!key) return false;
  for (const lib::DB_INDEX_FIELD& c : key->columns) {
    if (rt::ascii_iequal(c.name, field)) return true;
  }
  return false;
}

}  // namespace

rt::Result<std::string> create_table_sql(const TableDef& table, const Profile& profile,
                                         const MacroLookup& macros) {
  auto bad_name = [&](std::string_view what, std::string_view name) {
    return rt::Error(rt::err::kSyntax, fmt::format("table {}: {} \"{}\" is not a plain name",
                                                   table.name, what, name));
  };
  if (!is_identifier(table.name)) return bad_name("table name", table.name);
  auto fields = table_fields(table, profile);
  if (!fields) return fields.error();
  auto tags = table_tags(table, profile, macros);
  if (!tags) return tags.error();

  const lib::DB_INDEX* primary = nullptr;
  for (const lib::DB_INDEX& ix : tags->indexes) {
    if (ix.pkey) {
      primary = &ix;
      break;
    }
  }

  std::vector<std::string> defs;
  std::string own_key;  // the plain key of a column numbered within the primary key on InnoDB
  for (lib::DB_FIELD f : fields->fields()) {
    if (!is_identifier(f.name)) return bad_name("field", f.name);
    if (f.autoinc) f.ftype = 'I';
    f.pkey = f.pkey || (primary && primary->columns.size() == 1 &&
                        rt::ascii_iequal(primary->columns.front().name, f.name));
    const std::string_view type = f.sftype.empty() ? server_type(f.ftype) : f.sftype;
    if (type.empty()) {
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("table {}: field {} of type {} has no server type", table.name,
                                   f.name, f.ftype));
    }
    std::string d = fmt::format("`{}` {}", f.name, type);
    if (f.ftype == 'L') {
      // A logical field written with width 0 is still one flag.
      d += "(1)";
    } else if (f.ftype != 'M' && f.ftype != 'D' && f.ftype != 'T') {
      d += f.fdecim ? fmt::format("({},{})", f.fwidth, f.fdecim) : fmt::format("({})", f.fwidth);
    }
    if (f.casesens && (f.ftype == 'C' || f.ftype == 'M')) d += " binary";
    d += f.null ? " null" : " not null";
    if (f.ftype == 'L') {
      d += " default b'0'";
    } else if (f.dvalue) {
      d += " default " + *f.dvalue;
    }
    if (f.autoinc) {
      if (f.pkey) {
        d += " auto_increment primary key";
      } else {
        // MyISAM numbers an auto-increment column that follows other columns of the primary
        // key within them (a line number per document); on InnoDB a table numbered so keeps
        // the column under a plain key of its own (the trigger gives the number); any other
        // case needs a unique key of its own that begins with the column.
        const bool within_key =
            (table.engine == Engine::MyISAM || table.numbered_in_key) && in_key(primary, f.name);
        d += within_key ? " auto_increment" : " auto_increment unique";
        if (within_key && table.engine == Engine::InnoDB) own_key = fmt::format("`{}`", f.name);
      }
    }
    defs.push_back(std::move(d));
  }

  for (size_t i = 0; i < tags->indexes.size(); ++i) {
    const lib::DB_INDEX& ix = tags->indexes[i];
    if (!is_identifier(ix.name)) return bad_name("tag", ix.name);
    std::string cols;
    for (const lib::DB_INDEX_FIELD& c : ix.columns) {
      if (!fields->find(c.name)) {
        return rt::Error(rt::err::kFieldNotFound,
                         fmt::format("table {}: tag {} names {}, which is not a field", table.name,
                                     ix.name, c.name));
      }
      if (!cols.empty()) cols += ",";
      cols += fmt::format("`{}`", c.name);
      if (c.mark == 'C' && c.w > 0) cols += fmt::format("({})", c.w);
    }
    if (ix.pkey) {
      // A server table has one primary key: the first primary tag's. A later primary tag
      // still gives the remote view its key fields, but no server key.
      if (&ix != primary) continue;
      if (ix.columns.size() == 1 && fields->find(ix.columns.front().name)->autoinc) continue;
      defs.push_back(fmt::format("PRIMARY KEY ({})", cols));
    } else {
      defs.push_back(
          fmt::format("{}KEY `{}` ({})", tags->tags[i].unique ? "UNIQUE " : "", ix.name, cols));
    }
  }

  if (!own_key.empty()) defs.push_back(fmt::format("KEY {0} ({0})", own_key));

  std::string out = fmt::format("CREATE TABLE IF NOT EXISTS `{}` (", table.name);
  for (size_t i = 0; i < defs.size(); ++i) {
    if (i) out += ", ";
    out += defs[i];
  }
  out += table.engine == Engine::InnoDB ? ") ENGINE=InnoDB" : ") ENGINE=MyISAM";
  return out;
}

}  // namespace sql
