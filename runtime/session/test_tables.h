// Helpers for the session tests: a small stock table written with rt::dbf::Table, values
// read back as plain text, and a child process runner for the multi-user cases.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/session/session.h"

namespace rt::test {

// USE options with an alias, in the lowest free area unless told.
inline UseOptions as(std::string alias, int area = 0) {
  UseOptions o;
  o.alias = std::move(alias);
  o.in = area;
  return o;
}

inline Value num(long long n) { return Value::numeric(Decimal(n)); }
inline Value txt(std::string s) { return Value::character(std::move(s)); }

// One row of the stock table: id, name, qty; `deleted` marks it.
struct StockRow {
  int id;
  std::string name;
  int qty;
  bool deleted = false;
};

// stock.dbf: ID N(5), NAME C(10), QTY N(8,2).
inline void make_stock(const std::string& path, const std::vector<StockRow>& rows) {
  auto t = dbf::Table::create(path, {{"id", 'N', 5, 0}, {"name", 'C', 10, 0}, {"qty", 'N', 8, 2}});
  ASSERT_TRUE(t) << t.error().message;
  for (const StockRow& r : rows) {
    dbf::Record rec = (*t)->blank();
    ASSERT_TRUE((*t)->set(rec, 0, num(r.id)));
    ASSERT_TRUE((*t)->set(rec, 1, txt(r.name)));
    ASSERT_TRUE((*t)->set(rec, 2, num(r.qty)));
    if (r.deleted) rec.bytes[0] = '*';
    ASSERT_TRUE((*t)->append(rec));
  }
}

// A field of the current record as trimmed text ("" at an error).
inline std::string text_of(const WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v) return "<" + v.error().message + ">";
  if (v->is_text()) {
    std::string s = v->text();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  if (v->is_number()) return v->number().trunc().to_string();
  return v->display({});
}

// Runs `body` in a forked child and gives its exit code (-1 when it had to be killed after
// `limit`). The child must not return to the test framework.
inline int run_child(const std::function<int()>& body,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rt::test
