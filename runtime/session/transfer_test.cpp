// COPY TO and APPEND FROM round trips through tables and text files.
#include "runtime/session/transfer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/session/session.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::text_of;

class TransferTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(
        file("stock.dbf"),
        {{1, "cui", 10}, {2, "surub \"m\"", 0, true}, {3, "piulita", 5}, {4, "saiba", 7}});
  }
  static std::vector<std::string> rows(WorkArea& a) {
    std::vector<std::string> out;
    (void)a.scan({}, [&]() -> Result<bool> {
      std::string r;
      for (size_t i = 0; i < a.fcount(); ++i) r += (i ? ":" : "") + text_of(a, a.field(i));
      out.push_back(r + (a.deleted() ? "*" : ""));
      return true;
    });
    return out;
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(TransferTest, CopyToTableAndAppendFromMatchFieldsByName) {
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf")));
  CopyOptions co;
  co.fields = {"name", "id"};
  co.scope = Scope::all().for_("id <> 3");
  auto n = copy_to(*s.current(), file("part.dbf"), co);
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 3u);

  ASSERT_TRUE(s.use(file("part.dbf"), test::as("part")));
  EXPECT_EQ(s.current()->afields()[0].name, "NAME");
  EXPECT_EQ(rows(*s.current()), (std::vector<std::string>{"cui:1", "surub \"m\":2*", "saiba:4"}));

  // Into a table of another shape: ID is text there, QTY missing, NOTE extra.
  auto other = s.create_table(file("other.dbf"), {{"note", 'C', 4, 0}, {"id", 'C', 3, 0}});
  ASSERT_TRUE(other) << other.error().message;
  AppendOptions ao;
  ao.for_cond = "qty > 0";
  auto added = append_from(**other, file("stock.dbf"), ao);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 3u);
  EXPECT_EQ(rows(**other), (std::vector<std::string>{":1", ":3", ":4"}));

  s.settings().deleted = true;
  auto again = append_from(**other, file("part.dbf"));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 2u);
  EXPECT_EQ(append_from(**other, file("nosuch.dbf")).error().number, err::kFileNotFound);
}

TEST_F(TransferTest, DelimitedFilesRoundTripWithChosenSeparatorAndQuote) {
  struct Case {
    textio::Format format;
    std::string first_lines;
  };
  const std::vector<Case> cases = {
      {textio::Format::delimited(), "1,\"cui\",10.00\r\n2,\"surub \"m\"\",0.00\r\n"},
      {textio::Format::delimited('\'', ';'), "1;'cui';10.00\r\n2;'surub \"m\"';0.00\r\n"},
      {textio::Format::tab(), "1\t\"cui\"\t10.00\r\n"},
      {textio::Format::csv(), "id,name,qty\r\n1,\"cui\",10.00\r\n2,\"surub \"\"m\"\"\",0.00\r\n"},
      {textio::Format::sdf(), "    1cui          10.00\r\n    2surub \"m\"     0.00\r\n"},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(k);
    Session s;
    ASSERT_TRUE(s.use(file("stock.dbf")));
    CopyOptions co;
    co.text = c.format;
    const std::string out = file("out" + std::to_string(k) + ".txt");
    auto n = copy_to(*s.current(), out, co);
    ASSERT_TRUE(n) << n.error().message;
    EXPECT_EQ(*n, 4u);
    EXPECT_EQ(slurp(out).substr(0, c.first_lines.size()), c.first_lines);

    auto back =
        s.create_cursor("back", {{"id", 'N', 5, 0}, {"name", 'C', 10, 0}, {"qty", 'N', 8, 2}});
    ASSERT_TRUE(back);
    AppendOptions ao;
    ao.text = c.format;
    auto added = append_from(**back, out, ao);
    ASSERT_TRUE(added) << added.error().message;
    EXPECT_EQ(*added, 4u);
    EXPECT_EQ(rows(**back), (std::vector<std::string>{"1:cui:10", "2:surub \"m\":0", "3:piulita:5",
                                                      "4:saiba:7"}));
  }
}

TEST_F(TransferTest, AppendFromTextGoesThroughTheBuffer) {
  const std::string in = file("in.txt");
  {
    std::ofstream f(in, std::ios::binary);
    f << "7,\"nou\",1.5\r\n8,lung text de tot,2\n\x1a";
  }
  Session s;
  auto a = s.use(file("stock.dbf"));
  ASSERT_TRUE(a);
  ASSERT_TRUE((*a)->set_buffering(Buffering::OptimisticTable));
  AppendOptions ao;
  ao.text = textio::Format::delimited();
  auto added = append_from(**a, in, ao);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 2u);
  EXPECT_EQ((*a)->recno(), -2);
  EXPECT_EQ(text_of(**a, "name"), "lung text");  // cut to the width
  EXPECT_EQ((*a)->reccount(), 4u);
  ASSERT_TRUE(*(*a)->tableupdate(1));
  EXPECT_EQ((*a)->reccount(), 6u);
}

}  // namespace
}  // namespace rt
