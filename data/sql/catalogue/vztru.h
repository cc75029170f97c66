// VZTRU: the structure catalogue, the firm's data model in memory. For every table of its
// list it holds a VZ_ACTSTRU with the field list, tags, server alias, joins, small mark,
// engine and server column settings that the built-in table definitions give under the
// firm's switches (a Profile) and key macros. Nothing is read from the server or from disk.
//
// Keys are upper-case table names (or the alternative key given to fill); every list is a
// comma text with a comma after each name (`fisdrx,tran_rx,`) and membership ignores case.
// f_list order: the base tables, the fastener-trade tables with `surubdb`, the forms,
// certificates and import tables, the `mg4` tables with `surubdb`, the scanner tables with
// `mobilscan`. A listed table whose definition is absent under the profile (`codbars`
// without `codbarsdb`) gets no object.
//
// Names that the catalogue writes into SQL or schema texts (tables, aliases, columns) are
// checked as plain names first; a text that is not one is an error naming it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vz_actstru.h"
#include "data/sql/data_model/table_def.h"

namespace sql {

// The server the tables go to, as the server object knows it.
struct ServerLink {
  std::string dbc = "vz";  // the firm's database container
  std::string db;          // database name
  std::string cs;          // connection string
};

class Vztru {
 public:
  struct Options {
    Profile profile = {};
    MacroLookup macros = {};                // the firm's key macros (`tk`, `tnk`, `k` ...)
    std::optional<ServerLink> server = {};  // with the SQL back end
    bool nofill = false;                    // build the lists only
    // The table definitions to read; null: those of the data model (table_groups.h).
    const std::vector<TableDef>* definitions = nullptr;
  };

  // The lists from the switches, then (unless nofill) fill for every table of f_list in
  // order, then engine and collation on every object. The first failing table fails it.
  static rt::Result<Vztru> create(Options options);

  const std::string& f_list() const { return f_list_; }
  const std::string& rx_list() const { return rx_list_; }
  const std::string& mg4_list() const { return mg4_list_; }
  const std::string& msc_list() const { return msc_list_; }
  const std::string& small_list() const { return small_list_; }
  const std::string& innodb_list() const { return innodb_list_; }
  const std::string& ci_list() const { return ci_list_; }
  const std::string& cs_list() const { return cs_list_; }
  // flist: the names of f_list in order.
  std::vector<std::string> flist() const { return names(f_list_); }

  // The names of a list text, in order.
  static std::vector<std::string> names(std::string_view list);
  // Whether `name` is an item of `list`, case ignored.
  static bool in_list(std::string_view list, std::string_view name);

  // Adds the object of `table` (the upper-case name picks the definition) under the
  // alternative key when given, else under the upper-case name, replacing an object of that
  // key. A name without a definition under the profile adds nothing. Under an alternative key
  // the joins are left out. Errors: a field list that does not parse, a column setting of an
  // unknown field, a tag whose key macro is not known, a name in a join that is not a name.
  rt::Status fill(std::string_view table, std::string_view fkey = {});

  // The objects in the order they were added.
  const std::vector<VZ_ACTSTRU>& items() const { return items_; }
  size_t count() const { return items_.size(); }
  // By key, case ignored; null when absent.
  const VZ_ACTSTRU* get(std::string_view key) const;
  // Takes the object of that key out (case ignored); false when there was none.
  bool remove(std::string_view key);

  // The field-list text of a table under the catalogue's profile; empty when there is no
  // definition of that name.
  std::string cstru(std::string_view table) const;
  // The same, but with builtin false the text of the table's structure template in the
  // templates folder `stpath` (rdstrudb) when that template gives one.
  rt::Result<std::string> cstru(std::string_view table, std::string_view templ, bool builtin,
                                const std::string& stpath) const;

  // Marks a table small or not (for one operation: the caller puts the old mark back);
  // gives the old mark, false for an unknown key.
  bool set_small(std::string_view key, bool small);
  // Whether the table of that key is small; false for an unknown key.
  bool small(std::string_view key) const;

  // `text` with every `<table>.` of a table that has a server alias written `<alias>.`; a
  // table name is matched whole (`ctran.` is not `tran.`), in any case.
  std::string to_shal(std::string_view text) const;

  // sch1: the cursor schema item of one field. `field` may carry a second word, the column's
  // new name. An alias with an upper-case first letter is a catalogue key; any other is a
  // server alias, and the field is taken from the last object of that alias that has it.
  // Points in the description become commas; a new name upper-cases the description and
  // replaces the field name. Errors name the alias and the field when either is missing.
  rt::Result<std::string> sch1(std::string_view alias, std::string_view field) const;
  // toschema: the schema text of a comma list of fields: `<alias>.<field>` items without an
  // alias, plain fields with one. A column named twice is an error.
  rt::Result<std::string> toschema(std::string_view fields, std::string_view alias = {}) const;

  // The catalogue key whose tags an alias takes when its tags are rebuilt (`FMDC` -> FISMAT,
  // `DCLI` -> CLI, `STOC1` -> STOC ...); other aliases in upper case.
  static std::string reind_key(std::string_view alias);

  const Profile& profile() const { return profile_; }

 private:
  Vztru() = default;
  void build_lists();
  rt::Status gsa(const TableDef& def, std::string_view fkey);
  const TableDef* definition(std::string_view name) const;

  Profile profile_;
  MacroLookup macros_;
  std::optional<ServerLink> server_;
  const std::vector<TableDef>* definitions_ = nullptr;
  std::string f_list_, rx_list_, mg4_list_, msc_list_, small_list_, innodb_list_, ci_list_,
      cs_list_;
  std::vector<VZ_ACTSTRU> items_;
};

}  // namespace sql
