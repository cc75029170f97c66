#include "runtime/value/codepage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "runtime/value/codepage_tables.h"

namespace rt::cp {
namespace {

using detail::PageTable;

// Every page with its table; the first is the one an unknown value falls back to.
struct PageEntry {
  CodePage page;
  const PageTable* table;
};
constexpr PageEntry kPages[] = {
    {CodePage::Cp1250, &detail::k1250}, {CodePage::Cp437, &detail::k437},
    {CodePage::Cp850, &detail::k850},   {CodePage::Cp852, &detail::k852},
    {CodePage::Cp866, &detail::k866},   {CodePage::Cp1251, &detail::k1251},
    {CodePage::Cp1252, &detail::k1252}, {CodePage::Cp1253, &detail::k1253},
    {CodePage::Cp1254, &detail::k1254}, {CodePage::Cp1257, &detail::k1257},
};
constexpr size_t kPageCount = std::size(kPages);

size_t index_of(CodePage page) {
  for (size_t i = 0; i < kPageCount; ++i) {
    if (kPages[i].page == page) return i;
  }
  return 0;
}

const PageTable& table(CodePage page) { return *kPages[index_of(page)].table; }

// Code point -> byte of one page, sorted by code point.
using Reverse = std::vector<std::pair<char32_t, uint8_t>>;

Reverse build_reverse(const PageTable& t) {
  Reverse r;
  r.reserve(256);
  for (int b = 0; b < 256; ++b) r.emplace_back(t.unicode[b], static_cast<uint8_t>(b));
  // A code point that two bytes decode to goes back to the first of them.
  std::stable_sort(r.begin(), r.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  r.erase(std::unique(r.begin(), r.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first; }),
          r.end());
  return r;
}

const Reverse& reverse(CodePage page) {
  static const std::array<Reverse, kPageCount> all = [] {
    std::array<Reverse, kPageCount> a;
    for (size_t i = 0; i < kPageCount; ++i) a[i] = build_reverse(*kPages[i].table);
    return a;
  }();
  return all[index_of(page)];
}

// Letters a page may lack, written with what it is likely to have: the Romanian
// comma-below letters as their cedilla forms.
char32_t substitute(char32_t c) {
  switch (c) {
    case U'\u0218':
      return U'\u015E';  // Ș -> Ş
    case U'\u0219':
      return U'\u015F';  // ș -> ş
    case U'\u021A':
      return U'\u0162';  // Ț -> Ţ
    case U'\u021B':
      return U'\u0163';  // ț -> ţ
    default:
      return c;
  }
}

void append_utf8(std::string& out, char32_t c) {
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

// Decodes one UTF-8 sequence at s[i]; an invalid one gives nothing and consumes one byte.
bool decode_utf8(std::string_view s, size_t& i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    ++i;
    return true;
  }
  int len;
  char32_t c;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += static_cast<size_t>(len);
  out = c;
  return true;
}

}  // namespace

std::string to_utf8(std::string_view bytes, CodePage page) {
  const PageTable& t = table(page);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char b : bytes) append_utf8(out, t.unicode[static_cast<unsigned char>(b)]);
  return out;
}

std::string from_utf8(std::string_view utf8, CodePage page) {
  const Reverse& r = reverse(page);
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c;
    if (!decode_utf8(utf8, i, c)) {
      out += '?';
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    c = substitute(c);
    auto it = std::lower_bound(r.begin(), r.end(), c,
                               [](const auto& e, char32_t v) { return e.first < v; });
    out += it != r.end() && it->first == c ? static_cast<char>(it->second) : '?';
  }
  return out;
}

char upper(char c, CodePage page) {
  return static_cast<char>(table(page).upper[static_cast<unsigned char>(c)]);
}

char lower(char c, CodePage page) {
  return static_cast<char>(table(page).lower[static_cast<unsigned char>(c)]);
}

std::string upper(std::string_view s, CodePage page) {
  const PageTable& t = table(page);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(t.upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string lower(std::string_view s, CodePage page) {
  const PageTable& t = table(page);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(t.lower[static_cast<unsigned char>(c)]);
  return out;
}

bool is_alpha(char c, CodePage page) {
  const auto b = static_cast<unsigned char>(c);
  return (table(page).alpha[b / 8] >> (b % 8)) & 1;
}

namespace {
constexpr std::pair<uint8_t, CodePage> kMarks[] = {
    {0x01, CodePage::Cp437},  {0x02, CodePage::Cp850},  {0x03, CodePage::Cp1252},
    {0x64, CodePage::Cp852},  {0x65, CodePage::Cp866},  {0xC8, CodePage::Cp1250},
    {0xC9, CodePage::Cp1251}, {0xCA, CodePage::Cp1254}, {0xCB, CodePage::Cp1253},
    {0xCC, CodePage::Cp1257},
};
}  // namespace

std::optional<CodePage> from_dbf_mark(uint8_t mark) {
  for (const auto& [m, p] : kMarks) {
    if (m == mark) return p;
  }
  return std::nullopt;
}

uint8_t dbf_mark(CodePage page) {
  for (const auto& [m, p] : kMarks) {
    if (p == page) return m;
  }
  return 0;
}

}  // namespace rt::cp
