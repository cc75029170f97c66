/*
 * Copies the advance widths of a TrueType font out of a throwaway libharu document into a table,
 * then measures text from that table alone. text_width decodes UTF-8 to code points, adds up
 * advance() for each and scales the sum from 1/1000 em to points. The UTF-8 decoder and encoder at
 * the end are free functions that hold no state.
 */
#include "output/font_metrics.h"

#include <hpdf.h>

#include <filesystem>
#include <memory>

namespace output {

namespace {

constexpr char32_t kTable = 0x2200;

// libharu reports failures through this handler. Doing nothing lets the failing call return, and
// the constructor tests the results for null.
void ignore_errors(HPDF_STATUS, HPDF_STATUS, void*) {}

}  // namespace

std::string FontMetrics::font_file(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const FontMetrics& FontMetrics::dejavu(bool bold) {
  // Both faces are loaded on the first call, whichever is asked for, and live until the program
  // ends.
  static const FontMetrics regular(font_file(false));
  static const FontMetrics heavy(font_file(true));
  return bold ? heavy : regular;
}

FontMetrics::FontMetrics(const std::string& ttf_file) {
  std::error_code ec;
  // Each early return leaves the table empty, average_ at 500 and available_ false.
  if (!std::filesystem::is_regular_file(ttf_file, ec)) return;
  // The font name and handle belong to this document, so they are used only while it lives; the
  // deleter frees it on every way out.
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> doc(
      HPDF_New(ignore_errors, nullptr), [](HPDF_Doc d) { HPDF_Free(d); });
  if (!doc) return;
  // Has to come before HPDF_GetFont, which otherwise does not know the "UTF-8" encoding.
  HPDF_UseUTFEncodings(doc.get());
  const char* name = HPDF_LoadTTFontFromFile(doc.get(), ttf_file.c_str(), HPDF_FALSE);
  if (!name) return;
  HPDF_Font font = HPDF_GetFont(doc.get(), name, "UTF-8");
  if (!font) return;
  widths_.resize(kTable);
  for (char32_t c = 0; c < kTable; ++c)
    widths_[c] = c < 0x20 ? 0 : HPDF_Font_GetUnicodeWidth(font, static_cast<HPDF_UNICODE>(c));
  double sum = 0;
  for (char32_t c = U'a'; c <= U'z'; ++c) sum += widths_[c];
  average_ = sum / 26;
  available_ = average_ > 0;
  // With no usable letter widths the average returns to 500, so a character is 5 points wide at
  // size 10.
  if (!available_) average_ = 500;
}

double FontMetrics::advance(char32_t c) const {
  // A stored width of 0 counts as no glyph and falls through to the average; control characters
  // stay at 0.
  if (c < widths_.size() && widths_[c] > 0) return widths_[c];
  return c < 0x20 ? 0 : average_;
}

double FontMetrics::text_width(std::string_view utf8, double size) const {
  double w = 0;
  for (char32_t c : decode_utf8(utf8)) w += advance(c);
  return w * size / 1000.0;
}

double FontMetrics::average_char_width(double size) const { return average_ * size / 1000.0; }

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes; 9 marks a byte that cannot begin a sequence.
    const size_t n = b < 0x80             ? 0
                     : (b & 0xE0) == 0xC0 ? 1
                     : (b & 0xF0) == 0xE0 ? 2
                     : (b & 0xF8) == 0xF0 ? 3
                                          : 9;
    bool ok = n < 9 && i + n < s.size();
    // Keeps the lead byte's payload bits. For C8 99, 0x08 shifted by 6 and joined with 0x19 gives
    // U+0219.
    char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; ok && k <= n; ++k) {
      const auto x = static_cast<unsigned char>(s[i + k]);
      if ((x & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (x & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only one byte is skipped, so decoding resumes at the next one. A text ending in the cut
      // sequence E2 82 gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(c);
    i += n + 1;
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace output
