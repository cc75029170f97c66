#include "runtime/odbc/diagnostics.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/value/secrets.h"

namespace rt::odbc {
namespace {
// detail = "SQLSTATE <state>; native <n>; <driver text>"
constexpr std::string_view kStatePrefix = "SQLSTATE ";
constexpr std::string_view kNativePrefix = "; native ";
}  // namespace

std::vector<Diagnostic> read_diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  if (handle == SQL_NULL_HANDLE) return out;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    std::string text(1024, '\0');
    SQLRETURN rc = SQLGetDiagRec(handle_type, handle, i, state, &native,
                                 reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLSMALLINT>(text.size()), &len);
    if (rc == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(text.size())) {
      text.assign(static_cast<size_t>(len) + 1, '\0');
      rc = SQLGetDiagRec(handle_type, handle, i, state, &native,
                         reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLSMALLINT>(text.size()), &len);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    text.resize(std::min<size_t>(static_cast<size_t>(len), text.size()));
    out.push_back({reinterpret_cast<char*>(state), static_cast<int>(native), std::move(text)});
  }
  return out;
}

bool link_lost(const std::vector<Diagnostic>& diags) {
  for (const auto& d : diags) {
    // 2006 server has gone away, 2013 lost connection during query, 2055 lost at reading
    // the initial packet; 08xxx are the connection-exception states (08S01 link failure).
    if (d.native == 2006 || d.native == 2013 || d.native == 2055) return true;
    if (d.sql_state.size() == 5 && d.sql_state.compare(0, 2, "08") == 0) return true;
  }
  return false;
}

Error make_error(std::string_view what, const std::vector<Diagnostic>& diags,
                 std::string_view password, int number) {
  Diagnostic first =
      diags.empty() ? Diagnostic{"HY000", 0, "the driver gave no diagnostic"} : diags.front();
  std::string driver_text;
  for (const auto& d : diags) {
    if (!driver_text.empty()) driver_text += '\n';
    driver_text += d.text;
  }
  if (driver_text.empty()) driver_text = first.text;
  std::string message = mask_secrets(fmt::format("{}: {}", what, driver_text), password);
  std::string detail = mask_secrets(fmt::format("{}{}{}{}; {}", kStatePrefix, first.sql_state,
                                                kNativePrefix, first.native, driver_text),
                                    password);
  return Error(number, std::move(message), std::move(detail));
}

std::optional<OdbcErrorInfo> odbc_info(const Error& e) {
  std::string_view d = e.detail;
  if (d.substr(0, kStatePrefix.size()) != kStatePrefix) return std::nullopt;
  d.remove_prefix(kStatePrefix.size());
  size_t n = d.find(kNativePrefix);
  if (n == std::string_view::npos) return std::nullopt;
  OdbcErrorInfo info;
  info.sql_state = std::string(d.substr(0, n));
  d.remove_prefix(n + kNativePrefix.size());
  auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), info.native);
  if (ec != std::errc()) return std::nullopt;
  d.remove_prefix(static_cast<size_t>(p - d.data()));
  if (d.substr(0, 2) == "; ") d.remove_prefix(2);
  info.driver_text = std::string(d);
  return info;
}

}  // namespace rt::odbc
