// Small procedures of the shell module: the program root and drive tests over the folder
// roles, the machine text, whole-file reads and writes with their message, the SET switches
// the print output saves and restores, the number separators of a country, the call chain as
// one text, and the answers of the key helpers of the text-style screens in the windowed
// program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/diagnostics/call_chain.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/array.h"
#include "runtime/value/settings.h"

namespace data {

// svzroot: `dpath` up to and including its third separator from the end (the data folder
// C:\TARVEL\FIRMA\DATE\ gives C:\TARVEL\ ); empty when it has fewer.
std::string svzroot(std::string_view dpath);
// server: the data folder and the firm folder are on the same drive (same first character).
bool server(std::string_view dpath, std::string_view ppath);
// sys0: the machine name, "#" and the user name.
std::string sys0();

// file2str: the whole file as text; when it cannot be opened, `f` + ", eroare la
// deschidere.." is shown until a key is pressed and the text is empty.
std::string file2str(lib::Messages& messages, const std::string& f);
// str2file: `str` written over the start of the existing file `f` (a longer file keeps its
// remaining bytes); the same message when it cannot be opened. Whether it was written.
bool str2file(lib::Messages& messages, std::string_view str, const std::string& f);

// ssep: for "ro" a blank as thousands separator and a comma as decimal point; any other value
// the run time's defaults (point ".", separator ",").
void ssep(rt::Settings& settings, std::string_view country);
// saveset: "ON" or "OFF" of an on/off setting (EXACT, ANSI, NEAR, DELETED, EXCLUSIVE,
// MULTILOCKS, SAFETY, CENTURY); restset switches it on when `value` is "on" (any case), else
// off, and gives the new value. Another name is an error naming it.
rt::Result<std::string> saveset(const rt::Settings& settings, std::string_view name);
rt::Result<std::string> restset(rt::Settings& settings, std::string_view name,
                                std::string_view value);

// kallstack: the names of the call chain from the first level up to the asking routine's
// caller, joined by "-".
std::string kallstack(const lib::CallChain& chain);

// pushvars: up to nine values stored into elements 1..n of `a`; popvars: element i of `a`
// handed to `set` under the i-th name of the comma list `names`.
rt::Status pushvars(rt::Array& a, const std::vector<rt::Value>& values);
rt::Status popvars(const rt::Array& a, std::string_view names,
                   const std::function<void(std::string_view, const rt::Value&)>& set);

// kill13 and noenter in the windowed program: true, false.
inline bool kill13() { return true; }
inline bool noenter() { return false; }

}  // namespace data
