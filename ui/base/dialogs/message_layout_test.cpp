#include "ui/base/dialogs/message_layout.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

double monospace(std::string_view s) { return static_cast<double>(s.size()); }

TEST(NudaUnbreak, BreaksBecomeBlanksUpToTheNextRow) {
  struct Case {
    std::string msg, expected;
  } cases[] = {
      {"Doua\r\nlinii", "Doua" + std::string(35, ' ') + "linii"},
      {"a\r\nb\r\nc", "a" + std::string(38, ' ') + "b" + std::string(38, ' ') + "c"},
      // A break past the row's end is dropped without a blank.
      {std::string(45, 'x') + "\r\ny", std::string(45, 'x') + "y"},
      {"fara rupturi", "fara rupturi"},
  };
  for (const auto& c : cases) EXPECT_EQ(nuda_unbreak(c.msg), c.expected) << c.msg;
}

TEST(WrapRows, EndsRowsAfterTheLastBlankWithinTheWidth) {
  struct Case {
    std::string text;
    int rows, width;
    std::vector<std::string> expected;
  } cases[] = {
      {"unu doi trei", 3, 7, {"unu ", "doi ", "trei"}},
      {"abcdefghij", 3, 4, {"abcd", "efgh", "ij"}},
      {"scurt", 3, 39, {"scurt", "", ""}},
      {"", 2, 10, {"", ""}},
      // Text beyond the last row is dropped.
      {std::string(130, 'a'),
       3,
       39,
       {std::string(39, 'a'), std::string(39, 'a'), std::string(39, 'a')}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_rows(c.text, c.rows, c.width), c.expected) << c.text;
}

TEST(Centred, TrimsAndPutsTheOddBlankRight) {
  EXPECT_EQ(centred("  ab ", 5), " ab  ");
  EXPECT_EQ(centred("abc", 5), " abc ");
  EXPECT_EQ(centred("toolong", 3), "toolong");
}

TEST(MsgboxStyle, ComesFromTheTitle) {
  struct Case {
    std::string title;
    int style;
  } cases[] = {
      {"Eroare de configurare!", kMbIconStop},
      {"Continuati?", kMbYesNo + kMbIconQuestion + kMbDefButton2},
      {"Sigur?!", kMbYesNo + kMbIconQuestion + kMbDefButton2},
      {"", kMbIconInformation},
      {"Info", kMbIconInformation},
  };
  for (const auto& c : cases) EXPECT_EQ(msgbox_style(c.title), c.style) << c.title;
}

TEST(MsgboxLayout, CentresLinesUnderTheWidestAndTheCaption) {
  BoxLayout b = msgbox_layout(
      "Eroare de configurare!",
      {"Nu se poate accesa programul Brelvo", "Click dreapta pentru configurare"}, monospace);
  // W = 1.5 * len(title + "12345") = 40.5: fields of 40 characters.
  EXPECT_EQ(b.text,
            "  Nu se poate accesa programul Brelvo   \r    Click dreapta pentru configurare    ");
  EXPECT_EQ(b.caption, "      Eroare de configurare!   ");
  EXPECT_EQ(b.style, kMbIconStop);
}

TEST(MsgboxLayout, SkipsEmptyLinesAndShowsBackslashLEmpty) {
  auto text = [](std::vector<std::string> lines) {
    return msgbox_layout("", lines, monospace).text;
  };
  // No title: W = 7.5, fields of 7 characters.
  EXPECT_EQ(text({"unu", "", "doi"}), "  unu  \r  doi  ");
  EXPECT_EQ(text({"unu", "\\l", "doi"}), "  unu  \r\r  doi  ");
  EXPECT_EQ(msgbox_layout("", {"x"}, monospace).caption.substr(0, 4), "    ");
}

TEST(Msgbox1Layout, CutsUpToTwelveLeadingBlanksAndIsAlwaysAStopQuestion) {
  // Width 40 + 18 = 58; fields of 58 - 12 = 46 characters.
  BoxLayout b =
      msgbox1_layout("Initializare ferestre?", {std::string(40, 'a'), "scurt"}, monospace);
  std::vector<std::string> rows;
  size_t cr = b.text.find('\r');
  rows.push_back(b.text.substr(0, cr));
  rows.push_back(b.text.substr(cr + 1));
  // 40 in 46: three blanks in front, two cut; "scurt" in 46: twenty in front, twelve cut.
  EXPECT_EQ(rows[0], " " + std::string(40, 'a') + "   ");
  EXPECT_EQ(rows[1], std::string(8, ' ') + "scurt" + std::string(21, ' '));
  EXPECT_EQ(b.style, kMbYesNo + kMbIconStop + kMbDefButton2);
}

}  // namespace
}  // namespace ui
