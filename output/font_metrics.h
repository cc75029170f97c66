// output::FontMetrics: advance widths of the font that pages are drawn and embedded with
// (DejaVu Sans, regular and bold, of the system's font folder), read once through the PDF
// library so that wrapping, "characters that fit" and the PDF agree to the glyph. The tables
// are filled at construction and never change; dejavu() gives the shared read-only pair.
// Without the font file, widths fall back to half an em per character and available() is false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace output {

class FontMetrics {
 public:
  // The font file of the regular or bold face.
  static std::string font_file(bool bold);
  static const FontMetrics& dejavu(bool bold);

  explicit FontMetrics(const std::string& ttf_file);
  bool available() const { return available_; }
  // Width in points of UTF-8 text at `size` points.
  double text_width(std::string_view utf8, double size) const;
  // Width in points of one character at `size`.
  double char_width(char32_t c, double size) const { return advance(c) * size / 1000.0; }
  // The width of an average lower-case letter, in points at `size`.
  double average_char_width(double size) const;

 private:
  double advance(char32_t c) const;  // in 1/1000 em
  bool available_ = false;
  std::vector<double> widths_;  // code points below kTable
  double average_ = 500;
};

// Code points of UTF-8 text; a malformed byte stands for itself as U+FFFD.
std::u32string decode_utf8(std::string_view utf8);
std::string encode_utf8(std::u32string_view text);

}  // namespace output
