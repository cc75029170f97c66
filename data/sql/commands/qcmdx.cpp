/*
 * Sums up a collection of query results into one result, total time, record count and text log.
 * Members are read by property name through the object interface, and whatever a member lacks
 * counts as zero or empty text, so mixed entries do not stop the summary. finish computes the
 * totals and stores the log that wrlog builds; the property and method functions expose these to
 * the expression language and pass other names on to COLL_LIST.
 */
#include "data/sql/commands/qcmdx.h"

#include <fmt/format.h>

#include <set>

#include "runtime/expr/object.h"

namespace sql {
namespace {

rt::Value property(const rt::Value& member, std::string_view name) {
  if (member.type() != rt::Type::Object || !member.object()) return rt::Value();
  auto v = member.object()->get_property(name);
  return v ? *v : rt::Value();
}

rt::Decimal number(const rt::Value& v) {
  return v.is_number() && !v.is_null() ? v.number() : rt::Decimal(0);
}

std::string text(const rt::Value& v) { return v.is_text() && !v.is_null() ? v.text() : ""; }

std::string error_entry(const rt::Value& member, int n) {
  if (member.type() != rt::Type::Object || !member.object()) return {};
  const rt::Value arg = rt::Value::numeric(rt::Decimal(n));
  auto v = member.object()->call_method("a_err", std::span<const rt::Value>(&arg, 1));
  if (!v) return {};
  if (v->is_text()) return text(*v);
  if (v->is_number() && !v->is_null()) return v->number().to_string();
  return {};
}

}  // namespace

// Zero is neither a success here nor a failure in failed_on_server; a logical false is not a
// success, yet it is no server failure either.
bool succeeded(const rt::Value& rezult) {
  if (rezult.is_null()) return false;
  if (rezult.type() == rt::Type::Logical) return rezult.logical();
  return rezult.is_number() && rezult.number() > rt::Decimal(0);
}

bool failed_on_server(const rt::Value& rezult) {
  return !rezult.is_null() && rezult.is_number() && rezult.number() < rt::Decimal(0);
}

void QCMDX::finish() {
  // With no entries the totals and log of an earlier finish stay as they are.
  if (empty()) return;
  rezult = property(entries().back().item, "rezult");
  rt::Decimal sum(0);
  long long count = 0;
  std::set<const rt::Object*> counted;
  for (const Entry& e : entries()) {
    sum = sum + number(property(e.item, "time"));
    const rt::Object* o = e.item.type() == rt::Type::Object ? e.item.object().get() : nullptr;
    // An object entered twice holds a single tally, so it is counted once, while its time was
    // already added for each entry: tally 5 and time 0.2 entered twice give 5 records and 0.4
    // seconds.
    if (!counted.insert(o).second) continue;
    const long long t = number(property(e.item, "tally")).to_int64();
    if (t > 0) count += t;
  }
  // Rounded after summing, so small times are not lost: three times 0.0004 make 0.0012, stored as
  // 0.001.
  time = sum.round(3);
  tally = count;
  log = wrlog();
}

std::string QCMDX::wrlog() const {
  std::string out;
  for (const Entry& e : enumerate()) {
    const rt::Decimal t = number(property(e.item, "time"));
    const long long n = number(property(e.item, "tally")).to_int64();
    const bool failed = failed_on_server(property(e.item, "rezult"));
    // With ign0, an entry is left out only if it has no records, took no time and did not fail, so
    // failures stay in the log.
    if (ign0 && !failed && n == 0 && t == rt::Decimal(0)) continue;
    out += fmt::format("[{}.] {}\r\n", e.key, text(property(e.item, logname ? "name" : "cmd")));
    if (failed) {
      // Entries 2 and 3 of the member's a_err each get an indented line; one that is missing or
      // empty gets none.
      for (int entry : {2, 3}) {
        const std::string line = error_entry(e.item, entry);
        if (!line.empty()) out += fmt::format("\t{}\r\n", line);
      }
    } else if (ign0 && t == rt::Decimal(0)) {
      out += fmt::format("{} records\r\n", n);
    } else {
      out += fmt::format("{} records in {} sec\r\n", n, t.to_string());
    }
  }
  return out;
}

std::shared_ptr<lib::Collection> QCMDX::make_empty() const { return std::make_shared<QCMDX>(); }

bool QCMDX::has_member(std::string_view n) const {
  return n == "rezult" || n == "time" || n == "tally" || n == "log" || n == "ign0" ||
         n == "logname" || n == "finish" || n == "wrlog" || COLL_LIST::has_member(n);
}

rt::Result<rt::Value> QCMDX::get_property(std::string_view n) const {
  if (n == "rezult") return rezult;
  if (n == "time") return rt::Value::numeric(time);
  if (n == "tally") return rt::Value::numeric(rt::Decimal(tally));
  // The text stored by the last finish; calling wrlog builds it afresh from the current entries.
  if (n == "log") return rt::Value::memo(log);
  if (n == "ign0") return rt::Value::logical(ign0);
  if (n == "logname") return rt::Value::logical(logname);
  return COLL_LIST::get_property(n);
}

rt::Status QCMDX::set_property(std::string_view n, rt::Value v) {
  // Only a logical value is taken here; with another type the name goes on to COLL_LIST, as do the
  // computed totals.
  if (n == "ign0" && v.type() == rt::Type::Logical) {
    ign0 = v.logical();
    return {};
  }
  if (n == "logname" && v.type() == rt::Type::Logical) {
    logname = v.logical();
    return {};
  }
  return COLL_LIST::set_property(n, std::move(v));
}

rt::Result<rt::Value> QCMDX::call_method(std::string_view n, std::span<const rt::Value> args) {
  if (n == "finish") {
    finish();
    // True means that finish ran, even on an empty collection; whether the queries worked is told
    // by rezult.
    return rt::Value::logical(true);
  }
  if (n == "wrlog") return rt::Value::memo(wrlog());
  return COLL_LIST::call_method(n, args);
}

}  // namespace sql
