/*
 * Keeps grid layouts in a dbf table inside the user's folder, opening it for one call and closing
 * it again. Saving creates or restructures the table first, then looks up each column by screen,
 * form and field to update or append its row. Normal reads and writes open it shared;
 * restructuring and deleting need it exclusively, so these are the steps another session can
 * block. All opens use one fixed alias, which the closing guard relies on.
 */
#include "ui/grid/layout/grid_layout_table.h"

#include <filesystem>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace grid {

namespace {

// Shared by open_layout and Closer: an area opened under another alias would not be closed by the
// guard.
constexpr std::string_view kAlias = "grdconfig_";

// Used to create the table, to check it and to convert it, so a change here also makes existing
// tables convert at their next save.
const std::vector<rt::dbf::FieldSpec>& layout_fields() {
  static const std::vector<rt::dbf::FieldSpec> f = {{"scxf", 'C', 15},  {"form", 'C', 15},
                                                    {"column", 'N', 3}, {"field", 'C', 60},
                                                    {"width", 'N', 3},  {"corder", 'N', 3}};
  return f;
}

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

std::string path_of(const std::string& userdir) {
  return (std::filesystem::path(userdir) / "grdconfig.dbf").string();
}

// Closes the layout table's area on every way out.
struct Closer {
  rt::Session& s;
  // The area may not have been opened, or may have been closed midway, hence the check. A failed
  // close is dropped because a destructor has no way to return it.
  ~Closer() {
    if (s.used(kAlias)) (void)s.close(kAlias);
  }
};

// A missing field, a failed read or a value of another type gives empty text, so callers compare
// without handling errors.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->type() == rt::Type::Character ? trim(v->text()) : std::string();
}

// Gives 0 for a missing, null or non-numeric value, so a table without corder can still be read.
int number_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->is_number() && !v->is_null() ? static_cast<int>(v->number().to_int64()) : 0;
}

// Brings an open table to the layout structure; the fields it changed.
rt::Result<int> conform(rt::WorkArea& a) {
  // Stops at the first failure without undoing the fields already handled; a later run goes on
  // from there, since fields that fit are passed over.
  int changed = 0;
  for (const rt::dbf::FieldSpec& spec : layout_fields()) {
    const auto i = a.table().field_index(spec.name);
    if (!i) {
      if (auto s = a.add_column(spec); !s) return s.error();
      ++changed;
      continue;
    }
    const auto& f = a.table().field(*i);
    // A field column of C(40) fails the width test against 60 and is altered to C(60).
    if (f.type != spec.type || static_cast<int>(f.width) != spec.width || f.decimals != 0) {
      if (auto s = a.alter_column(spec.name, spec); !s) return s.error();
      ++changed;
    }
  }
  return changed;
}

// Makes the same tests as conform without writing, so a save asks for exclusive use just when the
// structure differs. Additional fields and field order don't matter.
bool conforms(const rt::WorkArea& a) {
  for (const rt::dbf::FieldSpec& spec : layout_fields()) {
    const auto i = a.table().field_index(spec.name);
    if (!i) return false;
    const auto& f = a.table().field(*i);
    if (f.type != spec.type || static_cast<int>(f.width) != spec.width || f.decimals != 0)
      return false;
  }
  return true;
}

rt::Result<rt::WorkArea*> open_layout(rt::Session& session, const std::string& path,
                                      std::optional<rt::dbf::OpenMode> mode) {
  rt::UseOptions o;
  o.alias = std::string(kAlias);
  o.in = 0;
  o.mode = mode;
  return session.use(path, o);
}

}  // namespace

rt::Status save_layout(rt::Session& session, const std::string& userdir, std::string_view scxf,
                       std::string_view form, const std::vector<LayoutColumn>& columns) {
  // With no user folder there is nowhere to save, and that counts as success.
  if (userdir.empty()) return rt::Status::ok();
  const std::string path = path_of(userdir);
  const std::string screen = trim(scxf), name = rt::ascii_lower(trim(form));
  // Declared before any open, so the early returns below also close the layout area.
  Closer closer{session};
  rt::WorkArea* area = nullptr;
  if (!std::filesystem::exists(path)) {
    auto made = session.create_table(path, layout_fields());
    if (!made) return made.error();
    // This area carries the alias create_table gave it, so it is closed by that alias and the
    // table is opened again, shared, under the fixed one.
    area = *made;
    rt::cdx::TagSpec sff;
    sff.expression = "alltrim(scxf)+alltrim(form)+alltrim(field)";
    sff.tag = "sff";
    if (auto s = area->index_on(sff); !s) return s;
    (void)session.close(area->alias());
    auto again = open_layout(session, path, rt::dbf::OpenMode::Shared);
    if (!again) return again.error();
    area = *again;
  } else {
    auto opened = open_layout(session, path, rt::dbf::OpenMode::Shared);
    if (!opened) return opened.error();
    area = *opened;
    // The shared area has to be closed before the exclusive open, and after the conversion the
    // table goes back to shared use for the writes.
    if (!conforms(*area)) {
      (void)session.close(kAlias);
      auto alone = open_layout(session, path, rt::dbf::OpenMode::Exclusive);
      // Holds either the failed open or the failed conversion, so both end in the one message
      // below, with the cause as its detail.
      rt::Result<int> fixed = alone ? conform(**alone) : rt::Result<int>(alone.error());
      if (!fixed) {
        return rt::Error(rt::err::kFileInUse,
                         "structura <" + (std::filesystem::path(userdir) / "grdconfig").string() +
                             "> nepotrivita nu s-a salvat configuratia pt " + screen + "." + name,
                         fixed.error().message);
      }
      (void)session.close(kAlias);
      auto shared = open_layout(session, path, rt::dbf::OpenMode::Shared);
      if (!shared) return shared.error();
      area = *shared;
    }
  }
  for (const LayoutColumn& c : columns) {
    const std::string field = rt::ascii_lower(trim(c.field));
    // These limits repeat the widths in layout_fields and must change with them. An oversized
    // column is skipped without failing the save; an oversized screen or form name skips them all.
    if (field.size() > 60 || screen.size() > 15 || name.size() > 15) continue;
    // Record numbers start at 1, so 0 means no row was found.
    int32_t found = 0;
    if (auto s = area->go_top(); !s) return s;
    while (!area->eof()) {
      // A row marked deleted is not reused. The screen is compared with its case kept, while form
      // and field were put in lower case above.
      if (!area->deleted() && text_of(*area, "scxf") == screen && text_of(*area, "form") == name &&
          text_of(*area, "field") == field) {
        found = area->recno();
        break;
      }
      if (auto s = area->skip(); !s) return s;
    }
    const rt::NameValues sizes = {{"width", rt::Value::numeric(c.width)},
                                  {"corder", rt::Value::numeric(c.corder)}};
    // An existing row gets new sizes alone; its key and its column number stay as first saved.
    if (found > 0) {
      if (auto s = area->go(found); !s) return s;
      if (auto s = area->replace(sizes); !s) return s;
      continue;
    }
    if (auto s = area->append_blank(); !s) return s;
    if (auto s = area->replace({{"scxf", rt::Value::character(screen)},
                                {"form", rt::Value::character(name)},
                                {"column", rt::Value::numeric(c.column)},
                                {"field", rt::Value::character(field)}});
        !s) {
      return s;
    }
    if (auto s = area->replace(sizes); !s) return s;
  }
  return rt::Status::ok();
}

rt::Result<std::vector<SavedColumn>> read_layout(rt::Session& session, const std::string& userdir) {
  std::vector<SavedColumn> out;
  // A missing folder or table is an empty layout, not an error, so a first run builds with the
  // declared columns.
  if (userdir.empty() || !std::filesystem::exists(path_of(userdir))) return out;
  Closer closer{session};
  auto opened = open_layout(session, path_of(userdir), rt::dbf::OpenMode::Shared);
  if (!opened) return opened.error();
  rt::WorkArea& a = **opened;
  if (auto s = a.go_top(); !s) return s.error();
  while (!a.eof()) {
    if (!a.deleted()) {
      out.push_back({text_of(a, "scxf"), text_of(a, "form"), text_of(a, "field"),
                     number_of(a, "width"), number_of(a, "corder")});
    }
    if (auto s = a.skip(); !s) return s.error();
  }
  return out;
}

rt::Status delete_layout(rt::Session& session, const std::string& userdir, std::string_view scxf,
                         std::string_view form) {
  const std::string path = path_of(userdir);
  if (userdir.empty() || !std::filesystem::exists(path)) return rt::Status::ok();
  Closer closer{session};
  // Exclusive use is obtained before any row is marked, because the final pack rewrites the table;
  // a refused open therefore leaves the rows as they were.
  auto alone = open_layout(session, path, rt::dbf::OpenMode::Exclusive);
  if (!alone) {
    return rt::Error(alone.error().number,
                     "Operatia nereusita. Probabil utilizatorul mai are o sesiune activa...",
                     alone.error().message);
  }
  rt::WorkArea& a = **alone;
  // Unlike the save, the screen is lowered here too, so "Meniu" also removes rows saved for
  // "meniu".
  const std::string screen = rt::ascii_lower(trim(scxf)), name = rt::ascii_lower(trim(form));
  if (auto s = a.go_top(); !s) return s;
  while (!a.eof()) {
    if (rt::ascii_lower(text_of(a, "form")) == name &&
        (text_of(a, "scxf").empty() || rt::ascii_lower(text_of(a, "scxf")) == screen)) {
      // The scope names the current record alone; rows are marked during the scan and removed
      // together by the pack at the end, so record numbers hold still while scanning.
      rt::Scope one;
      one.kind = rt::Scope::Kind::Record;
      one.count = a.recno();
      if (auto s = a.delete_records(one); !s) return s;
    }
    if (auto s = a.skip(); !s) return s;
  }
  return a.pack();
}

}  // namespace grid
