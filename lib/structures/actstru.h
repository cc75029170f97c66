// ACTSTRU: the structure check of one local table. It compares the table
// <folder><TABLE>.dbf with the field-list text it should have, brings it there (adds missing
// fields, widens or changes fields, drops unwanted ones) and writes what it found and did
// into a log text (clog), one line per field after the heading "<folder><TABLE>:", or the
// heading, a tab and "OK." when nothing differs. A missing table is created.
//
// Promises:
// - Comparison: a field is unchanged when its type is the same and, unless the type has a
//   width of its own (L, D, M, T, I, G, Y: a memo written M(10) is a memo), its width and
//   decimals are the same. Otherwise it is "alter" when the type changes or the width or
//   decimals shrink (for numbers also when fewer whole digits are left: N(10,2) wanted as
//   N(10,3)), else "alte" (a widening). Wanted fields the table lacks are "add",
//   fields it has that are not wanted "drop".
// - Questions: add and alte are done without asking. alter and drop are asked (lib::Messages
//   msgbox1, "No" the default) unless change-all is on; an alter of a column that holds data
//   in any row is asked even then, since narrowing it may cut what it holds. In read-only
//   mode nothing is asked, alter and drop count as refused and nothing is carried out. A
//   refused change leaves that field as it is and is logged with "abort;".
// - All or nothing: the accepted changes are made on a copy of the table beside it (its
//   memo and structural index with it), and the copy replaces the table only when every
//   change succeeded. When one fails, or the table cannot be had exclusively, the table is
//   left exactly as it was and the log's last line says so, ending in "abort;".
// - The check runs in a data session of its own: the caller's work areas are not touched.
// - Fields in the skip list (",fetr,", any case) are neither compared nor changed; each is
//   logged "[NAME] loop;".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/structures/structure_description.h"
#include "runtime/base/error.h"
#include "runtime/value/settings.h"

namespace lib {

class ACTSTRU {
 public:
  // The folder (written with its trailing separator, as the folder roles hold it), the table
  // name and the wanted field-list text; a faulty text is refused.
  static rt::Result<ACTSTRU> make(std::string dpath, std::string table, std::string fld_list,
                                  lib::Messages& messages, rt::Settings settings = {});

  // check: compares and updates the table. True only when the table exists and nothing
  // differs (skipped fields are not differences). The log is left in clog().
  bool check(bool read_only = false, bool change_all = false, std::string_view skip = {});

  // The wanted field names joined by commas; without `all` the auto-increment ones are left
  // out.
  std::string allflds(bool all = false) const;

  // The existing field's type, width or decimals as text, empty when the table had no such
  // field at the last check; oldfield takes the column of the field array (2 type, 3 width,
  // 4 decimals).
  std::string oldtype(std::string_view field) const { return oldfield(field, 2); }
  std::string oldwidth(std::string_view field) const { return oldfield(field, 3); }
  std::string olddecim(std::string_view field) const { return oldfield(field, 4); }
  std::string oldfield(std::string_view field, int column) const;

  const std::string& dpath() const { return dpath_; }
  const std::string& table() const { return table_; }
  const std::string& fld_list() const { return fld_list_; }
  const COLL_LIST_FIELD& flds() const { return flds_; }
  const std::string& clog() const { return clog_; }

 private:
  ACTSTRU(std::string dpath, std::string table, std::string fld_list, COLL_LIST_FIELD flds,
          lib::Messages& messages, rt::Settings settings);

  struct Existing {
    std::string name;
    char type;
    int width;
    int decimals;
  };

  // The table file: the folder in lower case, the table name in upper case.
  std::string file_path() const;
  // The heading and the question title: the folder as given and the table upper-cased.
  std::string shown_name() const;

  std::string dpath_;
  std::string table_;
  std::string fld_list_;
  COLL_LIST_FIELD wanted_;  // as parsed, before any check marks it
  COLL_LIST_FIELD flds_;    // the last check's view: wanted fields, then the dropped ones
  std::vector<Existing> existing_;
  std::string clog_;
  lib::Messages* messages_;
  rt::Settings settings_;
};

}  // namespace lib
