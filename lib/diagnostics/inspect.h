// The developer's listing aids: sho lists one property of every object of a container; sgp,
// xgp and cgp list the properties of an SQL connection, of an object of the database
// container and of a cursor; wshs lists the statement handles of the open connections. A
// listing is shown in a message box when a numeric target is given, else written to a text
// file (CR LF lines) in the output folder and opened in the editor. Nothing of the data is
// written.
//
// Promises:
// - A password never appears: a property named Password shows "****" and a connection text
//   shows its PWD= / PASSWORD= part (and the password itself, wherever it stands) masked,
//   whoever supplied the value.
// - A property the reader cannot give is left out of the listing; in sho a value that cannot
//   be read shows "-".
// - The objects of a container are reached as the platform reaches them: the numeric
//   property `controlcount` and the method `controls(i)`, i from 1; each object's `name`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/expr/object.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace lib {

// Where listings go.
struct ListingOutput {
  lib::Messages& messages;
  std::filesystem::path folder;  // the files' folder (the current one)
  // Opens a written file in the editor; empty: the file is only written.
  std::function<void(const std::filesystem::path&)> edit = {};
  rt::Settings settings = {};  // for the display form of values
};

// Reads one property by its platform name (SQLGETPROP, DBGETPROP, CURSORGETPROP style).
using PropertyReader = std::function<rt::Result<rt::Value>(std::string_view name)>;

// sho: "name.property:  [ value ]" per object of the container. A numeric target shows the
// lines in a message box; otherwise they go to target + ".txt" (default "sho_" + property +
// ".txt"): a target with lower-case letters is overwritten and opened in the editor, a name
// without them is appended to between the lines "-> sho " + note and "-<".
rt::Status sho(const rt::Object& container, ListingOutput& out,
               std::string_view property = "controlsource", const rt::Value& target = {},
               std::string_view note = {});

// sgp: the properties of an SQL connection, "name:<TAB>value" each. With a target (a value
// that is not EMPTY()) in a message box, values cut to `width`; else in the
// file "sgp_" + handle + ".txt", opened in the editor.
rt::Status sgp(int handle, const PropertyReader& read, ListingOutput& out,
               const rt::Value& target = {}, int width = 120);

// xgp: the same for what the database container keeps for the object `item` of a kind:
// "c" connection, "d" database, "f" field ("table.field"), "t" table, "v" view; the file is
// "xgp_" + item + ".txt". Another kind is err::kFunctionArgument.
rt::Status xgp(std::string_view item, std::string_view kind, const PropertyReader& read,
               ListingOutput& out, const rt::Value& target = {}, int width = 120);

// cgp: the same for the cursor properties of an alias; the file is "cgp_" + alias + ".txt".
rt::Status cgp(std::string_view alias, const PropertyReader& read, ListingOutput& out,
               const rt::Value& target = {}, int width = 120);

// An open SQL connection as wshs sees it.
struct OpenConnection {
  int handle = 0;
  PropertyReader read;
};
// wshs: "handle:<TAB>ODBChstmt" per open connection, to "_shs.txt", opened in the editor.
rt::Status wshs(const std::vector<OpenConnection>& connections, ListingOutput& out);

}  // namespace lib
