// The property memo of one object of a database container: a run of properties, each
//   4 bytes  length of the whole property, little-endian (these 7 header bytes included)
//   2 bytes  1
//   1 byte   property id
//   n bytes  value: texts end with a NUL; logicals are one byte 0/1; numbers four bytes,
//            most significant first
// decode() keeps every property as read, known or not, so an object rewritten keeps what
// we do not interpret; a length that runs past the memo is an error naming the object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::dbc {

// Property ids, as the container stores them.
namespace prop {
inline constexpr uint8_t kPath = 0x01;   // table: file name, relative to the container
inline constexpr uint8_t kClass = 0x02;  // table: 1
inline constexpr uint8_t kComment = 0x07;
inline constexpr uint8_t kDefaultValue = 0x0B;     // field
inline constexpr uint8_t kChildTag = 0x0D;         // relation
inline constexpr uint8_t kIsUnique = 0x11;         // index: candidate / primary
inline constexpr uint8_t kParentTable = 0x12;      // relation
inline constexpr uint8_t kParentTag = 0x13;        // relation
inline constexpr uint8_t kPrimaryKey = 0x14;       // table: tag of the primary key
inline constexpr uint8_t kVersion = 0x18;          // database
inline constexpr uint8_t kDataSource = 0x1D;       // connection: ODBC data source name
inline constexpr uint8_t kConnectName = 0x20;      // view: named connection
inline constexpr uint8_t kUpdateName = 0x23;       // view field: server table.column
inline constexpr uint8_t kKeyField = 0x26;         // view field
inline constexpr uint8_t kShareConnection = 0x28;  // view
inline constexpr uint8_t kSourceType = 0x29;       // view: 1 local, 2 remote
inline constexpr uint8_t kSql = 0x2A;              // view
inline constexpr uint8_t kTables = 0x2B;           // view: updatable tables
inline constexpr uint8_t kSendUpdates = 0x2C;      // view
inline constexpr uint8_t kUpdatable = 0x2D;        // view field
inline constexpr uint8_t kDataType = 0x2F;         // view field: type text ("N(14,4)", "L")
inline constexpr uint8_t kWhereType = 0x30;        // view: 1 key, 2 key+updatable, 3 key+modified
inline constexpr uint8_t kConnectString = 0x42;    // connection
inline constexpr uint8_t kPassword = 0x48;         // connection
inline constexpr uint8_t kUserId = 0x4A;           // connection
inline constexpr uint8_t kDatabase = 0x4F;         // connection
}  // namespace prop

class PropertyList {
 public:
  // `where` names the container and object in errors.
  static Result<PropertyList> decode(std::string_view memo, std::string_view where);
  std::string encode() const;

  bool has(uint8_t id) const { return find(id) != nullptr; }
  std::optional<std::string> text(uint8_t id) const;
  std::optional<bool> flag(uint8_t id) const;
  std::optional<int32_t> number(uint8_t id) const;
  const std::string* raw(uint8_t id) const { return find(id); }

  void set_text(uint8_t id, std::string_view v);
  void set_flag(uint8_t id, bool v);
  void set_number(uint8_t id, int32_t v);
  void set_raw(uint8_t id, std::string v);

  bool empty() const { return items_.empty(); }

 private:
  const std::string* find(uint8_t id) const;
  std::vector<std::pair<uint8_t, std::string>> items_;  // in file order
};

}  // namespace rt::dbc
