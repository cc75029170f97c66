// The header value set: read from a source with start values, copied back, compared.
#include "transactions/tracked_fields/fdm.h"

#include <gtest/gtest.h>

#include <map>

namespace trans {
namespace {

using rt::Value;

TEST(Fdm, ReadsCopiesBackAndCountsDifferences) {
  std::map<std::string, Value> row = {{"disc", Value::numeric(5)},
                                      {"nota", Value::null(rt::Type::Character)},
                                      {"vali", Value::logical(true)}};
  std::map<std::string, Value> vars = {{"disc", Value::numeric(5)},
                                       {"nota", Value::character("")},
                                       {"vali", Value::logical(false)},
                                       {"acod", Value::numeric(2)}};
  auto from = [](std::map<std::string, Value>& m) {
    return [&m](std::string_view n) -> std::optional<Value> {
      auto it = m.find(std::string(n));
      if (it == m.end()) return std::nullopt;
      return it->second;
    };
  };
  FDM db("va", "FA", 1, "tv");
  db.INI("disc, nota,vali,acod");
  db.RDM(from(row), [](std::string_view n) -> std::optional<Value> {
    if (n == "acod") return Value::numeric(0);
    return Value::character("");
  });
  EXPECT_EQ(db.value("nota")->text(), "");  // null: the control's start value
  EXPECT_EQ(db.value("acod")->number(), rt::Decimal(0));
  // acod differs; vali is a state field and does not count.
  EXPECT_EQ(db.CHECK(from(vars)), 1);
  db.DORV("acod,vali", [&](std::string_view n, const Value& v) { vars[std::string(n)] = v; });
  EXPECT_EQ(vars["acod"].number(), rt::Decimal(0));
  EXPECT_TRUE(vars["vali"].logical());
  EXPECT_EQ(db.CHECK(from(vars)), 0);
}

}  // namespace
}  // namespace trans
