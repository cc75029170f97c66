// Conversion between a field's bytes in a record and an rt::Value, for every field type but
// the memo contents (a memo field's bytes are a block pointer, see memo_pointer()).
// Nulls are the caller's business (the null flags live in another field).
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"
#include "runtime/value/value.h"

namespace rt::dbf {

// `raw` is the field's bytes; `length_flag` is the V/Q length bit (value shorter than width).
// Errors (a number field that holds no number or one too large for its decimals, an
// impossible date, a V/Q length beyond the width, `raw` narrower than the type's fixed size)
// name `file` and the field (err::kTableDamaged); nothing throws.
// The value goes into `out` (no Result wrapper: scans decode millions of fields).
Status decode_field(std::string_view file, const Field& f, std::string_view raw, bool length_flag,
                    Value& out);

// Writes v into the field's bytes `dst` (width bytes). Sets `length_flag` for a V/Q value
// shorter than the width. Text longer than the field is cut; a number that does not fit is
// refused (err::kNumericOverflow), a value of another type too (err::kDataTypeMismatch); a
// field narrower than its type's fixed size is refused (err::kTableDamaged) unwritten.
Status encode_field(std::string_view file, const Field& f, const Value& v, char* dst,
                    bool& length_flag);

// The blank bytes of a field: spaces for text and number types, zeros for binary ones.
void blank_field(const Field& f, char* dst);

// A memo field's block number (0: no memo), in either convention (4-byte binary or 10
// ASCII digits); nullopt when the digits are not a number or one past 32 bits.
std::optional<uint32_t> memo_pointer(const Field& f, std::string_view raw);
void put_memo_pointer(const Field& f, uint32_t block, char* dst);

}  // namespace rt::dbf
