/*
 * Replaces two-byte UTF-8 sequences by single ASCII letters in one left-to-right scan over a
 * lookup table. Two of the public functions differ only in the table they pass, and the third
 * converts the folded text to code page 1250.
 */
#include "shell/helpers/ansi_fold.h"

#include <cstdint>
#include <span>

#include "runtime/value/codepage.h"

namespace shell {
namespace {

struct Fold {
  uint8_t lead, trail;
  char letter;
};

constexpr Fold kAnsi[] = {
    {0xC3, 0x81, 'A'}, {0xC3, 0x93, 'O'}, {0xC5, 0x90, 'O'}, {0xC3, 0xA1, 'a'}, {0xC3, 0xB3, 'o'},
    {0xC5, 0x91, 'o'}, {0xC3, 0x89, 'E'}, {0xC3, 0x8D, 'I'}, {0xC3, 0x96, 'O'}, {0xC3, 0x9A, 'U'},
    {0xC3, 0x9C, 'U'}, {0xC5, 0xB0, 'U'}, {0xC3, 0x94, 'O'}, {0xC3, 0x95, 'O'}, {0xC3, 0x9B, 'U'},
    {0xC5, 0xA8, 'U'}, {0xC3, 0xA9, 'e'}, {0xC3, 0xAD, 'i'}, {0xC3, 0xB6, 'o'}, {0xC3, 0xBA, 'u'},
    {0xC3, 0xBC, 'u'}, {0xC5, 0xB1, 'u'}, {0xC3, 0xB4, 'o'}, {0xC3, 0xB5, 'o'}, {0xC3, 0xBB, 'u'},
    {0xC5, 0xA9, 'u'}, {0xC4, 0x82, 'A'}, {0xC3, 0x8E, 'I'}, {0xC3, 0x82, 'A'}, {0xC5, 0x9E, 'S'},
    {0xC5, 0xA2, 'T'}, {0xC4, 0x83, 'a'}, {0xC3, 0xAE, 'i'}, {0xC3, 0xA2, 'a'}, {0xC5, 0x9F, 's'},
    {0xC5, 0xA3, 't'},
};

constexpr Fold kAns1[] = {
    {0xC5, 0x90, 'O'}, {0xC5, 0x91, 'o'}, {0xC5, 0xB0, 'U'}, {0xC5, 0xB1, 'u'},
    {0xC5, 0x9E, 'S'}, {0xC5, 0xA2, 'T'}, {0xC5, 0x9F, 's'}, {0xC5, 0xA3, 't'},
    {0xC8, 0x98, 'S'}, {0xC8, 0x9A, 'T'}, {0xC8, 0x99, 's'}, {0xC8, 0x9B, 't'},
};

// One pass that gives the same result as replacing row by row: no row's result is a byte of
// another row's sequence.
std::string fold(std::string_view c, std::span<const Fold> table) {
  std::string out;
  out.reserve(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    // Plain char may be signed, and a negative value would never equal the table's uint8_t; the
    // cast prevents that.
    const auto lead = static_cast<uint8_t>(c[i]);
    // The last byte has no partner, so it is copied as it stands.
    if (i + 1 < c.size()) {
      const auto trail = static_cast<uint8_t>(c[i + 1]);
      bool folded = false;
      for (const Fold& f : table) {
        if (f.lead == lead && f.trail == trail) {
          out += f.letter;
          folded = true;
          break;
        }
      }
      if (folded) {
        // Skips the trail byte, while the loop's own increment skips the lead.
        ++i;
        continue;
      }
    }
    out += c[i];
  }
  return out;
}

}  // namespace

std::string utf8ansi(std::string_view c) { return fold(c, kAnsi); }
std::string utf8ans1(std::string_view c) { return fold(c, kAns1); }
std::string utf2ansi(std::string_view c) {
  // Folding must come first: it looks for UTF-8 pairs, which are gone once the text is in the code
  // page.
  return rt::cp::from_utf8(utf8ans1(c), rt::CodePage::Cp1250);
}

}  // namespace shell
