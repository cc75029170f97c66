/*
 * Implements small independent helpers for paths, files, settings, the call chain and arrays. The
 * setting functions share flag, which turns a name into a pointer to the matching switch, and
 * popvars walks its name list with getwn_comma. Failures reach the caller as a shown message with
 * an empty or false result in the file functions, and as an error value in the setting and array
 * functions.
 */
#include "data/shell_procs/shell_small.h"

#include <fstream>

#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// The pointer leads into `s` itself, so writing through it changes that object. The comparison is
// exact: callers must trim and upper-case the name first. An unknown name gives nullptr.
bool* flag(rt::Settings& s, const std::string& n) {
  if (n == "EXACT") return &s.exact;
  if (n == "ANSI") return &s.ansi;
  if (n == "NEAR") return &s.near;
  if (n == "DELETED") return &s.deleted;
  if (n == "EXCLUSIVE") return &s.exclusive;
  if (n == "MULTILOCKS") return &s.multilocks;
  if (n == "SAFETY") return &s.safety;
  if (n == "CENTURY") return &s.century;
  return nullptr;
}

rt::Error unknown(std::string_view name) {
  return rt::Error(rt::err::kFunctionArgument, "Unknown setting " + std::string(name));
}

// Word i of a comma list; empty past its end.
std::string getwn_comma(std::string_view list, int i) {
  size_t start = 0;
  // Skips i - 1 commas. For "x, y" and i = 2 the start moves to 2 and the word is " y", blank
  // included, so the caller trims it.
  for (int k = 1; k < i; ++k) {
    const size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const size_t end = list.find(',', start);
  return std::string(list.substr(start, end == std::string_view::npos ? list.npos : end - start));
}

}  // namespace

std::string svzroot(std::string_view dpath) {
  int seen = 0;
  // The decrement inside the test lets the unsigned index reach 0 and stop there. In
  // "C:\TARVEL\FIRMA\DATE\" the separators met are at 20, 15 and 9, and the first 10 characters
  // are returned.
  for (size_t i = dpath.size(); i-- > 0;) {
    if (dpath[i] == '\\' || dpath[i] == '/') {
      if (++seen == 3) return std::string(dpath.substr(0, i + 1));
    }
  }
  return {};
}

bool server(std::string_view dpath, std::string_view ppath) {
  // The empty tests come first because they guard the access to character 0.
  return !dpath.empty() && !ppath.empty() && rt::ascii_upper(dpath[0]) == rt::ascii_upper(ppath[0]);
}

std::string sys0() { return rt::os::machine_and_user(); }

std::string file2str(lib::Messages& messages, const std::string& f) {
  auto text = rt::os::read_whole(f);
  if (!text) {
    messages.ww(-1, f + ", eroare la deschidere..");
    // An empty file gives the same empty text, so the message is what tells the two cases apart.
    return {};
  }
  return *text;
}

bool str2file(lib::Messages& messages, std::string_view str, const std::string& f) {
  std::fstream out;
  // Opening for both reading and writing keeps the present content; output mode alone would
  // truncate the file.
  if (rt::os::file_exists(f)) out.open(f, std::ios::in | std::ios::out | std::ios::binary);
  if (!out.is_open()) {
    messages.ww(-1, f + ", eroare la deschidere..");
    return false;
  }
  out.seekp(0);
  out.write(str.data(), static_cast<std::streamsize>(str.size()));
  // Converting the flushed stream to bool covers a failed write as well as a failed flush; neither
  // shows a message.
  return static_cast<bool>(out.flush());
}

void ssep(rt::Settings& settings, std::string_view country) {
  if (rt::ascii_lower(lib::trimmed(country)) == "ro") {
    settings.separator = ' ';
    settings.point = ',';
  } else {
    settings.separator = ',';
    settings.point = '.';
  }
}

rt::Result<std::string> saveset(const rt::Settings& settings, std::string_view name) {
  // flag needs a settings object it may point into for writing, so the constant input is copied
  // and the switch is read from the copy.
  rt::Settings copy = settings;
  bool* f = flag(copy, rt::ascii_upper(lib::trimmed(name)));
  if (!f) return unknown(name);
  return std::string(*f ? "ON" : "OFF");
}

rt::Result<std::string> restset(rt::Settings& settings, std::string_view name,
                                std::string_view value) {
  bool* f = flag(settings, rt::ascii_upper(lib::trimmed(name)));
  if (!f) return unknown(name);
  *f = rt::ascii_upper(lib::trimmed(value)) == "ON";
  return std::string(*f ? "ON" : "OFF");
}

std::string kallstack(const lib::CallChain& chain) {
  std::string out;
  // The last level is the asking routine itself and is left out: depth 3 gives levels 1 and 2, and
  // depth 1 gives an empty text.
  for (int level = 1; level < chain.depth(); ++level)
    out += (out.empty() ? "" : "-") + chain.at(level);
  return out;
}

rt::Status pushvars(rt::Array& a, const std::vector<rt::Value>& values) {
  // Both size checks come before the first store, so a call refused by them leaves the array as it
  // was.
  if (values.size() > 9)
    return rt::Error(rt::err::kFunctionArgument, "pushvars takes at most nine values");
  if (values.size() > a.size())
    return rt::Error(rt::err::kInvalidSubscript, "The array has fewer elements than the values");
  for (size_t i = 0; i < values.size(); ++i)
    if (rt::Status s = a.set(i + 1, values[i]); !s) return s;
  return rt::Status::ok();
}

rt::Status popvars(const rt::Array& a, std::string_view names,
                   const std::function<void(std::string_view, const rt::Value&)>& set) {
  // The first empty name ends the walk, so "x,,y" hands over just x. When the names outnumber the
  // elements, the values before the failing one have already been handed to `set`.
  for (int i = 1;; ++i) {
    const std::string name = lib::trimmed(getwn_comma(names, i));
    if (name.empty()) break;
    auto v = a.get(static_cast<size_t>(i));
    if (!v) return v.error();
    set(name, *v);
  }
  return rt::Status::ok();
}

}  // namespace data
