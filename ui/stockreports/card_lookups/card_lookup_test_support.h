// For the tests of the stock card's lookups: the rows of one column of a cursor as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/session/session.h"

namespace stockui::test {

inline std::vector<std::string> column(rt::Session& session, std::string_view cursor,
                                       std::string_view field) {
  std::vector<std::string> out;
  rt::WorkArea* c = session.area(cursor);
  if (c == nullptr) return {"<no cursor>"};
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    EXPECT_TRUE(c->go(r));
    auto v = c->value(field);
    if (!v) return {"<" + v.error().message + ">"};
    std::string s = v->is_text()   ? v->text()
                    : v->is_null() ? std::string("null")
                                   : v->number().trunc().to_string();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

using Texts = std::vector<std::string>;

}  // namespace stockui::test
