// The location-key table lpk: every storage place of the installation (internal and external
// places, dealer clients and suppliers, ...) as one list of (name lopa, code lp, type tl), so
// that stock and line rows reach any place's name through one relation on tl + lp. Its
// definition table (cslpk of the structure templates) has one row per source: level (only 1
// is used), the expressions lopa, lp and tl on a source row, the source table and the
// condition wher selecting its places.
//
// mc builds the table afresh (the full reindex); uc brings it up to date from the sources
// whose file is newer than the table, adding new places and renaming changed ones, never
// removing a place. Both give back the selected area; a source alias the caller had open keeps
// its order and row.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct LocationKeys {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;  // the data folder, ending with a separator
};

// The stamp of a file as the refresh compares it: "yyyymmddhh:mm:ss", empty when missing.
std::string file_stamp(const std::string& path);

// mc: table `c` of the data folder made anew as the union of the level-1 selections (a row
// appears once) and indexed on `i` as tag ci; the count of rows. A definition without level-1
// rows gives an empty table.
rt::Result<int> mc(LocationKeys& k, const std::string& def, std::string_view c, std::string_view i);

// uc: table `c` refreshed from the sources newer than it; the count of rows added or renamed.
// A target that cannot be opened is an error naming it and nothing is written.
rt::Result<int> uc(LocationKeys& k, const std::string& def, std::string_view c, std::string_view i);

}  // namespace data
