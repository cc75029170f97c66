// Index keys as bytes that sort, compared as plain bytes, in the order of their values:
//   C, M, V   the text bytes, cut or padded with blanks to the key length (no collation);
//   N F B Y   8 bytes: the value as a big-endian IEEE double, the sign bit set for values
//             >= 0 and every bit inverted for negative ones;
//   D, T      the same double of the Julian day number (plus the fraction of the day for T;
//             the empty date is day 0);
//   I         4 bytes big-endian, the sign bit inverted;
//   L         one byte, 'T' or 'F'.
// A null value gives a key of zero bytes, so nulls come first.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/base/error.h"
#include "runtime/cdx/node.h"
#include "runtime/value/value.h"

namespace rt::cdx {

enum class KeyKind : char { Text = 'C', Number = 'N', Integer = 'I', Date = 'D', Logical = 'L' };

struct KeyFormat {
  KeyKind kind = KeyKind::Text;
  uint16_t length = 0;

  char pad() const { return kind == KeyKind::Text ? ' ' : '\0'; }
  KeyShape shape() const { return {length, pad()}; }
};

// The format of a tag whose key expression gives `sample` on a blank record. Text keys take
// the sample's length; a zero length is refused (err::kFunctionArgument), as is any type
// that cannot be a key.
Result<KeyFormat> key_format(const Value& sample, const std::string& expression);

// The key of `v` in `format`; a value of another kind is err::kDataTypeMismatch, a number
// outside 32 bits for an integer key err::kNumericOverflow.
Result<std::string> encode_key(const Value& v, const KeyFormat& format);

// What SEEK compares for `v`: for text keys the value's bytes cut to the key length and, when
// `pad` (SET EXACT ON), padded to it; for other kinds the full key. Numbers seek date tags
// and integer tags by value, as the platform allows.
Result<std::string> seek_key(const Value& v, const KeyFormat& format, bool pad);

}  // namespace rt::cdx
