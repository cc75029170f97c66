/*
 * Checks that procedures are looked up by module and name together, ignoring case and outer
 * blanks, and that registering an existing name again replaces the earlier procedure. Counting
 * lambdas show which procedure ran, and the optional result separates a false answer from a name
 * nobody registered.
 */
#include "ui/grid/grid_widget/host_registry.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

TEST(HostRegistry, FindsAProcedureOfItsOwnModuleWhateverTheCase) {
  HostRegistry r;
  int comtranz = 0, other = 0;
  r.add("comtranz", "cantv", [&](HostCall& c) {
    ++comtranz;
    return c.value.type() == rt::Type::Numeric;
  });
  r.add("nomenc", "CANTV", [&](HostCall&) {
    ++other;
    return false;
  });
  struct Case {
    const char* module;
    const char* proc;
    std::optional<bool> result;
  } cases[] = {
      {"comtranz", "cantv", true},          {"COMTRANZ", "CantV", true},
      {" comtranz ", "cantv ", true},       {"nomenc", "cantv", false},
      {"comtranz", "cantwh", std::nullopt}, {"lista", "cantv", std::nullopt},
  };
  for (const Case& c : cases) {
    HostCall call;
    call.value = rt::Value::numeric(3);
    EXPECT_EQ(r.call(c.module, c.proc, call), c.result) << c.module << " " << c.proc;
  }
  // Three of the six rows name comtranz and cantv in some spelling; the two unknown pairs run
  // nothing.
  EXPECT_EQ(comtranz, 3);
  EXPECT_EQ(other, 1);
  EXPECT_TRUE(r.has("Nomenc", "cantV"));
  EXPECT_FALSE(r.has("nomenc", "cant"));
}

TEST(HostRegistry, ARegisteredNameIsReplacedAndTheCallSeesWhatTheProcedureSet) {
  HostRegistry r;
  r.add("comtranz", "cantv", [](HostCall&) { return false; });
  r.add("COMTRANZ", "CANTV", [](HostCall& c) {
    c.tblupdate = true;
    return true;
  });
  HostCall call;
  EXPECT_EQ(r.call("comtranz", "cantv", call), true);
  EXPECT_TRUE(call.tblupdate);
}

}  // namespace
}  // namespace grid
