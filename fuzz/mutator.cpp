/*
 * Damages a byte string or a text in place with a few random edits drawn from the caller's Rng.
 * mutate_bytes and mutate_text choose how many rounds to run and hand each one to one_binary or
 * one_text, which picks a single kind of edit; an edit whose needs are not met leaves the input as
 * it is. Binary edits find fields through the hints, text edits find their places through tokens,
 * whose pieces cover the text without gaps. The size limit is applied after an edit, so one round
 * may overshoot it for a moment.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <cctype>

namespace fuzz {

namespace {

// Edges of the signed and unsigned 8, 16 and 32-bit ranges. write_int keeps just the low bytes, so
// in a 2-byte field 0xFFFFFFFF is stored as 0xFFFF and 0x80000000 as 0.
constexpr uint64_t kInteresting[] = {
    0,      1,      2,      0x7F,    0x80,       0xFF,       0x100,      0x1FF,      0x200,
    0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
constexpr uint8_t kInterestingBytes[] = {0,    1,   0x7F, 0x80, 0xFF, ' ', '0', '9', '*', 0x1A,
                                         0x0D, '-', '.',  'C',  'N',  'M', 'I', 'T', 'V', 'Q'};
// Numbers a text reader may choke on.
constexpr std::string_view kOddNumbers[] = {"0",
                                            "-0",
                                            "1e308",
                                            "1e-308",
                                            "1e999",
                                            "-1e999",
                                            "2147483647",
                                            "2147483648",
                                            "-2147483649",
                                            "4294967296",
                                            "9223372036854775807",
                                            "9223372036854775808",
                                            "-9223372036854775809",
                                            "99999999999999999999999999999999999999",
                                            "170141183460469231731687303715884105728",
                                            "0.00000000000000000000000000000000001",
                                            "1.7976931348623157e308",
                                            ".5",
                                            "5.",
                                            "1e",
                                            "1e+",
                                            "0x7FFFFFFF",
                                            "$1",
                                            "1.2.3",
                                            "00000000000000000000001",
                                            "-.0e-0"};
// What a repetition repeats: brackets, operators and calls that nest.
constexpr std::string_view kRepeatOpen[] = {
    "(", "[", "{", "-", "+", "!", "NOT ", ".NOT.", "-(", "UPPER(", "IIF(.T.,", "a[", "(SELECT "};
constexpr std::string_view kRepeatChain[] = {"+1",      "-1", "*2",   "^2", "**2",   " AND .T.",
                                             " OR .F.", "=1", "$'a'", ",1", "||'x'", ".x"};
// The null byte at the end needs its length spelled out: built from the literal alone, the view
// would stop at the null and be empty.
constexpr std::string_view kStray[] = {"'",  "\"", "[",  "]",    "(",
                                       ")",  "{",  "}",  "&",    "<<",
                                       ">>", ";",  "\\", "\n",   "\r\n",
                                       "\t", "?",  ".",  ",",    "^",
                                       "--", "/*", "*/", "\x1A", std::string_view("\0", 1)};

// The result may be n itself, which makes an insertion append; with n = 0 it is 0.
size_t pos_in(size_t n, Rng& rng) { return rng.below(n + 1); }

// The caller must make sure that at + size stays within b. The bytes 01 02 give 0x0102 when be is
// set and 0x0201 when it is not.
uint64_t read_int(const std::string& b, size_t at, int size, bool be) {
  uint64_t v = 0;
  for (int i = 0; i < size; ++i) {
    // Going through uint8_t stops a negative char from being sign-extended, which would fill the
    // higher bytes of v with ones.
    const uint64_t byte = static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    v |= be ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
  }
  return v;
}

// The inverse of read_int, with the same precondition. Bits of v above the field are dropped, so
// field_value and write_hint may let their arithmetic wrap: 0 - 1 in a 2-byte field is stored as
// FF FF.
void write_int(std::string& b, size_t at, int size, bool be, uint64_t v) {
  for (int i = 0; i < size; ++i) {
    const int shift = be ? 8 * (size - 1 - i) : 8 * i;
    b[at + static_cast<size_t>(i)] = static_cast<char>(v >> shift);
  }
}

// A value for a field that now holds `old` in a file of `file_size` bytes.
uint64_t field_value(uint64_t old, size_t file_size, Rng& rng) {
  // Three draws in eight take a fixed edge value; the other five kinds get one each and mostly
  // start from what the field or the file holds now, so that the damage stays plausible.
  switch (rng.below(8)) {
    case 0:
    case 1:
    case 2:
      return rng.pick(kInteresting);
    case 3:
      return rng.one_in(2) ? old + 1 : old - 1;
    case 4:
      return rng.one_in(2) ? old + rng.between(2, 600) : old - rng.between(2, 600);
    case 5: {
      const uint64_t s = file_size;
      // The three outcomes are about equally likely: a third for s, then half of the remaining two
      // thirds for s + 1 and for s - 1.
      return rng.one_in(3) ? s : (rng.one_in(2) ? s + 1 : s - 1);
    }
    case 6:
      return rng.one_in(2) ? old * 2 : old / 2;
    default:
      return rng.next();
  }
}

// Rewrites one field without changing the length of b. The nudge flag matters for integer fields;
// a digits field gets one of the five kinds of text below either way.
void write_hint(std::string& b, const Hint& h, Rng& rng, bool nudge) {
  // Hints describe the input as it was before the first round. An earlier round may have cut b
  // short, so a field that no longer fits is skipped.
  if (h.offset + h.size > b.size()) return;
  if (h.digits) {
    std::string digits;
    switch (rng.below(5)) {
      case 0:
        digits = std::to_string(rng.pick(kInteresting));
        break;
      case 1:
        digits = "-1";
        break;
      case 2:
        digits = std::to_string(rng.below(64));
        break;
      case 3:
        digits = std::string(h.size, static_cast<char>(rng.pick(kInterestingBytes)));
        break;
      default:
        digits = std::to_string(rng.next());
    }
    // Too long a number keeps its leading characters: 2147483647 in a field of 3 becomes 214. A
    // short one is padded on the left, so -1 in a field of 10 follows eight blanks or zeros.
    if (digits.size() > h.size) digits.resize(h.size);
    std::string field(h.size - digits.size(), rng.one_in(2) ? ' ' : '0');
    field += digits;
    b.replace(h.offset, h.size, field);
    return;
  }
  const uint64_t old = read_int(b, h.offset, h.size, h.big_endian);
  const uint64_t v = nudge ? (rng.one_in(2) ? old + 1 : old - 1) : field_value(old, b.size(), rng);
  write_int(b, h.offset, h.size, h.big_endian, v);
}

std::string filler(size_t n, Rng& rng) {
  std::string s(n, '\0');
  // The kind is drawn once for the whole run, so the first three kinds give a uniform run; the
  // last one draws a new byte at each step.
  const int kind = static_cast<int>(rng.below(4));
  for (char& c : s) {
    switch (kind) {
      case 0:
        c = '\0';
        break;
      case 1:
        c = static_cast<char>(0xFF);
        break;
      case 2:
        c = ' ';
        break;
      default:
        c = static_cast<char>(rng.next());
    }
  }
  return s;
}

void one_binary(std::string& b, const std::vector<Hint>& hints, std::string_view donor,
                size_t max_size, Rng& rng) {
  const size_t n = b.size();
  // Empty input goes straight to the insertion. The other cases index or divide up existing bytes
  // and count on n being at least 1.
  switch (n == 0 ? 7 : rng.below(15)) {
    case 0:  // bit flip
      b[rng.below(n)] ^= static_cast<char>(1u << rng.below(8));
      break;
    case 1:  // an interesting byte
      b[rng.below(n)] = static_cast<char>(rng.pick(kInterestingBytes));
      break;
    case 2:
    case 3:
    case 4:  // a field the reader trusts
      if (!hints.empty() && !rng.one_in(5)) {
        write_hint(b, rng.pick(hints), rng, false);
      } else {
        const int size = rng.one_in(3) ? 2 : 4;
        // Without this check the subtraction below would wrap around for inputs shorter than the
        // field. With n equal to size the one possible offset is 0.
        if (n < static_cast<size_t>(size)) break;
        const size_t at = rng.below(n - static_cast<size_t>(size) + 1);
        Hint h{at, static_cast<uint8_t>(size), rng.one_in(4), false};
        write_hint(b, h, rng, false);
      }
      break;
    case 5:  // a size one off
      if (!hints.empty()) write_hint(b, rng.pick(hints), rng, true);
      break;
    case 6: {  // cut short: anywhere, near the end, or at a field
      size_t at = rng.below(n);
      // This removes 1 to n bytes from the end, mostly just a few, since small_or_large favours
      // short lengths. The hint on the next line, when drawn, overrides both earlier choices and
      // cuts right before a field.
      if (rng.one_in(2)) at = n - std::min(n, rng.small_or_large(n));
      if (!hints.empty() && rng.one_in(3)) at = std::min(n, rng.pick(hints).offset);
      b.resize(at);
      break;
    }
    case 7: {  // new bytes inserted
      const size_t len = rng.small_or_large(1024);
      b.insert(pos_in(n, rng), filler(len, rng));
      break;
    }
    case 8:
    case 9: {  // a chunk repeated elsewhere
      const size_t from = rng.below(n);
      const size_t len = rng.small_or_large(std::min<size_t>(n - from, 4096));
      // The chunk is copied out first because the edits below move or overwrite the bytes it came
      // from.
      const std::string chunk = b.substr(from, len);
      if (rng.one_in(2)) {
        b.insert(pos_in(n, rng), chunk);
      } else {
        const size_t to = rng.below(n);
        // Both lengths are clipped to the room after to, so the size stays the same. With n = 10,
        // to = 7 and a chunk of 6, three bytes are replaced by the first three of the chunk.
        b.replace(to, std::min(chunk.size(), n - to), chunk.substr(0, n - to));
      }
      break;
    }
    case 10: {  // a chunk removed
      const size_t from = rng.below(n);
      // Starting at 0 this may remove the whole input; the next round then takes the insertion
      // case.
      b.erase(from, rng.small_or_large(n - from));
      break;
    }
    case 11: {  // a chunk of another seed, over or into this one
      if (donor.empty()) break;
      const size_t from = rng.below(donor.size());
      const size_t len = rng.small_or_large(std::min<size_t>(donor.size() - from, 4096));
      const std::string chunk(donor.substr(from, len));
      if (rng.one_in(2) && from < n) {
        // The chunk lands at the offset it had in the donor, so that parts with a fixed place,
        // such as a header, replace their counterparts. A from beyond the end of b leads to the
        // insertion instead.
        b.replace(from, std::min(len, n - from), chunk.substr(0, n - from));
      } else {
        b.insert(pos_in(n, rng), chunk);
      }
      break;
    }
    case 12:  // grown at the end
      b += filler(rng.small_or_large(2048), rng);
      break;
    case 13: {  // a run of one byte
      const size_t from = rng.below(n);
      const size_t len = std::min(n - from, rng.small_or_large(256));
      std::fill_n(b.begin() + static_cast<long>(from), len,
                  static_cast<char>(rng.pick(kInterestingBytes)));
      break;
    }
    default:  // two fields at once: a count and what it counts go wrong together
      if (hints.size() >= 2) {
        write_hint(b, rng.pick(hints), rng, false);
        write_hint(b, rng.pick(hints), rng, false);
      }
  }
  // Trimming in each round keeps the growth of one round from feeding the next. At the limit,
  // inserted bytes push the tail out.
  if (b.size() > max_size) b.resize(max_size);
}

// Bytes from 0x80 up count as name characters, which keeps the multi-byte letters of UTF-8 inside
// one token. The cast is needed because isalnum is undefined for negative values.
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Offsets where a token starts, plus the end.
std::vector<size_t> boundaries(std::string_view text) {
  std::vector<size_t> at;
  size_t pos = 0;
  for (std::string_view t : tokens(text)) {
    at.push_back(pos);
    // Summing the lengths gives true offsets just because tokens leaves nothing out: "ab +1"
    // yields 0, 2, 3, 4 and 5. Empty text yields a single 0, so the result has at least one entry.
    pos += t.size();
  }
  at.push_back(pos);
  return at;
}

void one_text(std::string& s, const std::vector<std::string_view>& dictionary,
              std::string_view donor, Rng& rng) {
  // These offsets describe s before the edit. A case that makes two changes has to do the later
  // position first, or the earlier change would shift the second offset.
  const std::vector<size_t> at = boundaries(s);
  const size_t count = at.size() - 1;  // tokens
  auto any_boundary = [&] { return at[rng.below(at.size())]; };
  auto word = [&]() -> std::string {
    std::string w(dictionary.empty() ? std::string_view("x") : rng.pick(dictionary));
    // The blanks keep the word from fusing with a neighbouring name or number.
    if (rng.one_in(3)) w = " " + w + " ";
    return w;
  };
  switch (rng.below(14)) {
    case 0:
    case 1:  // a dictionary token inserted
      s.insert(any_boundary(), word());
      break;
    case 2:
    case 3:  // a token replaced by a dictionary token
      if (count > 0) {
        const size_t i = rng.below(count);
        s.replace(at[i], at[i + 1] - at[i], word());
      } else {
        s = word();
      }
      break;
    case 4:  // tokens removed
      if (count > 0) {
        const size_t i = rng.below(count);
        const size_t j = std::min(count, i + rng.small_or_large(4));
        s.erase(at[i], at[j] - at[i]);
      }
      break;
    case 5:  // tokens repeated
      if (count > 0) {
        const size_t i = rng.below(count);
        const size_t j = std::min(count, i + rng.small_or_large(6));
        const std::string piece = s.substr(at[i], at[j] - at[i]);
        std::string rep;
        // The limit of 2000 is drawn one time in eight, and small_or_large then still tends to a
        // short count. The copies go after the original piece.
        for (size_t k = rng.small_or_large(rng.one_in(8) ? 2000 : 4); k > 0; --k) rep += piece;
        s.insert(at[j], rep);
      }
      break;
    case 6: {  // tokens wrapped in nesting, now and then very deep
      // A depth above 64 needs both the limit of 50000 and the wide range inside small_or_large,
      // which is about one wrap in 48 (6 times 8).
      const size_t depth = rng.small_or_large(rng.one_in(6) ? 50000 : 40);
      const std::string_view open = rng.pick(kRepeatOpen);
      // The closer follows from the last character of the opener: UPPER( gets a round bracket and
      // a[ a square one, while NOT and IIF(.T., get none and are just repeated.
      std::string close_one = open.back() == '('   ? ")"
                              : open.back() == '[' ? "]"
                              : open.back() == '{' ? "}"
                                                   : "";
      if (rng.one_in(4)) close_one.clear();  // unbalanced on purpose
      size_t i = any_boundary(), j = any_boundary();
      if (i > j) std::swap(i, j);
      std::string closing;
      for (size_t k = 0; k < depth && !close_one.empty(); ++k) closing += close_one;
      std::string opening;
      for (size_t k = 0; k < depth; ++k) opening += open;
      // The closers go in first: j is not before i, so the offset i still holds for the openers.
      // With i equal to j the result is an empty nest.
      s.insert(j, closing);
      s.insert(i, opening);
      break;
    }
    case 7: {  // a long chain of one operator
      const std::string_view link = rng.pick(kRepeatChain);
      std::string chain;
      for (size_t k = rng.small_or_large(rng.one_in(6) ? 50000 : 30); k > 0; --k) chain += link;
      s.insert(any_boundary(), chain);
      break;
    }
    case 8: {  // a huge or odd number
      std::string number;
      if (rng.one_in(3)) {
        number = std::string(rng.small_or_large(400), static_cast<char>('0' + rng.below(10)));
        // The point may also land before the first digit or after the last one.
        if (rng.one_in(2)) number.insert(rng.below(number.size() + 1), ".");
        if (rng.one_in(3)) number = "-" + number;
      } else {
        number = rng.pick(kOddNumbers);
      }
      // The value count stands for no number chosen. Each token that starts with a digit wins a
      // coin toss and the last winner stays, so of three numbers the last is taken half the time,
      // the middle a quarter and the first an eighth; otherwise the new number is inserted.
      size_t numeric = count;
      for (size_t k = 0; k < count; ++k)
        if (std::isdigit(static_cast<unsigned char>(s[at[k]])) && rng.one_in(2)) numeric = k;
      if (numeric < count)
        s.replace(at[numeric], at[numeric + 1] - at[numeric], number);
      else
        s.insert(any_boundary(), number);
      break;
    }
    case 9:  // a stray quote, bracket or control character
      // The second choice may fall inside a token, for example in the middle of a quoted text or a
      // multi-byte letter.
      s.insert(rng.one_in(2) ? any_boundary() : rng.below(s.size() + 1),
               std::string(rng.pick(kStray)));
      break;
    case 10:  // a byte changed
      if (!s.empty()) {
        char& c = s[rng.below(s.size())];
        c = rng.one_in(2) ? static_cast<char>(rng.next())
                          : static_cast<char>(c ^ (1 << rng.below(8)));
      }
      break;
    case 11: {  // the head of this text with the tail of another
      if (donor.empty()) break;
      const std::vector<size_t> dat = boundaries(donor);
      // The donor is cut at its own token boundaries. Boundary 0 here drops the whole head, and
      // the donor's last boundary adds nothing.
      s = s.substr(0, any_boundary()) + std::string(donor.substr(dat[rng.below(dat.size())]));
      break;
    }
    case 12: {  // a long text in quotes
      const std::string body(rng.small_or_large(rng.one_in(4) ? 70000 : 300), 'x');
      s.insert(any_boundary(), rng.one_in(2) ? "'" + body + "'" : "\"" + body + "\"");
      break;
    }
    default:  // two tokens swapped
      if (count >= 2) {
        size_t i = rng.below(count), j = rng.below(count);
        if (i > j) std::swap(i, j);
        if (i == j) break;
        const std::string a = s.substr(at[i], at[i + 1] - at[i]);
        const std::string b = s.substr(at[j], at[j + 1] - at[j]);
        // The later token is replaced first, so at[i] stays valid when the lengths differ: "a+bb"
        // becomes "a+a" and then "bb+a".
        s.replace(at[j], b.size(), a);
        s.replace(at[i], a.size(), b);
      }
  }
}

}  // namespace

// Half the calls make one edit, the rest 2 to 8 on top of each other. The donor must not be a view
// of bytes itself, because an edit may reallocate that string and leave the view dangling for the
// next round.
void mutate_bytes(std::string& bytes, const std::vector<Hint>& hints, std::string_view donor,
                  size_t max_size, Rng& rng) {
  const size_t rounds = rng.one_in(2) ? 1 : rng.between(2, 8);
  for (size_t i = 0; i < rounds; ++i) one_binary(bytes, hints, donor, max_size, rng);
}

void mutate_text(std::string& text, const std::vector<std::string_view>& dictionary,
                 std::string_view donor, size_t max_size, Rng& rng) {
  const size_t rounds = rng.one_in(2) ? 1 : rng.between(2, 6);
  for (size_t i = 0; i < rounds; ++i) {
    one_text(text, dictionary, donor, rng);
    // The cut goes by bytes and may split a token, a quoted text or a multi-byte letter. Doing it
    // in each round also bounds the work of splitting the text again.
    if (text.size() > max_size) text.resize(max_size);
  }
}

// The pieces are views into text, so its storage must outlive them and stay unchanged.
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    // Taking at least one character per step guarantees progress and makes any other character a
    // token of its own.
    size_t j = i + 1;
    const char c = text[i];
    if (is_name_char(c)) {
      // A point continues a token just when the token began with a digit: 1.2.3 is one token, a.b
      // is three, and .5 is a point followed by 5.
      while (j < text.size() && (is_name_char(text[j]) || text[j] == '.') &&
             !(text[j] == '.' && !std::isdigit(static_cast<unsigned char>(c))))
        ++j;
    } else if (c == '\'' || c == '"') {
      while (j < text.size() && text[j] != c) ++j;
      // A closing quote belongs to the token. Without one, the token runs to the end of the text.
      // A doubled quote is not special, so 'a''b' gives two tokens.
      if (j < text.size()) ++j;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      while (j < text.size() &&
             (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r'))
        ++j;
    }
    out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace fuzz
