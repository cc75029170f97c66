#include "runtime/odbc/statement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/odbc/column_types.h"
#include "runtime/odbc/conversions.h"
#include "runtime/odbc/diagnostics.h"
#include "runtime/value/ascii.h"
#include "runtime/value/connect_string.h"

namespace rt::odbc {

// One bound parameter's storage; its address must not move between bind and execute.
struct Statement::Param {
  std::string bytes;
  int32_t i32 = 0;
  double dbl = 0;
  SQLLEN ind = 0;
};

// Column-wise storage of one block of rows.
struct Statement::ColumnBuffer {
  SQLSMALLINT c_type = SQL_C_CHAR;
  SQLLEN element = 0;  // bytes per row
  std::vector<char> data;
  std::vector<SQLLEN> ind;
};

namespace {

// With several statements allowed on the link, the driver cuts a text at its semicolons
// before sending it, except for the routine creations it knows; a CREATE TRIGGER is cut
// inside its body, and with a SELECT ... INTO in the body it was even reported as run while
// the server made nothing. Naming the definer, which is the current user by default anyway,
// makes the driver send the text whole.
std::string whole_for_driver(std::string text) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  auto word = [&](std::string_view w) {
    if (text.size() - i < w.size() || !ascii_iequal(std::string_view(text).substr(i, w.size()), w))
      return false;
    const size_t end = i + w.size();
    if (end < text.size() &&
        (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
      return false;
    i = end;
    return true;
  };
  skip_blanks();
  if (!word("create")) return text;
  skip_blanks();
  const size_t at = i;
  if (!word("trigger")) return text;
  text.insert(at, "DEFINER=CURRENT_USER ");
  return text;
}

SQLSMALLINT fetch_c_type(const Column& c) {
  switch (c.type) {
    case Type::Integer:
    case Type::Logical:
      return SQL_C_SLONG;
    case Type::Double:
      return SQL_C_DOUBLE;
    case Type::Varbinary:
    case Type::Blob:
      return SQL_C_BINARY;
    default:
      return SQL_C_CHAR;
  }
}

SQLLEN fetch_element_size(const Column& c) {
  switch (c.type) {
    case Type::Integer:
    case Type::Logical:
      return sizeof(SQLINTEGER);
    case Type::Double:
      return sizeof(double);
    case Type::Numeric:
      return c.width + 8;
    case Type::Date:
    case Type::DateTime:
      return 40;
    case Type::Varbinary:
      return std::max(c.width, 1);
    default:
      return static_cast<SQLLEN>(c.width) * 4 + 1;  // UTF-8 takes up to 4 bytes a character
  }
}

// Whether a text cell of the server comes back unchanged from the cursor's code page.
bool text_kept(const Column& c, const char* data, SQLLEN len, CodePage page) {
  if (len == SQL_NULL_DATA || (c.type != Type::Character && c.type != Type::Memo)) return true;
  std::string_view bytes(data, static_cast<size_t>(len));
  if (std::all_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) == 0; }))
    return true;
  return to_server_text(from_server_text(bytes, page), page) == bytes;
}

// A fetched cell as a value of its column.
Result<Value> to_value(const Column& c, const char* data, SQLLEN len, CodePage page) {
  if (len == SQL_NULL_DATA) return Value::null(c.type);
  std::string_view bytes(data, static_cast<size_t>(len));
  auto bad = [&](std::string_view what) {
    return Error(err::kDataTypeMismatch,
                 fmt::format("Column \"{}\": the server sent \"{}\", not {}", c.name, bytes, what));
  };
  switch (c.type) {
    case Type::Integer: {
      int32_t v;
      std::memcpy(&v, data, sizeof v);
      return Value::integer(v);
    }
    case Type::Logical: {
      int32_t v;
      std::memcpy(&v, data, sizeof v);
      return Value::logical(v != 0);
    }
    case Type::Double: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return Value::dbl(v);
    }
    case Type::Numeric: {
      auto d = parse_server_decimal(bytes);
      if (!d) return bad("a decimal number");
      return Value::numeric(d->scale() < c.decimals ? d->rescale(c.decimals) : *d);
    }
    case Type::Date: {
      auto d = parse_server_date(bytes);
      if (!d) return bad("a date");
      return Value::date(*d);
    }
    case Type::DateTime: {
      auto t = parse_server_datetime(bytes);
      if (!t) return bad("a date-time");
      return Value::datetime(*t);
    }
    case Type::Character: {
      std::string s = from_server_text(bytes, page);
      if (s.size() < static_cast<size_t>(c.width)) s.resize(static_cast<size_t>(c.width), ' ');
      return Value::character(std::move(s));
    }
    case Type::Memo:
      return Value::memo(from_server_text(bytes, page));
    case Type::Varbinary:
    case Type::Blob:
      return Value::binary(c.type, std::string(bytes));
    default:
      return Value::character(from_server_text(bytes, page));
  }
}

}  // namespace

Statement::Statement(Key, Connection& connection, ParsedStatement parsed, StatementOptions options)
    : connection_(connection), parsed_(std::move(parsed)), options_(std::move(options)) {
  options_.fetch_block = std::max<size_t>(options_.fetch_block, 1);
}

Statement::~Statement() { free_handle(); }

void Statement::free_handle() {
  // Handles of a link that was re-made went with it.
  if (stmt_ != SQL_NULL_HSTMT && generation_ == connection_.generation() &&
      connection_.handle() != SQL_NULL_HDBC) {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  }
  stmt_ = SQL_NULL_HSTMT;
  open_ = false;
}

Error Statement::error(std::string_view what) {
  Error e = connection_.error_of(
      fmt::format("{} \"{}\"", what,
                  parsed_.text.size() > 300 ? parsed_.text.substr(0, 300) + "..." : parsed_.text),
      SQL_HANDLE_STMT, stmt_);
  e.message = connection_.mask(e.message);
  return e;
}

Result<std::unique_ptr<Statement>> Statement::prepare(Connection& connection, std::string_view sql,
                                                      StatementOptions options) {
  auto parsed = parse_parameters(sql);
  if (!parsed) return parsed.error();
  auto st =
      std::make_unique<Statement>(Key(), connection, std::move(parsed).value(), std::move(options));
  if (Status s = st->ensure_prepared(); !s) return s.error();
  return st;
}

Status Statement::ensure_prepared() {
  if (Status s = connection_.ensure_connected(); !s) return s;
  if (stmt_ != SQL_NULL_HSTMT && generation_ == connection_.generation()) return Status::ok();
  free_handle();
  generation_ = connection_.generation();
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection_.handle(), &h))) {
    return connection_.error_of("allocating a statement", SQL_HANDLE_DBC, connection_.handle());
  }
  stmt_ = h;
  if (connection_.query_timeout() > 0) {
    SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(connection_.query_timeout())),
                   0);
  }
  // The statement is written in the cursors' code page, like its parameters.
  server_text_ = to_server_text(parsed_.text, connection_.code_page());
  if (connection_.multi_statements()) server_text_ = whole_for_driver(std::move(server_text_));
  if (options_.direct) return Status::ok();
  if (!SQL_SUCCEEDED(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(server_text_.data()),
                                static_cast<SQLINTEGER>(server_text_.size())))) {
    Error e = error("Preparing");
    free_handle();
    return e;
  }
  return Status::ok();
}

Status Statement::bind_parameters(const ParameterLookup& lookup) {
  SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
  params_.clear();
  params_.resize(parsed_.names.size());
  const CodePage page = connection_.code_page();
  for (size_t i = 0; i < parsed_.names.size(); ++i) {
    const std::string& name = parsed_.names[i];
    std::optional<Value> v = lookup ? lookup(name) : std::nullopt;
    if (!v || v->is_unknown()) {
      return Error(err::kVariableNotFound,
                   fmt::format("Variable '{}' is not found (parameter {} of \"{}\")", name, i + 1,
                               parsed_.text));
    }
    Param& p = params_[i];
    SQLSMALLINT c_type = SQL_C_CHAR;
    SQLSMALLINT sql_type = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = nullptr;
    SQLLEN buffer_len = 0;
    const Type t = v->type();
    if (v->is_null()) {
      p.ind = SQL_NULL_DATA;
      size = 1;
      data = p.bytes.data();
      switch (t) {
        case Type::Integer:
        case Type::Logical:
          c_type = SQL_C_SLONG;
          sql_type = SQL_INTEGER;
          data = &p.i32;
          break;
        case Type::Double:
          c_type = SQL_C_DOUBLE;
          sql_type = SQL_DOUBLE;
          data = &p.dbl;
          break;
        case Type::Blob:
        case Type::Varbinary:
        case Type::General:
          c_type = SQL_C_BINARY;
          sql_type = SQL_LONGVARBINARY;
          break;
        default:
          break;
      }
    } else {
      switch (t) {
        case Type::Character:
        case Type::Varchar:
        case Type::Memo:
          p.bytes = to_server_text(v->text(), page);
          sql_type = t == Type::Memo ? SQL_LONGVARCHAR : SQL_VARCHAR;
          break;
        case Type::Numeric:
        case Type::Float:
        case Type::Currency: {
          Decimal d = v->number();
          p.bytes = d.to_string();
          sql_type = SQL_DECIMAL;
          digits = static_cast<SQLSMALLINT>(d.scale());
          size = static_cast<SQLULEN>(std::max(d.integer_digits() + d.scale(), 1));
          break;
        }
        case Type::Integer:
        case Type::Logical:
          c_type = SQL_C_SLONG;
          sql_type = SQL_INTEGER;
          p.i32 = t == Type::Logical ? (v->logical() ? 1 : 0) : v->as_int();
          data = &p.i32;
          p.ind = 0;
          break;
        case Type::Double:
          c_type = SQL_C_DOUBLE;
          sql_type = SQL_DOUBLE;
          p.dbl = v->as_double();
          data = &p.dbl;
          p.ind = 0;
          break;
        case Type::Date:
          p.bytes = server_date_text(v->date());
          break;
        case Type::DateTime:
          p.bytes = server_datetime_text(v->datetime());
          break;
        case Type::Blob:
        case Type::Varbinary:
        case Type::General:
          p.bytes = v->text();
          c_type = SQL_C_BINARY;
          sql_type = SQL_LONGVARBINARY;
          break;
        default:
          return Error(err::kDataTypeMismatch,
                       fmt::format("Parameter '{}' of \"{}\" has a type that cannot be sent to "
                                   "the server ('{}')",
                                   name, parsed_.text, static_cast<char>(t)));
      }
      if (data == nullptr) {
        data = p.bytes.data();
        buffer_len = static_cast<SQLLEN>(p.bytes.size());
        p.ind = buffer_len;
        if (size == 0) size = std::max<SQLULEN>(p.bytes.size(), 1);
      }
    }
    if (size == 0) size = 1;
    SQLRETURN rc = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                    c_type, sql_type, size, digits, data, buffer_len, &p.ind);
    if (!SQL_SUCCEEDED(rc)) return error(fmt::format("Binding parameter '{}' of", name));
  }
  return Status::ok();
}

Status Statement::execute(const ParameterLookup& lookup) {
  close_cursor();
  if (Status s = ensure_prepared(); !s) return s;
  if (Status s = bind_parameters(lookup); !s) return s;
  connection_.set_busy(true);
  SQLRETURN rc = options_.direct
                     ? SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(server_text_.data()),
                                     static_cast<SQLINTEGER>(server_text_.size()))
                     : SQLExecute(stmt_);
  connection_.set_busy(false);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) return error("Executing");
  open_ = true;
  return describe_result();
}

void Statement::unbind() {
  if (stmt_ == SQL_NULL_HSTMT) return;
  SQLFreeStmt(stmt_, SQL_UNBIND);
  buffers_.clear();
}

Status Statement::describe_result() {
  unbind();
  columns_.clear();
  block_rows_ = block_pos_ = 0;
  done_ = false;
  affected_ = -1;
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_, &count))) return error("Describing the result of");
  if (count == 0) {
    SQLLEN rows = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(stmt_, &rows))) return error("Counting the rows of");
    affected_ = rows;
    done_ = true;
    return Status::ok();
  }
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    ServerColumn sc;
    char name[256] = {};
    SQLSMALLINT name_len = 0, nullable = SQL_NULLABLE_UNKNOWN;
    if (!SQL_SUCCEEDED(SQLDescribeCol(stmt_, i, reinterpret_cast<SQLCHAR*>(name), sizeof name,
                                      &name_len, &sc.sql_type, &sc.size, &sc.digits, &nullable))) {
      return error(fmt::format("Describing column {} of", i));
    }
    sc.name = from_server_text(
        std::string_view(name, std::min<size_t>(static_cast<size_t>(name_len), sizeof name - 1)),
        connection_.code_page());
    sc.nullable = nullable != SQL_NO_NULLS;
    SQLLEN is_unsigned = SQL_FALSE;
    SQLColAttribute(stmt_, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &is_unsigned);
    sc.is_unsigned = is_unsigned == SQL_TRUE;
    bool logical = std::any_of(options_.logical_columns.begin(), options_.logical_columns.end(),
                               [&](const std::string& n) { return ascii_iequal(n, sc.name); });
    columns_.push_back(map_column(sc, logical));
  }
  chunked_ = std::any_of(columns_.begin(), columns_.end(), is_long);
  const SQLULEN block = chunked_ ? 1 : options_.fetch_block;
  SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN),
                 0);
  if (!SQL_SUCCEEDED(
          SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0))) {
    return error("Setting the fetch size of");
  }
  SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &block_rows_, 0);
  if (chunked_) return Status::ok();
  buffers_.resize(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) {
    ColumnBuffer& b = buffers_[i];
    b.c_type = fetch_c_type(columns_[i]);
    b.element = fetch_element_size(columns_[i]);
    b.data.assign(static_cast<size_t>(b.element) * block, 0);
    b.ind.assign(block, 0);
    if (!SQL_SUCCEEDED(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), b.c_type, b.data.data(),
                                  b.element, b.ind.data()))) {
      return error(fmt::format("Binding column \"{}\" of", columns_[i].name));
    }
  }
  return Status::ok();
}

Result<size_t> Statement::fetch_block() {
  block_rows_ = block_pos_ = 0;
  connection_.set_busy(true);
  SQLRETURN rc = SQLFetchScroll(stmt_, SQL_FETCH_NEXT, 0);
  connection_.set_busy(false);
  if (rc == SQL_NO_DATA) {
    block_rows_ = 0;
    done_ = true;
    return size_t{0};
  }
  if (!SQL_SUCCEEDED(rc)) return error("Fetching the rows of");
  return static_cast<size_t>(block_rows_);
}

Result<size_t> Statement::fetch(ResultSet& into, size_t max_rows) {
  if (stmt_ == SQL_NULL_HSTMT || !has_rows()) return size_t{0};
  if (into.columns.empty()) into.columns = columns_;
  if (chunked_) return fetch_chunked(into, max_rows);
  const CodePage page = connection_.code_page();
  size_t added = 0;
  while (added < max_rows && !done_) {
    if (block_pos_ >= block_rows_) {
      auto got = fetch_block();
      if (!got) return got.error();
      if (*got == 0) break;
    }
    size_t take = std::min<size_t>(block_rows_ - block_pos_, max_rows - added);
    for (size_t r = block_pos_; r < block_pos_ + take; ++r) {
      std::vector<Value> row;
      row.reserve(columns_.size());
      for (size_t c = 0; c < columns_.size(); ++c) {
        const ColumnBuffer& b = buffers_[c];
        SQLLEN len = b.ind[r];
        if (len != SQL_NULL_DATA && (len == SQL_NO_TOTAL || len > b.element)) len = b.element;
        if (len != SQL_NULL_DATA && b.c_type == SQL_C_CHAR && len == b.element) --len;
        const char* cell = b.data.data() + static_cast<SQLLEN>(r) * b.element;
        auto v = to_value(columns_[c], cell, len, page);
        if (!v) return v.error();
        if (!text_kept(columns_[c], cell, len, page))
          into.server_text[{into.rows.size(), c}] = std::string(cell, static_cast<size_t>(len));
        row.push_back(std::move(v).value());
      }
      into.rows.push_back(std::move(row));
    }
    block_pos_ += take;
    added += take;
  }
  return added;
}

Result<size_t> Statement::fetch_chunked(ResultSet& into, size_t max_rows) {
  const CodePage page = connection_.code_page();
  size_t added = 0;
  std::vector<char> chunk(64 * 1024);
  while (added < max_rows && !done_) {
    auto got = fetch_block();
    if (!got) return got.error();
    if (*got == 0) break;
    std::vector<Value> row;
    row.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Column& col = columns_[c];
      const SQLSMALLINT c_type = fetch_c_type(col);
      std::string cell;
      SQLLEN ind = 0;
      if (c_type == SQL_C_SLONG || c_type == SQL_C_DOUBLE) {
        char fixed[sizeof(double)] = {};
        SQLRETURN rc =
            SQLGetData(stmt_, static_cast<SQLUSMALLINT>(c + 1), c_type, fixed, sizeof fixed, &ind);
        if (!SQL_SUCCEEDED(rc)) return error(fmt::format("Reading column \"{}\" of", col.name));
        cell.assign(fixed, sizeof fixed);
        if (ind != SQL_NULL_DATA) ind = static_cast<SQLLEN>(sizeof fixed);
      } else {
        // Text and binary come in chunks; a text chunk ends with a terminating zero.
        const SQLLEN terminator = c_type == SQL_C_CHAR ? 1 : 0;
        while (true) {
          SQLRETURN rc = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(c + 1), c_type, chunk.data(),
                                    static_cast<SQLLEN>(chunk.size()), &ind);
          if (rc == SQL_NO_DATA) break;
          if (!SQL_SUCCEEDED(rc)) return error(fmt::format("Reading column \"{}\" of", col.name));
          if (ind == SQL_NULL_DATA) break;
          SQLLEN part = static_cast<SQLLEN>(chunk.size()) - terminator;
          if (ind != SQL_NO_TOTAL && ind < part) part = ind;
          cell.append(chunk.data(), static_cast<size_t>(part));
          if (rc == SQL_SUCCESS) break;
        }
        if (ind != SQL_NULL_DATA) ind = static_cast<SQLLEN>(cell.size());
      }
      auto v = to_value(col, cell.data(), ind, page);
      if (!v) return v.error();
      if (!text_kept(col, cell.data(), ind, page)) into.server_text[{into.rows.size(), c}] = cell;
      row.push_back(std::move(v).value());
    }
    into.rows.push_back(std::move(row));
    ++added;
  }
  return added;
}

Result<size_t> Statement::fetch_all(ResultSet& into) {
  size_t total = 0;
  while (true) {
    auto got = fetch(into, options_.fetch_block);
    if (!got) return got.error();
    if (*got == 0) return total;
    total += *got;
  }
}

Result<bool> Statement::next_result() {
  if (!open_ || stmt_ == SQL_NULL_HSTMT) return false;
  unbind();
  SQLRETURN rc = SQLMoreResults(stmt_);
  if (rc == SQL_NO_DATA) {
    open_ = false;
    columns_.clear();
    done_ = true;
    return false;
  }
  if (!SQL_SUCCEEDED(rc)) return error("Reading the next result of");
  if (Status s = describe_result(); !s) return s.error();
  return true;
}

void Statement::close_cursor() {
  if (stmt_ != SQL_NULL_HSTMT && open_ && generation_ == connection_.generation() &&
      connection_.connected()) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
  }
  open_ = false;
  columns_.clear();
  done_ = true;
  block_rows_ = block_pos_ = 0;
}

}  // namespace rt::odbc
