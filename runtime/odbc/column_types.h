// How server column types become the platform's field types, and back for parameters.
//   DECIMAL/NUMERIC(p,s)   N(w,s): w = p, plus one for the sign, plus one for the point;
//                          s at most Decimal::kMaxScale (values are rounded to it)
//   TINYINT..INT           I; INT UNSIGNED and BIGINT N(11,0) / N(20,0)
//   FLOAT/DOUBLE/REAL      B
//   CHAR/VARCHAR(n)        C(n) up to 254 characters, M beyond; TEXT types M
//   DATE / DATETIME, TIMESTAMP   D / T; the server's zero dates read as the empty date
//   TIME                   C(8)
//   BIT                    L; TINYINT also L when the caller's catalogue declares it so
//   BINARY/VARBINARY(n)    Q(n) up to 254 bytes, BLOB types W
// Text crosses as UTF-8 and is converted to and from the cursor's code page.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string_view>

#include "runtime/odbc/result_set.h"

namespace rt::odbc {

inline constexpr int kMaxCharWidth = 254;

// What the driver says about one result column.
struct ServerColumn {
  std::string name;
  SQLSMALLINT sql_type = SQL_UNKNOWN_TYPE;
  SQLULEN size = 0;  // characters, digits or bytes per ODBC's column size
  SQLSMALLINT digits = 0;
  bool nullable = true;
  bool is_unsigned = false;
};

// The field a server column becomes; `as_logical` when the catalogue declares the column
// logical (a TINYINT(1) flag).
Column map_column(const ServerColumn& c, bool as_logical);

// Whether a column's values are fetched in chunks (no fixed buffer bounds them).
bool is_long(const Column& c);

}  // namespace rt::odbc
