#include "shell/main_helpers.h"

#include <gtest/gtest.h>

#include "ui/messages/scripted_messages.h"

namespace shell {
namespace {

TEST(MainHelpers, TrimsOneColumn) {
  rt::Array a(2, 2);
  ASSERT_TRUE(a.set(1, 1, rt::Value::character("  a  ")));
  ASSERT_TRUE(a.set(1, 2, rt::Value::character("  b  ")));
  ASSERT_TRUE(a.set(2, 2, rt::Value::numeric(rt::Decimal(3))));
  ASSERT_TRUE(aallt(a, 2));
  EXPECT_EQ(a.get(1, 1)->text(), "  a  ");
  EXPECT_EQ(a.get(1, 2)->text(), "b");
  EXPECT_FALSE(aallt(a, 3));
}

TEST(MainHelpers, ShrinkKeepsTheFormCentred) {
  struct Row {
    int cols, width, left, screen;
    bool desktop;
    int want_width, want_left;
  };
  const Row rows[] = {{559, 400, 300, 1920, false, 600, 200},
                      {2000, 400, 300, 1024, false, 1024, 0},
                      {2000, 400, 300, 1024, true, 2041, 0},
                      {159, 400, 100, 1920, false, 200, 200}};
  for (const Row& r : rows) {
    const FormGeometry g = shrink_to_columns(r.cols, r.width, r.left, r.screen, r.desktop);
    EXPECT_EQ(g.width, r.want_width) << r.cols;
    EXPECT_EQ(g.left, r.want_left) << r.cols;
  }
}

TEST(MainHelpers, GridCaptions) {
  EXPECT_EQ(grid_captions("[Data][][Valoare]", {"dt", "Numar", "val", "extra"}),
            (std::vector<std::string>{"DATA", "NUMAR", "VALOARE", "EXTRA"}));
  EXPECT_EQ(grid_captions("", {"a"}), std::vector<std::string>{"A"});
}

TEST(MainHelpers, FormsTheUserMayUse) {
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"va", "FA"}, {"va", "AV"}, {"re", "FA"}, {"cc", "CD"}};
  auto fa_av = [](std::string_view, std::string_view f) { return f == "FA" || f == "AV"; };
  EXPECT_EQ(mkfldo_list(kinds, fa_av, "old"), "\"FA\",\"AV\"");
  auto none = [](std::string_view, std::string_view) { return false; };
  EXPECT_EQ(mkfldo_list(kinds, none, "old"), "old");
}

TEST(MainHelpers, SupplierAlreadyInTheChain) {
  ui::ScriptedMessages m;
  EXPECT_TRUE(found_surs({"F001 ", "F002"}, "F001", m));
  EXPECT_EQ(m.texts("ww"), std::vector<std::string>{"Furnizor deja exista"});
  EXPECT_TRUE(found_surs({"F001"}, "F001", m, true));
  EXPECT_FALSE(found_surs({"F001"}, "F003", m));
  EXPECT_EQ(m.shown().size(), 1u);
}

}  // namespace
}  // namespace shell
