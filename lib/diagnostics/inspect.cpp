/*
 * Turns property values of controls, connections, database objects and cursors into lines of text
 * and sends them to a message box or a file. sgp, xgp and cgp choose a list of names and a stem
 * and leave the rest to list_properties, which reads each name through the caller's PropertyReader
 * and picks box or file by the target. sho and wshs gather their lines themselves. ListingOutput
 * carries the box, the folder, the editor callback and the display settings through all of them.
 */
#include "lib/diagnostics/inspect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

#include "runtime/value/secrets.h"

namespace lib {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The order here is the order of the lines in a listing. Password has to stay in the list even
// though its value is masked, because list_properties finds the text to hide in the other values
// by this name.
const std::vector<std::string_view> kConnectionProps = {
    "Asynchronous", "BatchMode",          "ConnectBusy", "ConnectString", "ConnectTimeOut",
    "DataSource",   "DisconnectRollback", "DispLogin",   "DispWarnings",  "IdleTimeout",
    "ODBChdbc",     "ODBChstmt",          "PacketSize",  "Password",      "QueryTimeOut",
    "Shared",       "Transactions",       "UserId",      "WaitTime"};

// PassWord is spelled differently from the entry in the list above; same_name ignores case, so
// both are recognised as the password.
const std::vector<std::string_view> kDbcConnectionProps = {
    "Asynchronous",   "BatchMode",    "Comment",      "ConnectString",
    "ConnectTimeout", "Database",     "DataSource",   "DisconnectRollback",
    "DispLogin",      "DispWarnings", "IdleTimeout",  "PacketSize",
    "PassWord",       "QueryTimeout", "Transactions", "UserId",
    "WaitTime"};
const std::vector<std::string_view> kDatabaseProps = {"Comment", "DBCEventFileName", "DBCEvents",
                                                      "Version"};
const std::vector<std::string_view> kFieldProps = {
    "Caption",   "Comment",   "DataType", "DefaultValue",   "DisplayClass", "DisplayClassLibrary",
    "Format",    "InputMask", "KeyField", "RuleExpression", "RuleText",     "Updatable",
    "UpdateName"};
const std::vector<std::string_view> kTableProps = {"Comment",  "DeleteTrigger", "InsertTrigger",
                                                   "Path",     "PrimaryKey",    "RuleExpression",
                                                   "RuleText", "UpdateTrigger"};
const std::vector<std::string_view> kViewProps = {"AllowSimultaneousFetch",
                                                  "BatchUpdateCount",
                                                  "Comment",
                                                  "CompareMemo",
                                                  "ConnectName",
                                                  "FetchAsNeeded",
                                                  "FetchMemo",
                                                  "FetchSize",
                                                  "MaxRecords",
                                                  "Offline",
                                                  "ParameterList",
                                                  "Prepared",
                                                  "RuleExpression",
                                                  "RuleText",
                                                  "SendUpdates",
                                                  "ShareConnection",
                                                  "SourceType",
                                                  "SQL",
                                                  "Tables",
                                                  "UpdateType",
                                                  "UseMemoSize",
                                                  "WhereType"};
const std::vector<std::string_view> kCursorProps = {"AllowSimultaneousFetch",
                                                    "BatchUpdateCount",
                                                    "Buffering",
                                                    "CompareMemo",
                                                    "ConnectHandle",
                                                    "ConnectName",
                                                    "Database",
                                                    "FetchAsNeeded",
                                                    "FetchIsComplete",
                                                    "FetchMemo",
                                                    "FetchSize",
                                                    "KeyFieldList",
                                                    "MaxRecords",
                                                    "ParameterList",
                                                    "Prepared",
                                                    "RecordsFetched",
                                                    "Refresh",
                                                    "SendUpdates",
                                                    "SourceName",
                                                    "SourceType",
                                                    "SQL",
                                                    "Tables",
                                                    "UpdatableFieldList",
                                                    "UpdateNameList",
                                                    "UpdateType",
                                                    "UseMemoSize",
                                                    "WhereType"};

// The form of std::equal with both end iterators gives false for different lengths, so a name
// never matches a mere prefix. The casts are needed because tolower is undefined for negative char
// values.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Looks at the letters a to z only: "LOG_1" has none, while "Log" does. sho uses this to choose
// between appending and overwriting.
bool has_lower(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Decides between box and file for list_properties. Unknown and null values are ruled out before
// empty is asked.
bool given(const rt::Value& v) { return !v.is_unknown() && !v.is_null() && !v.empty(); }

rt::Status write_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                      bool append) {
  std::ofstream f(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  for (const auto& l : lines) f << l << kCrLf;
  // Output is buffered, so a write error may show only at the flush; the state is tested after it.
  // A file that could not be opened fails the same test.
  f.flush();
  if (!f)
    return rt::Error(rt::err::kFileAccessDenied, fmt::format("cannot write '{}'", path.string()));
  return {};
}

rt::Status write_and_edit(const std::string& file, const std::vector<std::string>& lines,
                          ListingOutput& out) {
  const auto path = out.folder / file;
  if (rt::Status s = write_file(path, lines, false); !s) return s;
  // Reached only after a successful write, so the editor is not given a file that failed. Calling
  // an empty std::function would throw, hence the test.
  if (out.edit) out.edit(path);
  return {};
}

// The password and the connection text never show their secret.
std::string shown_value(std::string_view name, const rt::Value& v, std::string_view password,
                        const rt::Settings& s) {
  const std::string text = v.is_text() ? v.text() : v.display(s);
  // An empty password stays empty, so the listing still tells a missing password from a hidden
  // one.
  if (same_name(name, "password")) return text.empty() ? text : std::string(rt::kSecretMask);
  return rt::mask_secrets(text, password);
}

// Reads in two passes. The first fetches the password, because ConnectString stands before
// Password in the lists and could otherwise be printed before the text to mask is known. The
// second builds the lines.
rt::Status list_properties(std::string_view stem, const std::vector<std::string_view>& names,
                           const PropertyReader& read, ListingOutput& out, const rt::Value& target,
                           int width) {
  std::string password;
  for (std::string_view n : names) {
    if (!same_name(n, "password")) continue;
    // A password that cannot be read or is not text leaves the variable empty; the listing goes on
    // without it.
    if (auto v = read(n); v && v->is_text()) password = v->text();
  }
  std::vector<std::string> lines;
  const bool box = given(target);
  for (std::string_view n : names) {
    auto v = read(n);
    if (!v) continue;
    std::string value = shown_value(n, *v, password, out.settings);
    // The cut comes after masking; cutting first could leave part of a password that no longer
    // matches the whole one. It counts bytes of the value without the name, so with width 120 a
    // value of 200 bytes keeps its first 120. A width of 0 or less means no cut, and files get the
    // full value.
    if (box && width > 0 && value.size() > static_cast<size_t>(width))
      value.resize(static_cast<size_t>(width));
    lines.push_back(fmt::format("{}:\t{}", n, value));
  }
  if (box) {
    out.messages.msgbox(stem, lines);
    return {};
  }
  return write_and_edit(std::string(stem) + ".txt", lines, out);
}

}  // namespace

rt::Status sho(const rt::Object& container, ListingOutput& out, std::string_view property,
               const rt::Value& target, std::string_view note) {
  std::vector<std::string> lines;
  auto count = container.get_property("controlcount");
  // A count that is missing or not a number becomes 0, which gives a listing without object lines
  // rather than an error.
  const int n = count && count->is_number() ? count->as_int() : 0;
  // The container is only read; the platform's controls(i) is a method call on it.
  auto& reader = const_cast<rt::Object&>(container);
  for (int i = 1; i <= n; ++i) {
    const rt::Value index = rt::Value::numeric(rt::Decimal(i));
    auto o = reader.call_method("controls", std::span<const rt::Value>(&index, 1));
    // Anything that is not a live object is passed over without a line, so a listing can have
    // fewer lines than controlcount says.
    if (!o || o->type() != rt::Type::Object || o->is_null() || !o->object()) continue;
    const rt::Object& obj = *o->object();
    auto name = obj.get_property("name");
    auto value = obj.get_property(property);
    std::string name_text = name && name->is_text() ? name->text() : std::string();
    // The dash stays when the property cannot be read, so the object still has its line.
    std::string shown = "-";
    if (value) shown = value->is_text() ? value->text() : value->display(out.settings);
    lines.push_back(fmt::format("{}.{}:  [ {} ]", name_text, property, shown));
  }
  // Any number selects the box here, even 0, whereas list_properties asks whether the target is
  // empty.
  if (target.is_number()) {
    out.messages.msgbox(fmt::format("sho {}", property), lines);
    return {};
  }
  // The default stem starts with "sho_" and so has lower-case letters, which means that a listing
  // without a target name overwrites its file and is never appended.
  const std::string stem =
      target.is_text() && !target.text().empty() ? target.text() : fmt::format("sho_{}", property);
  const std::string file = stem + ".txt";
  // With the target "Log" the file Log.txt is overwritten and opened; with "LOG" a framed block is
  // added to LOG.txt, and the editor is not called.
  if (has_lower(stem)) return write_and_edit(file, lines, out);
  std::vector<std::string> framed;
  framed.push_back(fmt::format("-> sho {}", note));
  framed.insert(framed.end(), lines.begin(), lines.end());
  framed.push_back("-<");
  return write_file(out.folder / file, framed, true);
}

rt::Status sgp(int handle, const PropertyReader& read, ListingOutput& out, const rt::Value& target,
               int width) {
  // The stem serves as both box title and file name: handle 3 gives the title "sgp_3" or the file
  // sgp_3.txt.
  return list_properties(fmt::format("sgp_{}", handle), kConnectionProps, read, out, target, width);
}

rt::Status xgp(std::string_view item, std::string_view kind, const PropertyReader& read,
               ListingOutput& out, const rt::Value& target, int width) {
  const std::vector<std::string_view>* names = nullptr;
  // The empty check comes first because kind[0] must not be read on an empty view.
  const std::string k =
      kind.empty()
          ? std::string()
          : std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(kind[0]))));
  // Only a single letter is accepted, in either case: "T" selects the table list, while "table"
  // leaves names null and ends in the error below. No property is read in that case.
  if (kind.size() == 1) {
    if (k == "c") names = &kDbcConnectionProps;
    if (k == "d") names = &kDatabaseProps;
    if (k == "f") names = &kFieldProps;
    if (k == "t") names = &kTableProps;
    if (k == "v") names = &kViewProps;
  }
  if (!names)
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("xgp: unknown kind '{}' for '{}' (c, d, f, t or v)", kind, item));
  return list_properties(fmt::format("xgp_{}", item), *names, read, out, target, width);
}

rt::Status cgp(std::string_view alias, const PropertyReader& read, ListingOutput& out,
               const rt::Value& target, int width) {
  // Takes the same path as sgp and xgp, so masking, width and the choice of box or file behave
  // alike for cursors.
  return list_properties(fmt::format("cgp_{}", alias), kCursorProps, read, out, target, width);
}

rt::Status wshs(const std::vector<OpenConnection>& connections, ListingOutput& out) {
  std::vector<std::string> lines;
  for (const auto& c : connections) {
    // A connection without a reader is listed with a default value, while one whose reader fails
    // shows "-"; calling the empty function would throw. Either way each connection keeps its
    // line.
    auto v = c.read ? c.read("ODBChstmt") : rt::Result<rt::Value>(rt::Value());
    std::string shown = v ? (v->is_text() ? v->text() : v->display(out.settings)) : "-";
    lines.push_back(fmt::format("{}:\t{}", c.handle, shown));
  }
  // The name is fixed, so each call replaces the previous listing; with no connections the file is
  // written empty.
  return write_and_edit("_shs.txt", lines, out);
}

}  // namespace lib
