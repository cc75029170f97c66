// For the tests of the issue writers: the candidate lots table `cout` as the issue detail
// window leaves it, one row per lot of own stock (place 1) with its requested line `hostrn`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/session/session.h"

namespace flows::test {

struct CoutLot {
  int artnr;
  const char* cant;
  int hostrn;
  const char* prun = "2";
  const char* lot = "";
  int tva = 19;
};

// `cout` made again at `path` (the alias closed first when open) with these rows.
inline void write_cout(rt::Session& s, const std::string& path, const std::vector<CoutLot>& lots) {
  if (s.used("cout")) {
    ASSERT_TRUE(s.close("cout"));
  }
  auto made = s.create_table(path,
                             {{"artnr", 'N', 8, 0},
                              {"tl", 'C', 2, 0},
                              {"lp", 'N', 5, 0},
                              {"prun", 'N', 18, 8},
                              {"prvp", 'N', 14, 4},
                              {"lot", 'C', 8, 0},
                              {"cant", 'N', 10, 3},
                              {"tva", 'N', 2, 0},
                              {"hostrn", 'N', 6, 0}},
                             "cout");
  ASSERT_TRUE(made) << made.error().message;
  for (const CoutLot& l : lots) {
    ASSERT_TRUE(s.insert_into("cout", {{"artnr", rt::Value::numeric(l.artnr)},
                                       {"tl", rt::Value::character("  ")},
                                       {"lp", rt::Value::numeric(1)},
                                       {"prun", rt::Value::numeric(*rt::Decimal::parse(l.prun))},
                                       {"lot", rt::Value::character(l.lot)},
                                       {"cant", rt::Value::numeric(*rt::Decimal::parse(l.cant))},
                                       {"tva", rt::Value::numeric(l.tva)},
                                       {"hostrn", rt::Value::numeric(l.hostrn)}}));
  }
}

}  // namespace flows::test
