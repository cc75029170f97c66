#include "runtime/cdx/record_resolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// A character field compared with a text is read from the record bytes: it must answer as
// the decoded value would, for a null of the null flags, a blank field and a shorter record
// image (which is damage, reported, not compared).
TEST_F(RecordResolverTest, TextFieldsComparedInPlaceAnswerAsTheirValues) {
  auto t = dbf::Table::create(file("names.dbf"),
                              {{"CODE", 'C', 4}, {"NAME", 'C', 6, 0, true}, {"QTY", 'N', 4}});
  ASSERT_TRUE(t) << t.error().message;
  dbf::Table& tb = **t;
  dbf::Record named = tb.blank();
  tb.set(named, 0, Value::character("C3")).check();
  tb.set(named, 1, Value::character("ana")).check();
  dbf::Record nameless = named;
  tb.set(nameless, 1, Value::null(Type::Character)).check();
  dbf::Record blank = tb.blank();
  tb.set(blank, 1, Value::character("")).check();
  const std::string cut = named.bytes.substr(0, named.bytes.size() - 1);

  RecordResolver resolver(tb, nullptr);
  struct Case {
    const char* condition;
    const std::string* bytes;
    bool exact;
    int expected;  // 1 true, 0 false, < 0 an error
  } cases[] = {
      {"name = 'ana'", &named.bytes, false, 1},
      {"name = 'ana'", &nameless.bytes, false, 0},
      {"name = ''", &nameless.bytes, false, 0},
      {"name <> 'x'", &nameless.bytes, false, 0},
      {"isnull(name) .and. code = 'C3'", &nameless.bytes, false, 1},
      {"name = ''", &blank.bytes, false, 1},
      {"name == ''", &blank.bytes, false, 0},
      {"'' = name", &blank.bytes, true, 1},
      {"'ana ' = name", &named.bytes, false, 0},
      {"'ana ' = name", &named.bytes, true, 1},
      {"code = 'C3  x'", &named.bytes, true, 0},
      {"code = 'C3'", &cut, false, -1},
      {"code = 'C3' .and. code = 'C'", &cut, false, -1},
      {"code = 'C3' .and. code = 'C'", &named.bytes, false, 1},
      {"code = 'X' .or. 'C' = code", &named.bytes, false, 0},
      {"code = 'X' .and. nosuch > 1", &named.bytes, false, 0},
      {"code = 'C3' .or. nosuch > 1", &named.bytes, false, 1},
      {"code = 'C3' .and. nosuch > 1", &named.bytes, false, -2},
      {"code = 'X' .or. nosuch > 1", &named.bytes, false, -2},
      {"code = 'C3' .and. qty > 5", &named.bytes, false, 0},
      {"code <> 'C3' .or. name = 'ana'", &named.bytes, false, 1},
      {"code <> 'C3' .or. name = 'ana'", &nameless.bytes, false, 0},
  };
  for (const Case& c : cases) {
    auto e = Expression::compile(c.condition);
    ASSERT_TRUE(e) << e.error().message;
    auto bound = e->bind(resolver);
    resolver.set_record(*c.bytes, 1);
    Settings s;
    s.exact = c.exact;
    auto r = bound.condition(s);
    if (c.expected < 0) {  // -1 the damaged record, -2 the unknown name
      ASSERT_FALSE(r) << c.condition;
      EXPECT_EQ(r.error().number, c.expected == -1 ? err::kTableDamaged : err::kVariableNotFound)
          << r.error().message;
      continue;
    }
    ASSERT_TRUE(r) << c.condition << ": " << r.error().message;
    EXPECT_EQ(*r, c.expected == 1) << c.condition << (c.exact ? " (exact)" : "");
  }
}

// A filter bound before the table is rebuilt reads its fields where the new layout puts them:
// a field moved by a wider one before it, made nullable or given another type answers as a
// filter bound afresh does, never from the offsets or the type it was bound with.
TEST_F(RecordResolverTest, AFilterBoundBeforeARebuildReadsTheNewLayout) {
  struct Case {
    const char* change;
    const char* condition;
    std::function<Status(dbf::Table&)> apply;
    std::function<void(dbf::Table&, dbf::Record&)> fill;
    int expected;  // 1 true, 0 false, < 0 an error
  } cases[] = {
      {"CODE widened", "name = 'ana'",
       [](dbf::Table& t) {
         return t.alter_column("CODE", {"CODE", 'C', 12});
       },
       [](dbf::Table& t, dbf::Record& r) {
         t.set(r, 0, Value::character("C3")).check();
         t.set(r, 1, Value::character("ana")).check();
       },
       1},
      {"NAME made nullable", "name = ''",
       [](dbf::Table& t) {
         return t.alter_column("NAME", {"NAME", 'C', 6, 0, true});
       },
       [](dbf::Table& t, dbf::Record& r) { t.set(r, 1, Value::null(Type::Character)).check(); }, 0},
      {"NAME made numeric", "name = '12'",
       [](dbf::Table& t) {
         return t.alter_column("NAME", {"NAME", 'N', 6});
       },
       [](dbf::Table& t, dbf::Record& r) { t.set(r, 1, Value::numeric(12)).check(); }, -1},
      {"ZAP", "name = 'ana'", [](dbf::Table& t) { return t.zap(); },
       [](dbf::Table& t, dbf::Record& r) { t.set(r, 1, Value::character("ana")).check(); }, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto t = dbf::Table::create(file("layout" + std::to_string(n++) + ".dbf"),
                                {{"CODE", 'C', 4}, {"NAME", 'C', 6}});
    ASSERT_TRUE(t) << t.error().message;
    dbf::Table& tb = **t;
    RecordResolver resolver(tb, nullptr);
    auto e = Expression::compile(c.condition);
    ASSERT_TRUE(e) << e.error().message;
    auto bound = e->bind(resolver);
    dbf::Record before = tb.blank();
    tb.set(before, 1, Value::character("ana")).check();
    resolver.set_record(before.bytes, 1);
    ASSERT_TRUE(bound.condition(Settings{})) << c.change;

    ASSERT_TRUE(c.apply(tb)) << c.change;
    dbf::Record after = tb.blank();
    c.fill(tb, after);
    resolver.set_record(after.bytes, 1);
    auto fresh = e->bind(resolver);
    for (const BoundExpression* b : {&bound, &fresh}) {
      auto r = b->condition(Settings{});
      if (c.expected < 0) {
        EXPECT_FALSE(r) << c.change << ": " << c.condition;
        continue;
      }
      ASSERT_TRUE(r) << c.change << ": " << r.error().message;
      EXPECT_EQ(*r, c.expected == 1) << c.change << ": " << c.condition
                                     << (b == &bound ? " (bound before)" : " (bound after)");
    }
  }
}

}  // namespace
}  // namespace rt::cdx
