/*
 * Checks row selection, the options file, the folder rules, the container copy and the two report
 * functions. The pure functions mostly run over tables of cases, with a trace or message naming
 * the one that failed. The file tests work in temporary folders, where what one step wrote is what
 * the next one reads, so the order of their steps matters.
 */
#include "lists/lc/list_driver.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace lists {
namespace {

namespace fs = std::filesystem;

// Dereferences the parse result unchecked, so pass only literals that are valid decimals.
rt::Decimal dec(const char* t) { return *rt::Decimal::parse(t); }

std::vector<std::string> codes(const std::vector<ListDefinition>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.cod);
  return out;
}

TEST(ListRowsOfAHost, ByHostTextVariantAndCode) {
  // The padded variant "i " checks trimming, and "040" stands before "030" to show that a refused
  // row neither ends the search nor takes one of the three places.
  const std::vector<ListDefinition> rows = {
      {"vanztot", "010", "", "Facturi", "", "lisva1"},
      {"vanztot  ", "020", "x", "Facturi pe clienti", "", "lisva2"},
      {"vanztot", "040", "", "Centralizator", "", "lisva4"},
      {"vanztot", "030", "", "Produse pe clienti", "", "lisva3"},
      {"lc_re", "010", "i ", "Receptii", "", "lisre1"},
      {"lc_rean", "020", "i", "Receptii analitic", "", "lisre2"},
      {"lc_re", "030", "a", "Receptii variant a", "", "lisre3"},
      {"lc_to", "010", "i", "Avize 1", "", "l1"},
      {"lc_to", "020", "i", "Avize 2", "", "l2"},
      {"lc_to", "030", "i", "Avize 3", "", "l3"},
      {"lc_to", "040", "i", "Avize 4", "", "l4"},
      {"inventar", "010", "i", "Inventar", "", "inv"},
  };
  struct Case {
    const char* host;
    const char* pvar;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"va", "i", {"010", "020", "030"}},  // below 040, every variant
      {"cc", "a", {"010", "020", "030"}},
      {"re", "i", {"010", "020"}},  // re also takes the rean rows
      {"rean", "i", {"020"}},
      {"re", "a", {"030"}},
      {"to", "i", {"010", "020", "030"}},  // a fourth row is not shown
      {"ti", "i", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.pvar);
    EXPECT_EQ(codes(host_rows(rows, c.host, c.pvar)), c.codes);
  }
}

TEST(ListRowsOfAHost, TheRememberedRow) {
  const std::vector<ListDefinition> rows = {{"lc_to", "010"}, {"lc_to", "020"}, {"lc_to", "060"}};
  EXPECT_EQ(current_row(rows, ""), 0);
  EXPECT_EQ(current_row(rows, "060"), 2);
  EXPECT_EQ(current_row(rows, "050"), 0);  // a row that was removed
  // With no rows there is no index to give, so the fallback to the first row must not apply.
  EXPECT_EQ(current_row({}, "010"), -1);
}

TEST(ListOptionFile, RoundTripAndDefaults) {
  tst::TempDir dir;
  auto missing = read_list_options(dir.path());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->liste_cod, "");
  EXPECT_EQ(missing->liste_agfr, 1);

  // Both values differ from the defaults, so a read that ignored the file would fail here.
  ASSERT_TRUE(write_list_options(dir.path(), {"020", 2}));
  auto back = read_list_options(dir.path());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->liste_cod, "020");
  EXPECT_EQ(back->liste_agfr, 2);

  // 0 is written as it is; the reading side turns it into 1.
  ASSERT_TRUE(write_list_options(dir.path(), {"", 0}));
  EXPECT_EQ(read_list_options(dir.path())->liste_agfr, 1);

  // A file that exists but cannot be parsed must give an error, unlike the missing file at the
  // start, which gave the defaults.
  std::ofstream(dir.path() / "wliste.mem") << "not a memory file";
  EXPECT_FALSE(read_list_options(dir.path()));
}

TEST(ListRun, ReportFolderAndItsCheck) {
  EXPECT_EQ(list_report_folder("/firme/f1/rapoarte", true), "/firme/f1/rapoarte/_issqs");
  EXPECT_EQ(list_report_folder("/firme/f1/rapoarte/", true), "/firme/f1/rapoarte/_issqs");
  // The subfolder is recognised in any letter case, and no second one is appended.
  EXPECT_EQ(list_report_folder("/firme/f1/rapoarte/_ISSQS", true), "/firme/f1/rapoarte/_ISSQS");
  EXPECT_EQ(list_report_folder("/firme/f1/rapoarte/_issqs", false), "/firme/f1/rapoarte/_issqs");
  // The check copies from the folder above the subfolder.
  struct Base {
    const char *rpath, *base;
  } bases[] = {
      {"/firme/f1/rapoarte.W/_ISSQS/", "/firme/f1/rapoarte.W/"},
      {"/firme/f1/rapoarte/_issqs", "/firme/f1/rapoarte/"},
      {"C:\\firme\\rap\\_IsSqs\\", "C:\\firme\\rap\\"},
      {"/firme/f1/rapoarte/", "/firme/f1/rapoarte/"},
      {"/firme/_issqs_vechi/rap/", "/firme/_issqs_vechi/rap/"},
  };
  // The results keep the separator in front of the subfolder, and the last two paths come back
  // whole because none of their folders is named exactly "_issqs".
  for (const Base& b : bases) EXPECT_EQ(list_report_base(b.rpath), b.base) << b.rpath;
  EXPECT_TRUE(list_report_check_due(false, "principal"));
  EXPECT_FALSE(list_report_check_due(true, "principal"));
  for (const char* screen : {"mag1", "MAG13", "mag14"})
    EXPECT_FALSE(list_report_check_due(false, screen));
}

TEST(ListRun, TheLocalContainerMadeOnceFromTheTemplate) {
  tst::TempDir root, data;
  // Two extensions show that the copy takes more than the one file whose presence is tested later.
  std::ofstream(root.path() / "vz0.dbc") << "container";
  std::ofstream(root.path() / "vz0.dct") << "memo";
  auto made = ensure_local_container(data.path(), root.path());
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_TRUE(*made);
  EXPECT_TRUE(fs::exists(data.path() / "vz.dbc"));
  EXPECT_TRUE(fs::exists(data.path() / "vz.dct"));
  // Content unlike the template's makes an overwrite by the second call visible.
  std::ofstream(data.path() / "vz.dbc") << "changed by the first list";
  auto again = ensure_local_container(data.path(), root.path());
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
  std::ifstream kept(data.path() / "vz.dbc");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "changed by the first list");

  tst::TempDir empty_root, other;
  auto none = ensure_local_container(other.path(), empty_root.path());
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_FALSE(fs::exists(other.path() / "vz.dbc"));
}

TEST(ListReportFunctions, CsubtSplitsByRate) {
  // ktva is 19, ntva 9 and ntva1 5, which decides the column suffix: k, n or n1.
  const VatRates rates{19, 9, 5};
  LineValues l;
  l.ftva = dec("100");
  l.ftva_ = dec("0.5");
  l.vtva = dec("19");
  l.ctva = dec("119");
  l.ctvag = dec("80");
  l.ftvag = dec("70");
  l.vadao = dec("12.34");
  // No value of the line comes to -1, so a variable still holding it was not written, while a
  // written zero counts as changed.
  const auto untouched = dec("-1");
  auto fresh = [&] {
    std::map<std::string, rt::Decimal> vars;
    for (const char* g : {"ft", "vt", "ct", "vg", "va"})
      for (const char* c : {"0", "k", "n", "n1"}) vars[std::string(g) + c] = untouched;
    return vars;
  };
  auto changed = [&](const std::map<std::string, rt::Decimal>& vars) {
    std::map<std::string, rt::Decimal> out;
    for (const auto& [k, v] : vars)
      if (!(v == untouched)) out[k] = v;
    return out;
  };

  auto vars = fresh();
  // Rate 19 is ktva: ft is 100 + 0.5 and lands in ftk, vt is 19 plus the unset vtva_ and lands in
  // vtk; ct, vg and va are not named and stay at -1.
  csubt("ft,vt,", 19, rates, l, false, vars);
  EXPECT_EQ(changed(vars), (std::map<std::string, rt::Decimal>{{"ft0", 0},
                                                               {"ftk", dec("100.5")},
                                                               {"ftn", 0},
                                                               {"ftn1", 0},
                                                               {"vt0", 0},
                                                               {"vtk", 19},
                                                               {"vtn", 0},
                                                               {"vtn1", 0}}));
  vars = fresh();
  csubt("", 9, rates, l, true, vars);
  // An empty group list selects all: 5 groups times 4 columns.
  EXPECT_EQ(changed(vars).size(), 20u);
  EXPECT_EQ(vars["vgn"], dec("80"));  // with VAT under pgct
  EXPECT_EQ(vars["van"], dec("12.34"));
  EXPECT_EQ(vars["ctk"], 0);
  vars = fresh();
  csubt("vg,", 24, rates, l, false, vars);  // a rate that is none of the four
  // Zeros, not the untouched marker: the columns are written even when none matches.
  EXPECT_EQ(changed(vars),
            (std::map<std::string, rt::Decimal>{{"vg0", 0}, {"vgk", 0}, {"vgn", 0}, {"vgn1", 0}}));
  vars = fresh();
  csubt("vg,", 0, rates, l, false, vars);
  // Without pgct the vg group takes ftvag, 70, and not ctvag, 80.
  EXPECT_EQ(vars["vg0"], dec("70"));
}

TEST(ListReportFunctions, ValuesByPlaceKind) {
  const VatRates rates{19, 9, 5};
  LineValues l;
  // Three different amounts tell which field answered: 80 for the VMARF names, 33 for the other
  // kinds, 6.27 for VTVAD.
  l.ctvag = dec("80");
  l.ftvai = dec("33");
  l.vtvai = dec("6.27");
  struct Case {
    const char* function;
    const char* tip;
    int tva;
    const char* value;
  };
  // VMARF at 24 gives 80 because its rule asks for no rate; "rc " checks the trimming of the kind.
  const Case cases[] = {
      {"VMARF", "mf", 24, "80"}, {"VMARF", "am", 19, "0"},   {"VMARF0", "mf", 0, "80"},
      {"VMARF0", "mf", 19, "0"}, {"VMARFK", "mf", 19, "80"}, {"VMARFN", "mf", 9, "80"},
      {"VMARFN", "mf", 19, "0"}, {"VMARFN1", "mf", 5, "80"}, {"VAMB", "am", 19, "33"},
      {"VAMB", "mf", 19, "0"},   {"VCHTR", "ct", 0, "33"},   {"VALCH", "ac", 0, "33"},
      {"VRED", "rc ", 0, "33"},  {"VTVAD", "", 0, "6.27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + c.tip);
    auto v = place_kind_value(c.function, c.tip, c.tva, rates, l);
    // A mismatch is a value of 0; having no value is reserved for unknown names.
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, dec(c.value));
  }
  EXPECT_FALSE(place_kind_value("VNIMIC", "mf", 0, rates, l));
}

}  // namespace
}  // namespace lists
