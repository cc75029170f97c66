// Field descriptions of a table structure, as plain values: DB_FIELD (one column) and
// COLL_LIST_FIELD (the columns of one table, in order, keyed by upper-case name), parsed from
// the field-list text the data model is written in: "artnr n(8.0), cant N(11.3), No i(4.0),
// dtime t". No session or open table is needed; the structure catalogue, the server command
// objects and the local structure check all read these values.
//
// Parsing rules of one item "name type(width.decimals)" (words separated by blanks, tabs or
// line breaks; words after the type word are ignored):
// - name: the first word, upper-cased; type: the first letter of the type word, upper-cased;
// - "(w)": width w, decimals 0 (a width above 254 is cut to 254 for types other than C);
//   "(w.d)": width w, decimals d; no parenthesis: width 0, decimals 0;
// - auto-increment: the name as written begins with an upper-case letter and ends with a
//   lower-case one ("No", "Rn", "Id"; not "no", "RN", "COD").
// Refused, with an error naming the item: a character width above 254 in any spelling
// ("c(300)" as "c(300.0)"), an unknown type letter, a missing type word, a width or decimals
// that are not whole numbers, an unclosed parenthesis, a name given twice in one list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"

namespace lib {

// The work mark the structure comparison gives a field.
enum class FieldMark {
  None,   // unchanged
  Add,    // wanted, not in the table
  Alter,  // the type changes, or the width or decimals shrink
  Alte,   // same type, width and decimals not smaller (a widening)
  Drop,   // in the table, not wanted
};
// "", "add", "alter", "alte", "drop".
std::string_view mark_text(FieldMark m);

// DB_FIELD: one column.
struct DB_FIELD {
  std::string name;   // upper-cased when parsed; as given when built from values
  std::string descr;  // the item text it was built from ("name type(w.d)")
  char ftype = 'C';   // type letter
  int fwidth = 0;
  int fdecim = 0;
  bool autoinc = false;               // auto-increment column (derived from an item text only)
  bool noupdate = false;              // not updatable through the table's remote view
  bool casesens = false;              // the server column compares case-sensitively
  std::string sftype;                 // server type name overriding the type map; empty for none
  std::optional<std::string> dvalue;  // server default value expression; nullopt for none
  bool pkey = false;                  // the column alone is the server table's primary key
  bool null = false;                  // the server column accepts nulls
  FieldMark tag = FieldMark::None;

  // One item text, by the rules above.
  static rt::Result<DB_FIELD> parse(std::string_view item);
  // The four values a table's field list gives; no parsing, no auto-increment.
  static DB_FIELD of(std::string_view name, char type, int width, int decimals);

  // "T(w,d)": the type letter, width and decimals, as the structure log writes them.
  std::string type_text() const;
  // The local column this field makes (CREATE TABLE / ALTER TABLE).
  rt::dbf::FieldSpec spec() const;
};

// The name as written follows the auto-increment rule: "No", "Nrdo" yes; "no", "NO" not.
bool is_autoinc_name(std::string_view name);
// ekey: whether the item's name begins with an upper-case letter.
bool ekey(std::string_view item);

// COLL_LIST_FIELD: the fields of one table in the order of the field-list text, keyed by
// upper-case name. Parsed items carry the mark Add.
class COLL_LIST_FIELD {
 public:
  COLL_LIST_FIELD() = default;
  // Items separated by commas (commas inside parentheses do not separate); blank items are
  // skipped. The first faulty item fails the whole text.
  static rt::Result<COLL_LIST_FIELD> parse(std::string_view text);

  // Appends `f`; refused when a field of that name (any case) is already in the list.
  rt::Status add(DB_FIELD f);
  // doadd: parses an item, marks it Add and appends it.
  rt::Status doadd(std::string_view item);

  const std::vector<DB_FIELD>& fields() const { return fields_; }
  std::vector<DB_FIELD>& fields() { return fields_; }
  size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  const DB_FIELD* find(std::string_view name) const;
  DB_FIELD* find(std::string_view name);

  // The names of the fields not in the comma list `exclusions` (any case), in order, written
  // "alias.NAME" when an alias is given, joined by commas without a trailing one.
  std::string flist(std::string_view alias = {}, std::string_view exclusions = {}) const;
  std::string flist_rgi(std::string_view alias = {}) const { return flist(alias); }

  // A placeholder expression that gives a query column the field's type and width: for N and
  // F "00000.00" (width - decimals zeros, then a point and decimals zeros when there are
  // decimals), for any other type "spac(width)".
  static std::string plh(const DB_FIELD& f);
  // The input mask of a numeric field: plh with every zero written 9.
  static std::string imask(const DB_FIELD& f);

 private:
  std::vector<DB_FIELD> fields_;
};

}  // namespace lib
