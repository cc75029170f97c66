// Byte-order access to index pages and headers, which the index code holds as unsigned
// bytes: the table layer's helpers (runtime/dbf/bytes.h) for uint8_t images.
#pragma once

#include <cstdint>

#include "runtime/dbf/bytes.h"

namespace rt::cdx {

inline uint16_t get_le16(const uint8_t* p) {
  return dbf::get_u16(reinterpret_cast<const char*>(p));
}
inline uint32_t get_le32(const uint8_t* p) {
  return dbf::get_u32(reinterpret_cast<const char*>(p));
}
inline uint32_t get_be32(const uint8_t* p) {
  return dbf::get_be32(reinterpret_cast<const char*>(p));
}
inline void put_le16(uint8_t* p, uint16_t v) { dbf::put_u16(reinterpret_cast<char*>(p), v); }
inline void put_le32(uint8_t* p, uint32_t v) { dbf::put_u32(reinterpret_cast<char*>(p), v); }
inline void put_be32(uint8_t* p, uint32_t v) { dbf::put_be32(reinterpret_cast<char*>(p), v); }

}  // namespace rt::cdx
