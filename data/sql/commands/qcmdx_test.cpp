/*
 * Checks the summary and the log of a script run against hand-made command objects, with no server
 * involved. `member` wraps a FakeCommand in an object value, the tests add such values under their
 * script positions, and the collection reads them back by property name and through `a_err`. The
 * summary tests call finish() first, while the log variants call wrlog() directly on the members.
 */
#include "data/sql/commands/qcmdx.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace sql {
namespace {

using rt::Decimal;
using rt::Value;

// The parse result is dereferenced unchecked, so `s` must be a valid number.
Decimal dec(const char* s) { return *Decimal::parse(s); }

// A command object as the collection reads it.
class FakeCommand : public rt::Object {
 public:
  FakeCommand(std::string cmd, Value rezult, long long tally, const char* time,
              std::vector<std::string> errors = {})
      : errors_(std::move(errors)) {
    props_["cmd"] = Value::character(std::move(cmd));
    // Built from the statement, so "a" is named "na" and a log line shows which of the two
    // properties it came from. It reads `cmd` back, so it must follow the line that fills it.
    props_["name"] = Value::character("n" + props_["cmd"].text());
    props_["rezult"] = std::move(rezult);
    props_["tally"] = Value::numeric(Decimal(tally));
    props_["time"] = Value::numeric(dec(time));
  }
  std::string class_name() const override { return "fake"; }
  bool has_member(std::string_view n) const override { return props_.count(std::string(n)); }
  rt::Result<Value> get_property(std::string_view n) const override {
    auto it = props_.find(std::string(n));
    if (it == props_.end()) return rt::Error(rt::err::kVariableNotFound, std::string(n));
    return it->second;
  }
  rt::Status set_property(std::string_view, Value) override { return {}; }
  rt::Status add_property(std::string_view, Value) override { return {}; }
  rt::Result<Value> call_method(std::string_view n, std::span<const Value> args) override {
    if (n != "a_err" || args.size() != 1) return rt::Error(rt::err::kVariableNotFound, "a_err");
    const size_t i = static_cast<size_t>(args[0].number().to_int64());
    // Entries count from 1; index 0 or one past the end gives empty text instead of an error.
    return Value::character(i >= 1 && i <= errors_.size() ? errors_[i - 1] : "");
  }

 private:
  std::map<std::string, Value> props_;
  std::vector<std::string> errors_;
};

Value member(std::string cmd, int rezult, long long tally, const char* time,
             std::vector<std::string> errors = {}) {
  return Value::object(std::make_shared<FakeCommand>(
      std::move(cmd), Value::numeric(Decimal(rezult)), tally, time, std::move(errors)));
}

TEST(Qcmdx, FinishSumsTimesAndPositiveCountsAndTakesTheLastResult) {
  QCMDX q;
  const Value shared = member("select 1", 1, 4, "0.0004");
  ASSERT_TRUE(q.add(shared, "1"));
  ASSERT_TRUE(q.add(member("update t", 1, 3, "0.0011"), "2"));
  ASSERT_TRUE(q.add(shared, "3"));  // the same object twice: its count is taken once
  ASSERT_TRUE(q.add(
      member("delete x", -1, -1, "0.0100", {"1526", "Table 'x' doesn't exist", "42S02"}), "4"));
  q.finish();
  EXPECT_EQ(q.rezult.number(), Decimal(-1));
  // 4 + 3: the second "select 1" is the same object, and the -1 of the failed delete is not
  // positive.
  EXPECT_EQ(q.tally, 7);
  EXPECT_EQ(q.time, dec("0.012"));  // 0.0119 rounded to 3 decimals
  // Unlike the tally, the log has a block for both positions of the shared object, and it prints
  // each time unrounded. The first error entry, "1526", does not appear.
  EXPECT_EQ(q.log,
            "[1.] select 1\r\n4 records in 0.0004 sec\r\n"
            "[2.] update t\r\n3 records in 0.0011 sec\r\n"
            "[3.] select 1\r\n4 records in 0.0004 sec\r\n"
            "[4.] delete x\r\n\tTable 'x' doesn't exist\r\n\t42S02\r\n");
  EXPECT_EQ(q.get_property("tally")->number(), Decimal(7));
}

TEST(Qcmdx, LogVariants) {
  struct Row {
    const char* what;
    bool ign0, logname;
    const char* log;
  };
  // With ign0, "a" vanishes because its count and time are both 0, yet "b" keeps position 2; "c"
  // has the same zero figures but stays because it failed.
  const Row rows[] = {
      {"plain", false, false,
       "[1.] a\r\n0 records in 0 sec\r\n[2.] b\r\n2 records in 0 sec\r\n"
       "[3.] c\r\n\tonly the message\r\n"},
      {"ign0", true, false, "[2.] b\r\n2 records\r\n[3.] c\r\n\tonly the message\r\n"},
      {"logname", false, true,
       "[1.] na\r\n0 records in 0 sec\r\n[2.] nb\r\n2 records in 0 sec\r\n"
       "[3.] nc\r\n\tonly the message\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QCMDX q;
    q.ign0 = r.ign0;
    q.logname = r.logname;
    ASSERT_TRUE(q.add(member("a", 1, 0, "0"), "1"));
    ASSERT_TRUE(q.add(member("b", 1, 2, "0"), "2"));
    // The empty third entry must add no line of its own.
    ASSERT_TRUE(q.add(member("c", -1, 0, "0", {"1526", "only the message", ""}), "3"));
    EXPECT_EQ(q.wrlog(), r.log);
  }
}

TEST(Qcmdx, AnEmptyCollectionKeepsItsDefaults) {
  QCMDX q;
  q.finish();
  EXPECT_EQ(q.rezult.number(), Decimal(0));
  EXPECT_EQ(q.tally, 0);
  EXPECT_EQ(q.log, "");
}

TEST(Qcmdx, SuccessAndServerFailure) {
  struct Row {
    Value rezult;
    bool ok, server_failure;
  };
  // Zero, false and a null number are neither a success nor a server failure, so the two functions
  // are not opposites.
  const Row rows[] = {
      {Value::numeric(Decimal(1)), true, false},  {Value::numeric(Decimal(0)), false, false},
      {Value::numeric(Decimal(-1)), false, true}, {Value::logical(true), true, false},
      {Value::logical(false), false, false},      {Value::null(rt::Type::Numeric), false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(succeeded(r.rezult), r.ok);
    EXPECT_EQ(failed_on_server(r.rezult), r.server_failure);
  }
}

}  // namespace
}  // namespace sql
