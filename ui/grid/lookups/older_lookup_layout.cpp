/*
 * Keeps the column widths of a lookup form in grdconfig.dbf, opened for the length of one call
 * under the fixed alias kAlias. Saving and loading share one path: note the selected work area in
 * a Restore, open the table, then for each column walk the records with find() and write or read
 * the width there. Restore closes the table and goes back to the former work area on every return,
 * errors included. Saving creates a table that is not there; loading never does.
 */
#include "ui/grid/lookups/older_lookup_layout.h"

#include <filesystem>

#include "runtime/value/blanks.h"

namespace grid {
namespace {

constexpr std::string_view kAlias = "grdconfig_k";

// Used only to create a table. Whether a key fits is judged by fits() from the fields of the table
// really open, whose widths may differ.
const std::vector<rt::dbf::FieldSpec>& older_fields() {
  static const std::vector<rt::dbf::FieldSpec> f = {{"scxf", 'C', 15},
                                                    {"form", 'C', 15},
                                                    {"column", 'N', 3},
                                                    {"field", 'C', 40},
                                                    {"width", 'N', 3}};
  return f;
}

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

std::string path_of(const std::string& userdir) {
  return (std::filesystem::path(userdir) / "grdconfig.dbf").string();
}

// Closes the table and selects the work area selected before, on every way out.
struct Restore {
  rt::Session& s;
  int selected;
  ~Restore() {
    // The alias may not be in use here, as opening can have failed. Closing comes before
    // selecting, so the former work area is the last one chosen.
    if (s.used(kAlias)) (void)s.close(kAlias);
    if (selected > 0) (void)s.select(selected);
  }
};

// A field that cannot be read, or one that is not character, counts as empty text, so it matches
// only an empty key piece.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->type() == rt::Type::Character ? trim(v->text()) : std::string();
}

rt::Result<rt::WorkArea*> open_shared(rt::Session& session, const std::string& path) {
  rt::UseOptions o;
  o.alias = std::string(kAlias);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  return session.use(path, o);
}

// Whichever way it goes, the caller gets the table from open_shared(). A new table is first open
// from its creation, so it is closed and used again in shared mode. If indexing fails, the alias
// is still open and the caller's Restore closes it.
rt::Result<rt::WorkArea*> open_or_make(rt::Session& session, const std::string& path) {
  if (std::filesystem::exists(path)) return open_shared(session, path);
  auto made = session.create_table(path, older_fields(), std::string(kAlias));
  if (!made) return made.error();
  rt::cdx::TagSpec sff;
  // For the screen "s1", the form "f1" and the source "art.denu" the key is "s1f1art.denu". find()
  // does not seek with this tag; it compares the three fields one by one.
  sff.expression = "alltrim(scxf)+alltrim(form)+alltrim(field)";
  sff.tag = "sff";
  if (auto s = (*made)->index_on(sff); !s) return s.error();
  (void)session.close(kAlias);
  return open_shared(session, path);
}

// The record of the key, 0 when none.
rt::Result<int32_t> find(rt::WorkArea& a, const std::string& screen, const std::string& form,
                         const std::string& field) {
  // The search before this one left the record pointer on its own match or at the end, so each
  // search starts again from the top.
  if (auto s = a.go_top(); !s) return s.error();
  while (!a.eof()) {
    // Rows marked as deleted do not count. With duplicate rows the first one met wins, for saving
    // and loading alike.
    if (!a.deleted() && text_of(a, "scxf") == screen && text_of(a, "form") == form &&
        text_of(a, "field") == field) {
      return a.recno();
    }
    if (auto s = a.skip(); !s) return s.error();
  }
  return 0;
}

// The value must be trimmed already. In a field 15 wide, 15 characters fit and 16 do not; a field
// the table lacks fits nothing.
bool fits(rt::WorkArea& a, std::string_view field, const std::string& value) {
  const auto i = a.table().field_index(field);
  return i && value.size() <= a.table().field(*i).width;
}

}  // namespace

rt::Status older_saveconfig(rt::Session& session, const std::string& userdir, std::string_view scxf,
                            std::string_view form, const std::vector<LayoutColumn>& columns) {
  if (userdir.empty()) return rt::Status::ok();
  // Made before the table is opened, so that it holds the caller's work area and not the one of
  // grdconfig.
  Restore restore{session, session.selected()};
  auto opened = open_or_make(session, path_of(userdir));
  if (!opened) return opened.error();
  rt::WorkArea& a = **opened;
  const std::string screen = trim(scxf), name = trim(form);
  // A screen or form name that is too long would spoil the key of every column, so nothing is
  // saved and the call still succeeds.
  if (!fits(a, "scxf", screen) || !fits(a, "form", name)) return rt::Status::ok();
  for (const LayoutColumn& c : columns) {
    const std::string field = trim(c.field);
    if (!fits(a, "field", field)) continue;
    // Searching anew for each column also finds rows appended earlier in this loop: a source
    // listed twice gets one row, with the width given last.
    auto found = find(a, screen, name, field);
    if (!found) return found.error();
    const rt::NameValues width = {{"width", rt::Value::numeric(c.width)}};
    // find() gives 0 for no record. A row that exists keeps its column number; only its width
    // changes.
    if (*found > 0) {
      if (auto s = a.go(*found); !s) return s;
      if (auto s = a.replace(width); !s) return s;
      continue;
    }
    if (auto s = a.append_blank(); !s) return s;
    if (auto s = a.replace({{"scxf", rt::Value::character(screen)},
                            {"form", rt::Value::character(name)},
                            {"column", rt::Value::numeric(c.column)},
                            {"field", rt::Value::character(field)}});
        !s) {
      return s;
    }
    if (auto s = a.replace(width); !s) return s;
  }
  return rt::Status::ok();
}

rt::Result<std::vector<std::optional<int>>> older_loadconfig(
    rt::Session& session, const std::string& userdir, std::string_view scxf, std::string_view form,
    const std::vector<std::string>& sources) {
  // One entry for each source, in the same order; an entry stays without a value unless a width is
  // read for it.
  std::vector<std::optional<int>> out(sources.size());
  if (userdir.empty() || !std::filesystem::exists(path_of(userdir))) return out;
  Restore restore{session, session.selected()};
  auto opened = open_shared(session, path_of(userdir));
  if (!opened) return opened.error();
  rt::WorkArea& a = **opened;
  const std::string screen = trim(scxf), name = trim(form);
  for (size_t i = 0; i < sources.size(); ++i) {
    auto found = find(a, screen, name, trim(sources[i]));
    if (!found) return found.error();
    if (*found == 0) continue;
    if (auto s = a.go(*found); !s) return s.error();
    auto w = a.value("width");
    // A missing, null or non-numeric width is treated like a source without a row.
    if (w && w->is_number() && !w->is_null()) out[i] = static_cast<int>(w->number().to_int64());
  }
  return out;
}

}  // namespace grid
