/*
 * Checks which names the context resolves in the document state, which it hands to the outer
 * context, and what fails when there is none.
 */
#include "ui/transactions/data_contexts/state_context.h"

#include <gtest/gtest.h>

namespace ui_tr {
namespace {

TEST(StateContext, StateNamesReadAndWriteTheStateOthersGoToTheOuterContext) {
  trans::State state;
  rt::Settings settings;
  ui::Variables outer;
  outer.set("tran.pret", rt::Value::numeric(2));
  StateContext ctx(state, settings, &outer);

  // The four spellings must reach the same field, with and without the prefix and in either case.
  for (const char* name : {"cant", "m.cant", "CANT", "M.Cant"}) {
    auto b = ctx.bind(name);
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE((*b)->write(rt::Value::numeric(4))) << name;
    EXPECT_EQ(state.line.cant, rt::Decimal(4)) << name;
    // Changed behind the binding's back: reading 9 instead of the 4 just written proves that the
    // value is fetched anew.
    state.line.cant = 9;
    auto v = (*b)->read();
    ASSERT_TRUE(v) << name;
    EXPECT_EQ(v->number(), rt::Decimal(9)) << name;  // read from the state, never a copy
    state.line.cant = 0;
  }
  auto header = ctx.bind("nrdo");
  ASSERT_TRUE(header);
  ASSERT_TRUE((*header)->write(rt::Value::numeric(12)));
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(12));

  // a value of the wrong type is refused and the state stays
  auto cant = ctx.bind("cant");
  ASSERT_TRUE(cant);
  EXPECT_FALSE((*cant)->write(rt::Value::character("x")));
  EXPECT_EQ(state.line.cant, rt::Decimal(0));

  auto pret = ctx.bind("tran.pret");
  ASSERT_TRUE(pret);
  EXPECT_EQ((*pret)->read()->number(), rt::Decimal(2));

  // Without an outer context, a dotted name and an unknown plain name both fail at bind().
  StateContext alone(state, settings);
  EXPECT_FALSE(alone.bind("tran.pret"));
  EXPECT_FALSE(alone.bind("nosuchname"));
}

}  // namespace
}  // namespace ui_tr
