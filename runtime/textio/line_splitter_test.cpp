#include "runtime/textio/line_splitter.h"

#include <gtest/gtest.h>

namespace rt::textio {
namespace {

TEST(LineSplitter, QuotesSeparatorsAndEdges) {
  using Fields = std::vector<std::string>;
  struct Case {
    const char* line;
    char sep;
    char quote;
    bool doubled;
    Fields want;
  };
  const Case cases[] = {
      {"a,b,c", ',', '"', false, {"a", "b", "c"}},
      {"\"x,y\",2", ',', '"', false, {"x,y", "2"}},
      {"\"say \"hi\" twice\",1", ',', '"', false, {"say \"hi\" twice", "1"}},
      {"\"a\"\"b\",1", ',', '"', true, {"a\"b", "1"}},
      {"\"a\"\"b\",1", ',', '"', false, {"a\"\"b", "1"}},
      {"\"unterminated,1", ',', '"', false, {"unterminated,1"}},
      {"\"a\"  ,b", ',', '"', false, {"a", "b"}},
      {"  \"a\",b", ',', '"', false, {"a", "b"}},
      {",,", ',', '"', false, {"", "", ""}},
      {"", ',', '"', false, {""}},
      {"\"\",5", ',', '"', false, {"", "5"}},
      {"1;\"p;q\";3\r", ';', '"', false, {"1", "p;q", "3"}},
      {"\"a b\"\t7", '\t', '"', false, {"a b", "7"}},
      {"_x,y_,2", ',', '_', false, {"x,y", "2"}},
      {"\"q\",2", ',', 0, false, {"\"q\"", "2"}},
      {"\"a b\" 7", ' ', '"', false, {"a b", "7"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(split_line(c.line, c.sep, c.quote, c.doubled), c.want) << c.line;
}

}  // namespace
}  // namespace rt::textio
