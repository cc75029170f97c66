// Errors of the run time: a number (the numbering the application tests, AERROR-style) and a
// message. Expected failures travel as values (Status, Result<T>); rt::Exception carries the
// same Error for the unexpected, and is caught at the event loop.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace rt {

// Error numbers the application reacts to. Keep the platform's numbering.
namespace err {
inline constexpr int kFileNotFound = 1;
inline constexpr int kFileInUse = 3;
inline constexpr int kEndOfFile = 4;
inline constexpr int kRecordOutOfRange = 5;
inline constexpr int kDataTypeMismatch = 9;
inline constexpr int kSyntax = 10;
inline constexpr int kFunctionArgument = 11;
inline constexpr int kVariableNotFound = 12;
inline constexpr int kAliasNotFound = 13;
inline constexpr int kNotATable = 15;
inline constexpr int kUnrecognisedCommand = 16;
inline constexpr int kTableNumberInvalid = 17;
inline constexpr int kNoTableInUse = 52;
inline constexpr int kMemoFileMissing = 41;
inline constexpr int kNumericOverflow = 39;
inline constexpr int kDivisionByZero = 1307;
inline constexpr int kFieldNotFound = 47;
inline constexpr int kRecordInUse = 109;
inline constexpr int kFileIsReadOnly = 111;
inline constexpr int kIndexDoesNotMatch = 114;
inline constexpr int kFunctionNotFound =
    1;  // the platform reports an unknown function as file not found
inline constexpr int kTableDamaged = 1113;
inline constexpr int kUpdateConflict = 1585;
inline constexpr int kFileAccessDenied = 1705;
inline constexpr int kStructuralCdxMissing = 1707;
inline constexpr int kUniquenessViolated = 1884;
inline constexpr int kViewDefinitionChanged = 1494;
inline constexpr int kConnectionHandleInvalid = 1466;
inline constexpr int kOdbc = 1526;
inline constexpr int kTagNotFound = 1683;
inline constexpr int kBufferingNeedsMultilocks = 1571;
inline constexpr int kPendingChanges = 1545;
inline constexpr int kLockFailed = 108;         // file is in use by another user
inline constexpr int kInvalidSubscript = 31;    // array subscript or dimensions out of range
inline constexpr int kExclusiveRequired = 110;  // file must be opened exclusively
inline constexpr int kFieldNotNullable = 1581;  // field does not accept null values
inline constexpr int kMemFileInvalid = 1138;    // a memory-variable file that cannot be read
inline constexpr int kAliasInUse = 24;
inline constexpr int kCollectionNoMember = 2061;    // no item at that position or key
inline constexpr int kCollectionKeyExists = 2062;   // the key is already in the collection
inline constexpr int kOleServerUnavailable = 1426;  // an automation server cannot be created
inline constexpr int kFileExists = 7;               // a file of the target's name already exists
inline constexpr int kInvalidPath = 202;            // invalid path or file name (a missing folder)
// Ours: a write another process left unfinished on a table's indexes, which this open
// cannot repair (read-only); its tags are not to be trusted until it is.
inline constexpr int kWriteInterrupted = 1116;
}  // namespace err

struct Error {
  int number = 0;
  std::string message;
  std::string detail;  // ODBC: driver text, SQL state, native code; otherwise optional context

  Error() = default;
  Error(int n, std::string m, std::string d = {})
      : number(n), message(std::move(m)), detail(std::move(d)) {}
};

class Exception : public std::runtime_error {
 public:
  explicit Exception(Error e) : std::runtime_error(e.message), error_(std::move(e)) {}
  Exception(int number, std::string message) : Exception(Error(number, std::move(message))) {}
  const Error& error() const { return error_; }

 private:
  Error error_;
};

// Success or an Error.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error e) : error_(std::move(e)), ok_(false) {}  // NOLINT: implicit from Error on purpose
  static Status ok() { return {}; }
  bool is_ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const { return error_; }
  // Throws rt::Exception when not ok: for callers to whom a failure here is unexpected.
  void check() const {
    if (!ok_) throw Exception(error_);
  }

 private:
  Error error_;
  bool ok_ = true;
};

// A value or an Error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T v) : v_(std::move(v)) {}      // NOLINT
  Result(Error e) : v_(std::move(e)) {}  // NOLINT
  Result(Status s) : v_(s.error()) {}    // NOLINT: only from a failed Status
  bool is_ok() const { return v_.index() == 0; }
  explicit operator bool() const { return is_ok(); }
  const T& value() const& {
    check();
    return std::get<0>(v_);
  }
  T& value() & {
    check();
    return std::get<0>(v_);
  }
  T&& value() && {
    check();
    return std::get<0>(std::move(v_));
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const Error& error() const { return std::get<1>(v_); }
  Status status() const { return is_ok() ? Status() : Status(error()); }

 private:
  void check() const {
    if (!is_ok()) throw Exception(std::get<1>(v_));
  }
  std::variant<T, Error> v_;
};

}  // namespace rt
