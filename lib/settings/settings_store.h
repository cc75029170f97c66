// The settings store: named, typed values in the application-settings XML layout that the
// shell's settings files and every settings object of the windows keep their values in. The
// firm's stations share these files and they outlive program versions, so the writer is
// byte-exact:
//
//   <?xml version="1.0" encoding="utf-8"?>CR LF
//   <SettingsFile xmlns="urn:tarvel:settings" CurrentProfile="(Default)"
//       GeneratedClassNamespace="" GeneratedClassName="Settings">
//   CR LF TAB <Profiles /> CR LF TAB <Settings>
//     per setting: CR LF TAB TAB <Setting Name=".." Type=".." Scope="User">
//                  CR LF TAB TAB TAB <Value Profile="(Default)">text</Value> CR LF TAB TAB
//                  </Setting>
//   CR LF TAB </Settings> CR LF </SettingsFile>
//
// (one line each in the file; an empty text is written as <Value Profile="(Default)" />).
// Types: text "System.String", a whole number "System.Int32" (beyond 32 bits "System.Int64",
// so the number is kept exactly), a number with decimals "System.Double" (read back at the
// scale its text shows), a logical "System.Boolean" ("True"/"False"). Texts are code-page
// bytes in the program and UTF-8 in the file.
//
// The reader is tolerant: a byte order mark, other white space, other attributes and a root
// under another namespace or none are accepted; it takes every Setting under
// SettingsFile/Settings. A file that is not well-formed, empty, or whose root is not
// SettingsFile is damaged (an error value naming the file). A setting it cannot take (unknown
// type, a value that does not convert, no Value child, no name) is left out and reported in
// `problems`; the others are read, so a file that holds only some settings gives those.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"

namespace lib {

struct Setting {
  std::string name;
  rt::Value value;  // character, a number, or logical
};

struct SettingsRead {
  std::vector<Setting> settings;  // in file order
  // Settings left out, each naming the file and setting; `detail` is the setting's name, for
  // a reader that must not show a secret's stored text.
  std::vector<rt::Error> problems;
};

// The file image. A value of another type (a date, null) is an rt::Exception: only texts,
// numbers and logicals are kept in settings files.
std::string settings_xml(const std::vector<Setting>& settings,
                         rt::CodePage page = rt::CodePage::Cp1250);

// Parses an image; `source` names the file in messages. Error kTableDamaged for a damaged one.
rt::Result<SettingsRead> parse_settings(std::string_view image, std::string_view source,
                                        rt::CodePage page = rt::CodePage::Cp1250);

// Reads a file: kFileNotFound when missing, kTableDamaged when damaged.
rt::Result<SettingsRead> read_settings_file(const std::string& path,
                                            rt::CodePage page = rt::CodePage::Cp1250);

// Writes the file anew (through a temporary file renamed over it, so a failed write leaves
// the old one). An existing file that is damaged is first kept as `path` + ".bak".
rt::Status write_settings_file(const std::string& path, const std::vector<Setting>& settings,
                               rt::CodePage page = rt::CodePage::Cp1250);

}  // namespace lib
