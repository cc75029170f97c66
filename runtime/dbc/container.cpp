/*
 * Turns a database container table into a Catalogue and back, and changes single objects in an
 * existing one. Reading runs from the open table through a column check and a row-by-row decode to
 * build(), which sorts the objects by type and parent id. Writing flattens entries into Row lists,
 * where an object's id follows from its place in the list, and appends them as records. Changing
 * an existing container starts with a read-only probe, then a full read, and writes after both
 * pass. In create() and drop_connections() the index and then the header flags come last, the
 * flags once the table is closed.
 */
#include "runtime/dbc/container.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"

namespace rt::dbc {
namespace {

// The id of the database's own row. Views, connections and tables are written with it as their
// parent, and put_object() and drop_connections() look for objects directly below it.
constexpr int32_t kDatabaseId = 1;
constexpr int32_t kContainerVersion = 10;
constexpr uint8_t kContainerTableFlags = 0x07;  // structural index, memo, container
// Byte position of the table flags in the file header, counted from 0.
constexpr size_t kTableFlagsOffset = 28;

// Character columns come back padded to their full width, so "Table" in the ten-wide OBJECTTYPE
// has five blanks behind it. Without the trim the comparisons with "Table" or "View" would fail.
std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Column positions looked up by name, so a container whose columns stand in another order can
// still be read and changed.
struct Columns {
  size_t id, parent, type, name, property;
};

Error damaged(std::string message) { return Error(err::kTableDamaged, std::move(message)); }

// The catalogue columns this code reads, each of the one type it decodes: a container
// without one is not a container, one with a column of another type is damaged.
Result<Columns> columns_of(const dbf::Table& t) {
  // The slots below point into this local, so it has to stay in place until the loop has filled
  // all five.
  Columns c{};
  struct Wanted {
    const char* field;
    char type;
    size_t* slot;
  };
  const Wanted wanted[] = {{"OBJECTID", 'I', &c.id},
                           {"PARENTID", 'I', &c.parent},
                           {"OBJECTTYPE", 'C', &c.type},
                           {"OBJECTNAME", 'C', &c.name},
                           {"PROPERTY", 'M', &c.property}};
  for (const auto& [field, type, slot] : wanted) {
    auto i = t.field_index(field);
    if (!i)
      return Error(
          err::kNotATable,
          fmt::format("{} is not a database container: it has no {} field", t.path(), field));
    // The width counts for integers alone, which are decoded as four bytes. The widths of the
    // character columns are left open.
    const dbf::Field& f = t.field(*i);
    if (f.type != type || (type == 'I' && f.width != 4))
      return damaged(
          fmt::format("{} is a damaged database container: its {} field is {}({}), not {}",
                      t.path(), field, f.type, f.width, type));
    *slot = *i;
  }
  return c;
}

// A container whose header counts more objects than the file holds has lost objects; a
// read-only open only counts so, where a writable one would cut the header back.
Status whole(const dbf::Table& t) {
  // The mark is set while the table is opened, so this check belongs right after a read-only open
  // and before any row is used.
  if (!t.repaired()) return Status::ok();
  return damaged(
      fmt::format("{} is cut short: it holds fewer objects than its header counts", t.path()));
}

// Names an object by id, type and name, as in "object 6 (Table types)". It leaves property values
// out, which keeps connection strings and passwords out of the error texts built on it.
std::string describe(const std::string& path, const Object& o) {
  return fmt::format("{}, object {} ({} {})", path, o.id, o.type, o.name);
}

// One row of the container as read. Of a deleted row only the id is read.
struct StoredRow {
  uint32_t recno = 0;
  bool deleted = false;
  Object object;
};

// Passes on the table layer's own error unchanged. A null is turned into damage before as_int() is
// reached, since an object without an id or a parent has no place in the tree.
Result<int32_t> integer_of(const dbf::Table& t, const dbf::Record& rec, size_t col,
                           std::string_view column) {
  auto v = t.value(rec, col);
  if (!v) return v.error();
  if (v->is_null())
    return damaged(fmt::format("{}, record {}: its {} is null", t.path(), rec.recno, column));
  return v->as_int();
}

// A null reads as empty where `null_is_empty`, else is damage.
Result<std::string> text_of(const dbf::Table& t, const dbf::Record& rec, size_t col,
                            std::string_view column, bool null_is_empty) {
  auto v = t.value(rec, col);
  if (!v) return v.error();
  if (v->is_null()) {
    if (null_is_empty) return std::string();
    return damaged(fmt::format("{}, record {}: its {} is null", t.path(), rec.recno, column));
  }
  // Checked before text() is called, so a value of another kind ends as an error that names the
  // record.
  if (!v->is_text())
    return damaged(fmt::format("{}, record {}: its {} is no text", t.path(), rec.recno, column));
  return v->text();
}

// Every row of the container, the live ones with their properties.
Result<std::vector<StoredRow>> read_rows(const dbf::Table& t, const Columns& c) {
  // Rows are kept in record order, and the first row that can't be read ends the whole read:
  // callers get the full container or an error, not a part of it.
  std::vector<StoredRow> rows;
  dbf::Record rec;
  for (uint32_t n = 1; n <= t.record_count(); ++n) {
    if (auto s = t.read(n, rec); !s) return s.error();
    StoredRow row;
    row.recno = n;
    row.deleted = rec.deleted();
    Object& o = row.object;
    // The id is read for deleted rows too, because put_object() numbers new objects above every id
    // found in the file, dropped ones included.
    auto id = integer_of(t, rec, c.id, "OBJECTID");
    if (!id) return id.error();
    o.id = *id;
    // The other columns of a deleted row are skipped, so a bad property list in a dropped object
    // doesn't make the container unreadable.
    if (!row.deleted) {
      auto parent = integer_of(t, rec, c.parent, "PARENTID");
      if (!parent) return parent.error();
      auto type = text_of(t, rec, c.type, "OBJECTTYPE", false);
      if (!type) return type.error();
      auto name = text_of(t, rec, c.name, "OBJECTNAME", false);
      if (!name) return name.error();
      // A null here means an object without properties, unlike a null type or name, which is
      // damage.
      auto props = text_of(t, rec, c.property, "PROPERTY", true);
      if (!props) return props.error();
      o.parent = *parent;
      // Type and name have to be set before the decode below, which puts them into its error
      // message through describe().
      o.type = rtrim(*type);
      o.name = rtrim(*name);
      auto list = PropertyList::decode(*props, describe(t.path(), o));
      if (!list) return list.error();
      o.properties = std::move(*list);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string text_or_empty(const std::optional<std::string>& t) { return t.value_or(""); }

// The flags and numbers of one object's properties, each checked for the shape its type
// has; the first that has another is kept as the error.
class TypedProperties {
 public:
  // Keeps references to all three arguments and must not outlive them. build() makes one for each
  // object but hands the same status to all, so an error found in one object outlasts it.
  TypedProperties(const std::string& path, const Object& o, Status& status)
      : path_(path), o_(o), status_(status) {}

  // Gives `absent` when the property isn't there. A property that is there without a byte of value
  // is recorded as an error, and the value returned then no longer matters, as build() ends with
  // that error.
  bool flag(uint8_t id, bool absent) {
    const std::string* raw = o_.properties.raw(id);
    if (!raw) return absent;
    if (raw->empty()) fail(fmt::format("its property 0x{:02X} is an empty logical", id));
    return o_.properties.flag(id).value_or(absent);
  }
  // Both ends of the range are allowed. A value outside it, or one that is no number, is recorded
  // and `absent` is returned, so the caller can go on with a usable value until build() returns
  // the error.
  int32_t number(uint8_t id, int32_t absent, int32_t low, int32_t high) {
    if (!o_.properties.has(id)) return absent;
    auto n = o_.properties.number(id);
    if (!n || *n < low || *n > high) {
      fail(fmt::format("its property 0x{:02X} is no number from {} to {}", id, low, high));
      return absent;
    }
    return *n;
  }

 private:
  void fail(const std::string& why) {
    // A status tests true while it is ok, so later failures don't replace the first one.
    if (status_) status_ = damaged(fmt::format("{}: {}", describe(path_, o_), why));
  }
  const std::string& path_;
  const Object& o_;
  Status& status_;
};

// Fills the typed lists from cat.objects in two passes: the first makes tables, views and
// connections, the second hangs fields, indexes and relations on them. A failed property doesn't
// stop the loops; the first error is returned at the end. Objects of other types stay in
// cat.objects alone.
Status build(const std::string& path, Catalogue& cat) {
  Status status;
  // These map an object id to a position in cat.tables or cat.views. Positions stay right when the
  // vectors grow, where pointers to the entries would not.
  std::map<int32_t, size_t> table_of, view_of;
  for (const Object& o : cat.objects) {
    const PropertyList& p = o.properties;
    TypedProperties typed(path, o, status);
    if (o.type == "Table") {
      TableEntry t;
      t.name = o.name;
      t.path = text_or_empty(p.text(prop::kPath));
      t.primary_key = text_or_empty(p.text(prop::kPrimaryKey));
      // Taken before the push_back, so the size is the position the new entry will get. If two
      // tables share an id, the later one gets the children.
      table_of[o.id] = cat.tables.size();
      cat.tables.push_back(std::move(t));
    } else if (o.type == "View") {
      ViewEntry v;
      v.name = o.name;
      v.sql = text_or_empty(p.text(prop::kSql));
      // A view without this property counts as local (1), and 2 means remote. Any other number is
      // recorded as damage.
      v.remote = typed.number(prop::kSourceType, 1, 1, 2) == 2;
      v.connection = text_or_empty(p.text(prop::kConnectName));
      v.tables = text_or_empty(p.text(prop::kTables));
      v.send_updates = typed.flag(prop::kSendUpdates, false);
      v.share_connection = typed.flag(prop::kShareConnection, false);
      // The range check comes before the result is used as a WhereType, so a stored 0 or 5 ends as
      // an error and not as an enum value no caller expects.
      v.where_type = static_cast<WhereType>(typed.number(
          prop::kWhereType, static_cast<int32_t>(WhereType::KeyAndModified),
          static_cast<int32_t>(WhereType::Key), static_cast<int32_t>(WhereType::Timestamp)));
      view_of[o.id] = cat.views.size();
      cat.views.push_back(std::move(v));
    } else if (o.type == "Connection") {
      ConnectionEntry c;
      c.name = o.name;
      c.connect_string = text_or_empty(p.text(prop::kConnectString));
      c.data_source = text_or_empty(p.text(prop::kDataSource));
      c.user_id = text_or_empty(p.text(prop::kUserId));
      c.password = text_or_empty(p.text(prop::kPassword));
      c.database = text_or_empty(p.text(prop::kDatabase));
      cat.connections.push_back(std::move(c));
    }
  }
  // Children after all parents are known: a container may list them in any order.
  for (const Object& o : cat.objects) {
    const PropertyList& p = o.properties;
    TypedProperties typed(path, o, status);
    // An object that names itself as its parent is not taken as its own child.
    if (auto t = table_of.find(o.parent); t != table_of.end() && o.id != o.parent) {
      TableEntry& table = cat.tables[t->second];
      if (o.type == "Field") table.fields.push_back(o.name);
      if (o.type == "Index") table.indexes.push_back({o.name, typed.flag(prop::kIsUnique, false)});
      // The child side of a relation is the table the row hangs under, so its name comes from the
      // entry. The parent side comes from the properties.
      if (o.type == "Relation")
        cat.relations.push_back({table.name, text_or_empty(p.text(prop::kChildTag)),
                                 text_or_empty(p.text(prop::kParentTable)),
                                 text_or_empty(p.text(prop::kParentTag))});
    }
    // View fields and table fields share the type "Field"; the map in which the parent id is found
    // tells them apart.
    if (auto v = view_of.find(o.parent); v != view_of.end() && o.type == "Field") {
      cat.views[v->second].fields.push_back(
          {o.name, typed.flag(prop::kKeyField, false), typed.flag(prop::kUpdatable, false),
           text_or_empty(p.text(prop::kUpdateName)), text_or_empty(p.text(prop::kDataType))});
    }
  }
  return status;
}

}  // namespace

// The table is opened read-only, so a refused container is left as it is. The checks build on each
// other: first the length, then the columns, then the rows decoded through those columns.
Result<Catalogue> read(const std::string& path) {
  auto opened = dbf::Table::open(path, dbf::OpenMode::ReadOnly);
  if (!opened) return opened.error();
  const dbf::Table& t = **opened;
  if (auto s = whole(t); !s) return s.error();
  auto cols = columns_of(t);
  if (!cols) return cols.error();
  auto rows = read_rows(t, *cols);
  if (!rows) return rows.error();
  Catalogue cat;
  // Deleted rows drop out here, so in a container with dropped objects an object's position in
  // cat.objects need not be its id minus one.
  for (StoredRow& r : *rows)
    if (!r.deleted) cat.objects.push_back(std::move(r.object));
  if (auto s = build(t.path(), cat); !s) return s.error();
  return cat;
}

namespace {

// An object still to be written. It has no id of its own: the writer gives it one from its
// position, and rows that refer to it must already hold that same number as `parent`.
struct Row {
  int32_t parent;
  std::string type;
  std::string name;
  PropertyList properties;
};

// The rows of a view whose object will have the id `id`: the view, then its fields.
std::vector<Row> view_rows(const ViewEntry& v, int32_t id) {
  // The view must stay first in the list, because both writers give the first row the id that the
  // fields below already carry as their parent.
  std::vector<Row> rows;
  PropertyList p;
  p.set_number(prop::kSourceType, v.remote ? 2 : 1);
  p.set_text(prop::kSql, v.sql);
  // Empty texts are left out, and build() reads a missing text as empty, so the entry comes back
  // the same.
  if (!v.connection.empty()) p.set_text(prop::kConnectName, v.connection);
  if (!v.tables.empty()) p.set_text(prop::kTables, v.tables);
  p.set_flag(prop::kSendUpdates, v.send_updates);
  p.set_flag(prop::kShareConnection, v.share_connection);
  p.set_number(prop::kWhereType, static_cast<int32_t>(v.where_type));
  rows.push_back({kDatabaseId, "View", v.name, p});
  for (const ViewField& f : v.fields) {
    PropertyList fp;
    fp.set_flag(prop::kKeyField, f.key);
    fp.set_flag(prop::kUpdatable, f.updatable);
    if (!f.update_name.empty()) fp.set_text(prop::kUpdateName, f.update_name);
    if (!f.data_type.empty()) fp.set_text(prop::kDataType, f.data_type);
    rows.push_back({id, "Field", f.name, fp});
  }
  return rows;
}

// A connection has no child rows, so unlike view_rows() this needs no id.
Row connection_row(const ConnectionEntry& c) {
  PropertyList p;
  if (!c.data_source.empty()) p.set_text(prop::kDataSource, c.data_source);
  if (!c.connect_string.empty()) p.set_text(prop::kConnectString, c.connect_string);
  if (!c.user_id.empty()) p.set_text(prop::kUserId, c.user_id);
  if (!c.password.empty()) p.set_text(prop::kPassword, c.password);
  if (!c.database.empty()) p.set_text(prop::kDatabase, c.database);
  return {kDatabaseId, "Connection", c.name, p};
}

// Lays the catalogue out as a flat list in which the row at index n becomes object n + 1. Adding
// or moving rows shifts the ids of all that follow, so parents have to be numbered through
// next_id().
std::vector<Row> rows_of(const Catalogue& cat) {
  std::vector<Row> rows;
  PropertyList db;
  db.set_number(prop::kVersion, kContainerVersion);
  // The first row gets id 1 and has 1 as its parent, so the database is its own parent.
  rows.push_back({kDatabaseId, "Database", "Database", db});
  // These take the ids 2 to 5, so the first connection, or the first table if there is none,
  // becomes object 6.
  for (const char* name : {"TransactionLog", "StoredProceduresSource", "StoredProceduresObject",
                           "StoredProceduresDependencies"})
    rows.push_back({kDatabaseId, "Database", name, {}});
  // Must be asked before the parent's own row is pushed. With the five database rows and one
  // connection in the list it gives 7, the id the next row will have.
  auto next_id = [&] { return static_cast<int32_t>(rows.size() + 1); };
  for (const ConnectionEntry& c : cat.connections) rows.push_back(connection_row(c));
  for (const TableEntry& t : cat.tables) {
    PropertyList p;
    p.set_flag(prop::kClass, true);
    p.set_text(prop::kPath, t.path);
    if (!t.primary_key.empty()) p.set_text(prop::kPrimaryKey, t.primary_key);
    // Fixed here, as the list grows with every field and index: a table with id 7, two fields and
    // one index takes 7 to 10, and its three children all point to 7.
    const int32_t id = next_id();
    rows.push_back({kDatabaseId, "Table", t.name, p});
    for (const std::string& f : t.fields) rows.push_back({id, "Field", f, {}});
    for (const IndexEntry& i : t.indexes) {
      PropertyList ip;
      ip.set_flag(prop::kIsUnique, i.candidate);
      rows.push_back({id, "Index", i.name, ip});
    }
  }
  for (const ViewEntry& v : cat.views) {
    const int32_t id = next_id();
    for (Row& r : view_rows(v, id)) rows.push_back(std::move(r));
  }
  return rows;
}

// The container's own index (.dcx), with the tags the platform looks objects up by.
Status build_index(dbf::Table& t) {
  auto ix = cdx::TableIndexes::open(t, Settings{}, nullptr, false);
  if (!ix) return ix.error();
  // By its name only: a relative path would be taken as relative to the table's folder.
  const std::string dcx = std::filesystem::path(os::sibling(t.path(), ".dcx")).filename().string();
  // STR() gives ten characters, so with a ten-wide type and a 128-wide name the first key is 148
  // bytes long and the second 20. The filter keeps deleted rows out, which leaves one key for each
  // live object.
  const cdx::TagSpec tags[] = {
      {"STR(parentid)+objecttype+LOWER(objectname)", "OBJECTNAME", dcx, ".NOT.DELETED()"},
      {"STR(parentid)+objecttype", "OBJECTTYPE", dcx, ".NOT.DELETED()"},
  };
  for (const cdx::TagSpec& tag : tags) {
    if (auto s = (*ix)->index_on(tag); !s) {
      // The error keeps its number, and its message gains the container and the tag that failed.
      Error e = s.error();
      e.message = fmt::format("{}: index {} not built: {}", t.path(), tag.tag, e.message);
      return e;
    }
  }
  return Status::ok();
}

// Changes one byte of the finished file through a stream of its own. Callers run it after the
// block that owns the table has ended, so the table isn't still open while its header is changed.
Status set_container_flags(const std::string& path) {
  // Opening for both reading and writing keeps the contents; opening for output alone would empty
  // the file.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!f) return Error(err::kFileAccessDenied, fmt::format("Cannot open {} to finish it", path));
  f.seekp(kTableFlagsOffset);
  f.put(static_cast<char>(kContainerTableFlags));
  // Closing flushes the buffered byte and sets the stream's fail state if that goes wrong, so the
  // test below covers the seek, the write and the close together.
  f.close();
  if (!f) return Error(err::kFileAccessDenied, fmt::format("Cannot write {}", path));
  return Status::ok();
}

}  // namespace

Status create(const std::string& path, const Catalogue& cat) {
  // The first five columns must stay in this order, as the values below are set by position. The
  // widths of OBJECTTYPE and OBJECTNAME also make up the length of the index keys.
  const std::vector<dbf::FieldSpec> specs = {{"OBJECTID", 'I', 4, 0, false, true},
                                             {"PARENTID", 'I', 4, 0, false, true},
                                             {"OBJECTTYPE", 'C', 10, 0},
                                             {"OBJECTNAME", 'C', 128, 0},
                                             {"PROPERTY", 'M', 4, 0, false, true},
                                             {"CODE", 'M', 4, 0, false, true},
                                             {"RIINFO", 'C', 6, 0},
                                             {"USER", 'M', 4, 0}};
  const std::vector<Row> rows = rows_of(cat);
  // Kept outside the block because the flags are written after the table object is gone.
  std::string table_path;
  {
    auto created = dbf::Table::create(path, specs);
    if (!created) return created.error();
    dbf::Table& t = **created;
    table_path = t.path();
    for (size_t n = 0; n < rows.size(); ++n) {
      const Row& r = rows[n];
      dbf::Record rec = t.blank();
      // The id is the position plus one, the same count next_id() used for the parents. CODE,
      // RIINFO and USER keep what blank() gave them.
      const Value values[] = {Value::integer(static_cast<int32_t>(n + 1)), Value::integer(r.parent),
                              Value::character(r.type), Value::character(r.name),
                              Value::memo(r.properties.encode())};
      for (size_t i = 0; i < std::size(values); ++i)
        if (auto s = t.set(rec, i, values[i]); !s) return s;
      if (auto s = t.append(rec); !s) return s;
    }
    // The records are flushed before the index is built over them.
    if (auto s = t.flush(); !s) return s;
    if (auto s = build_index(t); !s) return s;
  }
  return set_container_flags(table_path);
}

namespace {

// Replaces the top-level object of `type` named `name` (any case) and its children by
// `make(id)`'s rows, the first of which gets the id `id`; every other object stays.
template <typename MakeRows>
Status put_object(const std::string& path, std::string_view type, std::string_view name,
                  MakeRows make) {
  {
    // Has to come before the exclusive open, which would cut back the header of a shortened file
    // and so hide the loss. The block closes the probe before the same file is opened again.
    auto probe = dbf::Table::open(path, dbf::OpenMode::ReadOnly);
    if (!probe) return probe.error();
    if (auto s = whole(**probe); !s) return s;
  }
  auto opened = dbf::Table::open(path, dbf::OpenMode::Exclusive);
  if (!opened) return opened.error();
  dbf::Table& t = **opened;
  auto cols = columns_of(t);
  if (!cols) return cols.error();
  // The container's index is kept right by every write below.
  auto ix = cdx::TableIndexes::open(t, Settings{}, nullptr, false);
  if (!ix) return ix.error();
  const std::string dcx = os::sibling(t.path(), ".dcx");
  std::error_code ec;
  // A failed look-up counts as no index, and one is then built at the end.
  const bool indexed = std::filesystem::exists(dcx, ec);
  if (indexed) {
    // Opened before the first write, so that the deletions and appends below reach its keys.
    if (auto s = (*ix)->open_file(dcx); !s) return s;
  }

  // Everything is read and checked before the first write, so a damaged container or one
  // without ids left stays as it was.
  auto stored = read_rows(t, *cols);
  if (!stored) return stored.error();
  // Starts at 0 and takes in deleted rows, so a new object doesn't get the id of a dropped one
  // that is still in the file.
  int32_t last_id = 0;
  // A list, because a container may hold several live objects of that type and name; all of them
  // are replaced.
  std::vector<int32_t> old_objects;
  for (const StoredRow& r : *stored) {
    last_id = std::max(last_id, r.object.id);
    if (!r.deleted && r.object.type == type && r.object.parent == kDatabaseId &&
        ascii_iequal(r.object.name, name))
      old_objects.push_back(r.object.id);
  }
  const auto no_ids_left = [&](size_t wanted) {
    return damaged(fmt::format("{}: no ids are left for {} new object(s) after object {}", t.path(),
                               wanted, last_id));
  };
  // Tested before the addition below, which would overflow at the largest id.
  if (last_id == INT32_MAX) return no_ids_left(1);
  const int32_t object_id = last_id + 1;
  std::vector<Row> rows = make(object_id);
  // Counts the whole group. After object 2147483646 one id is left: a view without fields fits and
  // gets 2147483647, while a view with one field needs two and is refused.
  if (rows.size() > static_cast<size_t>(INT32_MAX - last_id)) return no_ids_left(rows.size());

  // The old object of that name and its children go (as deleted rows, the platform's way).
  for (const StoredRow& r : *stored) {
    if (r.deleted) continue;
    const auto old = [&](int32_t id) {
      return std::find(old_objects.begin(), old_objects.end(), id) != old_objects.end();
    };
    // Goes one level down, to the objects whose parent is an old one. The rows stay in the file,
    // marked as deleted.
    if (old(r.object.id) || old(r.object.parent)) {
      if (auto s = t.set_deleted(r.recno, true); !s) return s;
    }
  }

  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    dbf::Record out = t.blank();
    // Set through the looked-up columns, since an existing container may order them differently
    // from create(). Row k gets object_id + k: after object 58 a view becomes 59 and its two
    // fields 60 and 61.
    const std::pair<size_t, Value> values[] = {
        {cols->id, Value::integer(object_id + static_cast<int32_t>(k))},
        {cols->parent, Value::integer(r.parent)},
        {cols->type, Value::character(r.type)},
        {cols->name, Value::character(r.name)},
        {cols->property, Value::memo(r.properties.encode())}};
    for (const auto& [i, v] : values)
      if (auto s = t.set(out, i, v); !s) return s;
    if (auto s = t.append(out); !s) return s;
  }
  if (auto s = t.flush(); !s) return s;
  // With no index file at the start, nothing followed the writes, so the index is made now over
  // the final rows.
  if (!indexed) return build_index(t);
  return Status::ok();
}

}  // namespace

Status put_view(const std::string& path, const ViewEntry& view) {
  return put_object(path, "View", view.name, [&](int32_t id) { return view_rows(view, id); });
}

Status put_connection(const std::string& path, const ConnectionEntry& connection) {
  // The id passed in is ignored, as no other row refers to the connection.
  return put_object(path, "Connection", connection.name,
                    [&](int32_t) { return std::vector<Row>{connection_row(connection)}; });
}

Status drop_connections(const std::string& path) {
  {
    // The same read-only check as in put_object(), and for the same reason: it must see the header
    // before a writable open does.
    auto probe = dbf::Table::open(path, dbf::OpenMode::ReadOnly);
    if (!probe) return probe.error();
    if (auto s = whole(**probe); !s) return s;
  }
  std::string table_path;
  {
    auto opened = dbf::Table::open(path, dbf::OpenMode::Exclusive);
    if (!opened) return opened.error();
    dbf::Table& t = **opened;
    table_path = t.path();
    auto cols = columns_of(t);
    if (!cols) return cols.error();
    auto stored = read_rows(t, *cols);
    if (!stored) return stored.error();
    // The ids are gathered first, so a child is found even if its row comes before that of its
    // connection.
    std::vector<int32_t> dropped;
    for (const StoredRow& r : *stored) {
      if (!r.deleted && r.object.type == "Connection" && r.object.parent == kDatabaseId)
        dropped.push_back(r.object.id);
    }
    for (const StoredRow& r : *stored) {
      if (r.deleted) continue;
      const auto gone = [&](int32_t id) {
        return std::find(dropped.begin(), dropped.end(), id) != dropped.end();
      };
      if (gone(r.object.id) || gone(r.object.parent)) {
        if (auto s = t.set_deleted(r.recno, true); !s) return s;
      }
    }
    // Marking alone would leave the rows and their memo text in the files; packing takes both out.
    if (auto s = t.pack(); !s) return s;
    // The record numbers moved: the index is made again over the rows left.
    std::error_code ec;
    // The error code is ignored, so a container that had no index file passes here too.
    std::filesystem::remove(os::sibling(t.path(), ".dcx"), ec);
    if (auto s = build_index(t); !s) return s;
  }
  // Written once the table is closed, as in create(), so the finished file carries the container
  // flags again.
  return set_container_flags(table_path);
}

}  // namespace rt::dbc
