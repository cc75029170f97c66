// Single-byte code pages of the firm's tables, and conversion to and from UTF-8 at the
// edges (windows, XML, JSON, HTTP, UTF-8 files). Inside the program text is bytes in the
// table's code page, so LEN, SUBSTR and key widths count bytes.
//
// From UTF-8: the Romanian comma-below letters (ș ț Ș Ț), which Windows-1250 lacks, become
// the cedilla letters (ş ţ Ş Ţ); any other character the page lacks becomes '?', never a
// silent truncation. Invalid UTF-8 bytes also become '?'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class CodePage : uint16_t {
  Cp437 = 437,
  Cp850 = 850,
  Cp852 = 852,
  Cp866 = 866,
  Cp1250 = 1250,
  Cp1251 = 1251,
  Cp1252 = 1252,
  Cp1253 = 1253,
  Cp1254 = 1254,
  Cp1257 = 1257,
};

namespace cp {

std::string to_utf8(std::string_view bytes, CodePage page);
std::string from_utf8(std::string_view utf8, CodePage page);

// Case maps and letter test of the page (ă â î ş ţ and their capitals in 1250).
char upper(char c, CodePage page);
char lower(char c, CodePage page);
std::string upper(std::string_view s, CodePage page);
std::string lower(std::string_view s, CodePage page);
bool is_alpha(char c, CodePage page);

// The code-page mark of a DBF header (byte 29): 0xC8 is 1250, 0xC9 1251, 0x03 1252, ...
std::optional<CodePage> from_dbf_mark(uint8_t mark);
uint8_t dbf_mark(CodePage page);

}  // namespace cp
}  // namespace rt
