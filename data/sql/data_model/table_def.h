// sql::TableDef: one table of the data model written as plain data: its folder, local
// structure template, server alias, engine, whether it is small, its fields as field-list
// text (`name type(width.decimals)` items joined by commas), its index tags, joins to other
// tables and the server settings of the columns whose server definition differs from the
// plain translation of the field. Each group of tables lives in one tables_<group>.cpp.
//
// The switches of the firm, the program variant and the back end that change a table are a
// Profile; everything that depends on one carries a When. Reading a definition under a
// profile (cstru, tags_of, columns_of, present) gives the structure the firm really has:
// - field groups whose When does not hold are left out; in the remaining text `{prun}`
//   becomes the unit-price width (18.8 with bravon, else 14.4), `{lotwi}` the lot width and
//   `{kind}` the width of the kind in line tables (2 with the SQL back end, 3 locally);
// - tag names and expressions may name the firm's key macros as `&name` (`&tk`, `&tnk`,
//   `&k`): each becomes the macro's text from the caller's lookup; a macro the lookup does
//   not know is an error naming the table, the tag and the macro, never an empty key.
//
// The definitions are static and immutable; reading them is safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace sql {

// The switches that change fields, tags or the presence of a table.
struct Profile {
  bool server = false;     // SQL back end on
  bool bravon = false;     // wide-price profile: prun N(18.8)
  int lotwi = 8;           // lot width
  std::string variant;     // program variant: "ia" (sale price in the stock key), "ik", ...
  bool tranuser = false;   // line tables record the user
  bool mobilscan = false;  // handheld scanners
  bool datacreat = false;  // document headers record creation and modification dates
  bool ecodart = false;    // articles carry the article code
  bool codbarsdb = false;  // extra bar codes table
  bool surubdb = false;    // fastener-trade profile
  std::string dges;        // issue order of stock: "FIFO", "LIFO" or empty
};

// When a field group, tag, column setting or table belongs to the structure.
enum class When : uint8_t {
  always,
  server,      // SQL back end on
  local,       // SQL back end off
  variant_ia,  // program variant "ia"
  variant_ik,  // program variant "ik"
  tranuser,
  mobilscan,
  datacreat,
  ecodart,
  codbarsdb,
  surubdb,
  fifo,  // issue order FIFO or not set
  lifo,  // issue order LIFO
};

bool holds(When when, const Profile& profile);

enum class Engine : uint8_t { MyISAM, InnoDB };

// A run of field-list items that are present together.
struct FieldGroup {
  std::string_view items = {};
  When when = When::always;
};

// An index tag; a primary tag becomes the server table's primary key.
struct TagDef {
  std::string_view name = {};  // tag name, or a key macro naming it (`&tnk`)
  std::string_view expr = {};  // key expression, key macros written `&name`
  std::string_view for_cond = {};
  bool primary = false;
  bool descending = false;
  bool unique = false;
  When when = When::always;
};

// How this table joins `to` when a query names both: `codi=dest` pairs this table's codi
// with the other's dest; a plain name pairs columns of the same name.
struct JoinDef {
  std::string_view to = {};
  std::string_view to_alias = {};  // server alias of `to`
  std::string_view columns = {};   // comma list
};

// Server settings of one column that differ from the plain translation of its field.
struct ColumnDef {
  std::string_view field = {};
  bool null = false;             // accepts null; otherwise declared not null
  std::string_view dvalue = {};  // server default expression (`0`, `''`); empty: none
  std::string_view sftype = {};  // server type replacing the translated one
  bool casesens = false;         // compares case-sensitively
  bool noupdate = false;         // not updatable through the remote view
  bool pkey = false;             // the column alone is the primary key
  When when = When::always;
};

struct TableDef {
  std::string_view name = {};   // as the catalogue writes it (`FTRAN`, `tran`)
  char folder = 'd';            // 'd' data folder, 'p' firm folder, ' ' left to the caller
  std::string_view templ = {};  // local structure template, empty for none
  std::string_view alias = {};  // server alias, empty for none
  Engine engine = Engine::MyISAM;
  bool small = false;  // the remote view always fetches all rows
  When when = When::always;
  bool local_only = false;  // a local table only: no server table and no remote view
  std::vector<FieldGroup> fields = {};
  std::vector<TagDef> tags = {};
  std::vector<JoinDef> joins = {};
  std::vector<ColumnDef> columns = {};
  // The auto-increment column numbers within the rest of the primary key (a line number per
  // document) on either engine: MyISAM numbers so by itself, on InnoDB the server's trigger
  // and the structure update's copy give the number (the column keeps a plain key of its own).
  bool numbered_in_key = false;
};

// The text of a key macro by its name without `&`; an empty result means "not known".
using MacroLookup = std::function<std::string(std::string_view name)>;

// A tag as the firm has it: macros replaced, condition met.
struct Tag {
  std::string name;
  std::string expr;
  std::string for_cond;
  bool primary = false;
  bool descending = false;
  bool unique = false;
};

// Whether the table exists under the profile.
bool present(const TableDef& table, const Profile& profile);
// The field-list text of the table under the profile.
std::string cstru(const TableDef& table, const Profile& profile);
// The tags of the table under the profile, in definition order.
rt::Result<std::vector<Tag>> tags_of(const TableDef& table, const Profile& profile,
                                     const MacroLookup& macros);
// The column settings that hold under the profile.
std::vector<ColumnDef> columns_of(const TableDef& table, const Profile& profile);
// `text` with every `&name` replaced by its macro text; `what` names the place in errors.
rt::Result<std::string> expand_macros(std::string_view text, const MacroLookup& macros,
                                      std::string_view what);

// Finds a table by name (case ignored) in a list of definitions; null when absent.
const TableDef* find_table(const std::vector<TableDef>& tables, std::string_view name);

}  // namespace sql
