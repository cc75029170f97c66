#include "shell/helpers/utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/session/session.h"
#include "shell/helpers/ansi_fold.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

TEST(Utilities, MonthsAndDays) {
  for (int day = 1; day <= 29; ++day) EXPECT_EQ(hovege(ymd(2024, 2, day)), ymd(2024, 2, 29));
  const std::vector<std::pair<rt::Date, rt::Date>> rows = {{ymd(2026, 1, 31), ymd(2026, 1, 1)},
                                                           {ymd(2025, 12, 1), ymd(2025, 12, 1)}};
  for (const auto& [d, first] : rows) EXPECT_EQ(elseje(d), first);
  EXPECT_EQ(hovege(ymd(2025, 12, 10)), ymd(2025, 12, 31));
  EXPECT_EQ(hovege(ymd(2023, 2, 3)), ymd(2023, 2, 28));
  EXPECT_EQ(honev(1), "ian");
  EXPECT_EQ(honev(11), "noi");
  EXPECT_EQ(honev(13), "");
  EXPECT_EQ(honev(0), "");
  EXPECT_EQ(dtnev(ymd(2026, 12, 12)), "dec12");
  EXPECT_EQ(dtnev(ymd(2026, 1, 5)), "ian5");
}

TEST(Utilities, NumberTexts) {
  const std::vector<std::pair<std::string, std::string>> plain = {
      {"12.500", "12.5"}, {"12.000", "12"}, {"-3", "-3"}, {"0.050", "0.05"}, {"100", "100"}};
  for (const auto& [n, text] : plain) EXPECT_EQ(trsfrm(dec(n.c_str())), text) << n;
  rt::Settings comma;
  comma.point = ',';
  EXPECT_EQ(trsfrm(dec("1.25"), comma), "1,25");

  const std::vector<std::tuple<std::string, int, std::string>> pictured = {
      {"1234567.891", 2, "1,234,567.89"},
      {"1234", 0, "1,234"},
      {"5.5", 3, "5.500"},
      {"-12.5", 1, "-12.5"}};
  for (const auto& [n, z, text] : pictured) EXPECT_EQ(trsfrm(dec(n.c_str()), z), text) << n;
}

TEST(Utilities, FieldMasks) {
  struct Row {
    rt::FieldInfo f;
    int d, nd;
    const char* mask;
  };
  const Row rows[] = {{{"CANT", 'N', 10, 3}, 3, 6, "999999.999"},
                      {{"NR", 'N', 5, 0}, 0, 5, "99999"},
                      {{"DEN", 'C', 40, 0}, 0, 0, ""},
                      {{"PRET", 'B', 8, 2}, 2, 5, "99999.99"},
                      {{"D", 'D', 8, 0}, 0, 0, ""}};
  for (const Row& r : rows) {
    EXPECT_EQ(dplaces(r.f), r.d) << r.f.name;
    EXPECT_EQ(ndplaces(r.f), r.nd) << r.f.name;
    EXPECT_EQ(fld_mask(r.f), r.mask) << r.f.name;
  }
  rt::Session s;
  auto a = s.create_cursor("t", "cant N(10,3), den C(5)");
  ASSERT_TRUE(a);
  EXPECT_EQ(fld_mask(**a, "CANT"), "999999.999");
  EXPECT_EQ(ndplaces(**a, "cant"), 6);
  EXPECT_EQ(dplaces(**a, "nosuch"), 0);
  EXPECT_EQ(fld_mask(**a, "den"), "");
}

TEST(Utilities, FontTextsListsAndSlices) {
  const rt::Value eight = rt::Value::numeric(rt::Decimal(8));
  EXPECT_EQ(fntinfo("Arial,9,N", 2, eight).number(), rt::Decimal(9));
  EXPECT_EQ(fntinfo("", 2, eight).number(), rt::Decimal(8));
  EXPECT_EQ(fntinfo("Arial,9,N", 1, eight).text(), "Arial");
  EXPECT_EQ(fntinfo("Arial,9,BI", 3, eight).text(), "BI");

  std::string x = "old";
  int y = 5;
  EXPECT_EQ(sumchar(x, y), 0);
  EXPECT_EQ(x, "");
  for (const char* v : {"a", " b ", "c"}) sumchar(x, y, v, ",");
  EXPECT_EQ(x, "a,b,c,");
  EXPECT_EQ(y, 3);

  rt::Decimal st;
  EXPECT_EQ(c_stlu(st, dec("2.5")), 0);
  c_stlu(st, dec("1"));
  EXPECT_EQ(st, dec("3.5"));

  EXPECT_EQ(sbs("abcdef", 2, 4), "bc");
  EXPECT_EQ(sbs("abcdef", 5, 99), "ef");
  EXPECT_EQ(sbs("abc", 3, 3), "");
}

TEST(Utilities, StoragePlaceKind) {
  auto lopa = [](std::string_view tl, std::string_view lp) -> std::optional<std::string> {
    if (tl.empty() && lp == "A01") return "a";
    if (tl.empty() && lp == "B02") return " ";
    return std::nullopt;
  };
  EXPECT_EQ(tplp("", "", "A01", lopa), "i");
  EXPECT_EQ(tplp("ia", "c", "X", lopa), "a");
  EXPECT_EQ(tplp("ia", "", "A01", lopa), "a");
  EXPECT_EQ(tplp("ia", "", "B02", lopa), "i");
  EXPECT_EQ(tplp("ia", "", "ZZZ", lopa), "i");
  EXPECT_EQ(tplp("ia", "r", "A01", lopa), "i");
}

TEST(Utilities, ExchangeRateOfANote) {
  EXPECT_EQ(notacurs("curs EUR=4,9750 lei la data"), dec("4.975"));
  EXPECT_EQ(notacurs("fara curs"), dec("1"));
  EXPECT_EQ(notacurs("usd=0 lei"), dec("1"));
  EXPECT_EQ(notacurs("usd=4.5"), dec("4.5"));
  EXPECT_EQ(notavta("USD=4.1 lei"), "USD");
  EXPECT_EQ(notavta("eur=5 lei usd=4 lei"), "EUR");
  EXPECT_EQ(notavta("nimic"), "LEI");
}

TEST(Utilities, FileNamesAndStamps) {
  EXPECT_EQ(tofilename("S.C. A&B S.R.L."), "S_C_ A_B S_R_L_");
  EXPECT_EQ(tofilename("a\\b/c|d:e*f\"g<h>i+j-k'l"), "a_b_c_d_e_f_g_h_i_j_k_l");
  EXPECT_EQ(tofldname("a b.c"), "ab_c");

  tst::TempDir dir;
  EXPECT_EQ(dtime(dir.file("none.dbf")), "");
  EXPECT_FALSE(file_(dir.path().string()));  // a folder is not a file
  std::ofstream(dir.file("x.dbf")) << "x";
  const std::string stamp = dtimew(dir.path().string() + "/", " x ", ".dbf");
  ASSERT_EQ(stamp.size(), 16u);
  EXPECT_EQ(stamp[10], ':');
  EXPECT_EQ(stamp.substr(0, 4), std::to_string(rt::Date::today().year()));
  EXPECT_TRUE(file_(dir.file("x.dbf")));
}

TEST(AnsiFold, Tables) {
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> rows = {
      // input, utf8ansi, utf8ans1, utf2ansi
      {"Bra\xC5\x9Fov", "Brasov", "Brasov", "Brasov"},
      {"plain ASCII", "plain ASCII", "plain ASCII", "plain ASCII"},
      {"\xC8\x98\xC8\x9A\xC8\x99\xC8\x9B", "\xC8\x98\xC8\x9A\xC8\x99\xC8\x9B", "STst", "STst"},
      {"\xC4\x83", "a", "\xC4\x83", "\xE3"},
      {"\xC3\xAE\xC3\xA2\xC4\x82", "iaA", "\xC3\xAE\xC3\xA2\xC4\x82", "\xEE\xE2\xC3"},
      {"\xC5\x91\xC5\xB1", "ou", "ou", "ou"},
      {"end\xC5", "end\xC5", "end\xC5", "end?"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC", "\xE2\x82\xAC", "\x80"},  // the euro sign is in 1250
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD", "\xE4\xB8\xAD", "?"},
  };
  for (const auto& [in, ansi, ans1, ansi1250] : rows) {
    EXPECT_EQ(utf8ansi(in), ansi) << in;
    EXPECT_EQ(utf8ans1(in), ans1) << in;
    EXPECT_EQ(utf2ansi(in), ansi1250) << in;
  }
}

}  // namespace
}  // namespace shell
