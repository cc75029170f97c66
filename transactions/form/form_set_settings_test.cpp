// The transaction form set's user settings: the grid's defaults and the search modes per page.
#include "transactions/form/form_set_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace trans {
namespace {

TEST(FormSetSettings, LoadAddsTheGridsSettingsOnlyWhereMissing) {
  // Already true against a default of false, so an overwrite would show as F.
  FormSetValues v = {{"frmgt_hide", rt::Value::logical(true)}, {"other", rt::Value::numeric(3)}};
  ust1_load(v, "04.01.2027");
  // The map sorts by name, so the comparison ignores the order of adding. Numbers show as n, since
  // only their presence matters here.
  std::map<std::string, std::string> got;
  for (const auto& [n, x] : v) {
    got[n] = x.is_text()                     ? x.text()
             : x.type() == rt::Type::Logical ? (x.logical() ? "T" : "F")
                                             : "n";
  }
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"frmgt_dat1", "04.01.2027"},
                                                     {"frmgt_hide", "T"},
                                                     {"frmgt_reindtran", "T"},
                                                     {"other", "n"}}));
}

// The modes 1, 2 and 3 differ, so a box given another's mode would show. The reading starts from
// zeros, so each result must come from a page.
TEST(FormSetSettings, SearchModesGoToTheirPagesAndTheLastPageReadWins) {
  std::map<std::pair<int, std::string>, int> boxes;
  ust1_use({1, 2, 3}, [&](int page, std::string_view box, int mode) {
    boxes[{page, std::string(box)}] = mode;
  });
  // Six pages for fur, three for codf and four for cli.
  EXPECT_EQ(boxes.size(), 13u);
  EXPECT_EQ((boxes[{11, "fur"}]), 1);
  EXPECT_EQ((boxes[{10, "codf"}]), 2);
  EXPECT_EQ((boxes[{5, "cli"}]), 3);
  boxes[{1, "fur"}] = 7;    // page 1 is read after page 10
  boxes[{10, "codf"}] = 8;  // page 2 is read after page 10 and keeps 2
  boxes[{3, "cli"}] = 9;
  // With page 2 silent, the client mode comes from page 3 alone.
  boxes.erase({2, "cli"});
  const SearchModes m = ust1_save({0, 0, 0}, [&](int page, std::string_view box) {
    auto it = boxes.find({page, std::string(box)});
    return it == boxes.end() ? std::optional<int>() : it->second;
  });
  EXPECT_EQ(m.fur_mode, 7);
  EXPECT_EQ(m.codf_mode, 2);
  EXPECT_EQ(m.cli_mode, 9);
}

}  // namespace
}  // namespace trans
