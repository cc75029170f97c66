#include "runtime/expr/function_registry.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"

namespace rt {
namespace {

Callable answer(const char* text) {
  return [text](const ExternalCall&) -> Result<Value> { return Value::character(text); };
}

std::string called(const FunctionRegistry& reg, std::string_view name) {
  const Callable* fn = reg.find(name);
  if (!fn) return "none";
  Settings s;
  auto r = (*fn)(ExternalCall{name, {}, {}, s});
  return r ? r->text() : "error";
}

TEST(FunctionRegistry, LaterLayersOverrideEarlierOnes) {
  FunctionRegistry reg;
  reg.add("mag1", "ho31", answer("mag1 ho31"));
  reg.add("mag1", "KBRI", answer("mag1 kbri"));
  reg.add("mag13", "ho31", answer("mag13 ho31"));
  EXPECT_EQ(called(reg, "HO31"), "mag13 ho31");
  EXPECT_EQ(called(reg, "kbri"), "mag1 kbri");
  EXPECT_EQ(called(reg, "nosuch"), "none");
  EXPECT_EQ(reg.layers(), (std::vector<std::string>{"mag1", "mag13"}));
  EXPECT_TRUE(reg.remove_layer("MAG13"));
  EXPECT_EQ(called(reg, "ho31"), "mag1 ho31");
  EXPECT_FALSE(reg.remove_layer("mag13"));
  reg.add("mag1", "ho31", answer("replaced"));
  EXPECT_EQ(called(reg, "ho31"), "replaced");
}

// A resolver that answers unknown functions from a registry, as the session layer does.
class RegistryResolver : public test::MapResolver {
 public:
  FunctionRegistry registry;
  std::optional<Result<Value>> call(const ExternalCall& c) override { return registry.call(c); }
};

TEST(FunctionRegistry, ServesCallsOfExpressionsWithTheirArguments) {
  RegistryResolver r;
  r.registry.add("lib", "twice", [](const ExternalCall& c) -> Result<Value> {
    if (c.args.size() != 1 || !c.args[0].is_number()) {
      return Error(err::kFunctionArgument, "twice() wants one number");
    }
    return Value::numeric(c.args[0].number() * Decimal(2));
  });
  Settings s;
  auto v = evaluate("twice(21) + 1", r, s);
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(v->number(), Decimal(43));
  auto bad = evaluate("twice('x')", r, s);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().number, err::kFunctionArgument);
  EXPECT_NE(bad.error().message.find("twice() wants one number"), std::string::npos);
  EXPECT_NE(bad.error().message.find("\"twice('x')\""), std::string::npos);
}

}  // namespace
}  // namespace rt
