/*
 * Turns a table definition and a Profile into parsed fields, tag descriptions and local index
 * specs. table_fields parses the text from cstru and then writes the column settings into the
 * result, while table_tags expands the macros first and then builds one index description per tag.
 */
#include "data/sql/data_model/table_fields.h"

#include <fmt/format.h>

namespace sql {

rt::Result<lib::COLL_LIST_FIELD> table_fields(const TableDef& table, const Profile& profile) {
  auto list = lib::COLL_LIST_FIELD::parse(cstru(table, profile));
  if (!list) {
    return rt::Error(list.error().number,
                     fmt::format("table {}: {}", table.name, list.error().message));
  }
  for (const ColumnDef& c : columns_of(table, profile)) {
    lib::DB_FIELD* f = list->find(c.field);
    if (!f) {
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("table {}: server column setting for {}, which is not a field",
                                   table.name, c.field));
    }
    // f points into the parsed list, so these writes change what is returned.
    f->null = c.null;
    // An empty dvalue in the setting leaves the field's own value alone.
    if (!c.dvalue.empty()) f->dvalue = std::string(c.dvalue);
    f->sftype = std::string(c.sftype);
    f->casesens = c.casesens;
    f->noupdate = c.noupdate;
    f->pkey = c.pkey;
  }
  return list;
}

rt::Result<TableTags> table_tags(const TableDef& table, const Profile& profile,
                                 const MacroLookup& macros) {
  auto tags = tags_of(table, profile, macros);
  if (!tags) return tags.error();
  TableTags out;
  out.tags = *std::move(tags);
  for (const Tag& t : out.tags) {
    std::string descr = t.expr;
    // A tag dcod with key dcod and condition deal is described as "dcod for deal".
    if (!t.for_cond.empty()) descr += " for " + t.for_cond;
    out.indexes.emplace_back(t.name, descr, t.primary);
  }
  return out;
}

rt::cdx::TagSpec tag_spec(const Tag& tag) {
  rt::cdx::TagSpec spec;
  spec.expression = tag.expr;
  spec.tag = tag.name;
  spec.condition = tag.for_cond;
  spec.descending = tag.descending;
  spec.unique = tag.unique;
  return spec;
}

}  // namespace sql
