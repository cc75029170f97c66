#include "runtime/cdx/record_resolver.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

class RecordResolverTest : public tst::TempDirTest {};

// Fields read without a copy are decoded once per record: each record set gives its own
// values, and a field that does not decode is still reported, not read as a stale value.
TEST_F(RecordResolverTest, PeekedFieldsFollowTheRecordSet) {
  auto t = dbf::Table::create(file("stock.dbf"), {{"CODE", 'C', 4}, {"QTY", 'N', 6, 1}});
  ASSERT_TRUE(t) << t.error().message;
  dbf::Table& tb = **t;
  auto row = [&](const char* code, int qty) {
    dbf::Record r = tb.blank();
    tb.set(r, 0, Value::character(code)).check();
    tb.set(r, 1, Value::numeric(qty)).check();
    return r;
  };
  const dbf::Record a = row("C3", 700), b = row("C3", 20), c = row("C4", 900);
  dbf::Record damaged = a;
  damaged.bytes.replace(tb.field(1).offset, 6, "  1-2 ");

  RecordResolver resolver(tb, nullptr);
  auto e = Expression::compile("code = \"C3\" .and. qty > 500");
  ASSERT_TRUE(e) << e.error().message;
  auto bound = e->bind(resolver);
  struct Case {
    const dbf::Record* rec;
    bool expected;
  } cases[] = {{&a, true}, {&b, false}, {&c, false}, {&a, true}, {&b, false}};
  for (const auto& k : cases) {
    resolver.set_record(k.rec->bytes, 1);
    auto r = bound.condition(Settings{});
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, k.expected) << tb.value(*k.rec, 1)->number().to_string();
  }
  resolver.set_record(damaged.bytes, 1);
  EXPECT_EQ(resolver.peek(1), nullptr);
  auto r = bound.condition(Settings{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, err::kTableDamaged) << r.error().message;
}

}  // namespace
}  // namespace rt::cdx
