#include "runtime/odbc/column_types.h"

#include <algorithm>

namespace rt::odbc {

Column map_column(const ServerColumn& c, bool as_logical) {
  Column out;
  out.name = c.name;
  out.nullable = c.nullable;
  const int size = static_cast<int>(std::min<SQLULEN>(c.size, 1u << 30));
  switch (c.sql_type) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      out.type = Type::Numeric;
      out.decimals = std::clamp<int>(c.digits, 0, Decimal::kMaxScale);
      out.width = size + 1 + (c.digits > 0 ? 1 : 0);
      break;
    case SQL_BIT:
      out.type = Type::Logical;
      out.width = 1;
      break;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
      if (as_logical) {
        out.type = Type::Logical;
        out.width = 1;
      } else if (c.sql_type == SQL_INTEGER && c.is_unsigned) {
        out.type = Type::Numeric;
        out.width = 11;
      } else {
        out.type = Type::Integer;
        out.width = 4;
      }
      break;
    case SQL_BIGINT:
      out.type = Type::Numeric;
      out.width = 20;
      break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      out.type = Type::Double;
      out.width = 8;
      out.decimals = 0;
      break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
      if (size > 0 && size <= kMaxCharWidth) {
        out.type = Type::Character;
        out.width = size;
      } else {
        out.type = Type::Memo;
        out.width = 4;
      }
      break;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      out.type = Type::Memo;
      out.width = 4;
      break;
    case SQL_TYPE_DATE:
    case SQL_DATE:
      out.type = Type::Date;
      out.width = 8;
      break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      out.type = Type::DateTime;
      out.width = 8;
      break;
    case SQL_TYPE_TIME:
    case SQL_TIME:
      out.type = Type::Character;
      out.width = 8;
      break;
    case SQL_BINARY:
    case SQL_VARBINARY:
      if (size > 0 && size <= kMaxCharWidth) {
        out.type = Type::Varbinary;
        out.width = size;
      } else {
        out.type = Type::Blob;
        out.width = 4;
      }
      break;
    case SQL_LONGVARBINARY:
      out.type = Type::Blob;
      out.width = 4;
      break;
    default:
      // Anything else (GUIDs, intervals, types the driver adds) is kept as its text.
      out.type = size > 0 && size <= kMaxCharWidth ? Type::Character : Type::Memo;
      out.width = out.type == Type::Character ? size : 4;
      break;
  }
  return out;
}

bool is_long(const Column& c) { return c.type == Type::Memo || c.type == Type::Blob; }

}  // namespace rt::odbc
