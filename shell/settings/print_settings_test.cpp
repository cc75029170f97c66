/*
 * Drives PrSettings, LtoDbf and the output questions on real files in temporary folders. The first
 * fixture supplies a print context; its round-trip tests save the settings, build a second
 * PrSettings over the same folder and compare. The second fixture builds a small document table
 * and an article table, writes reports as .frx tables, runs exports and reads results back through
 * separate sessions. Several export tests end by checking that tran, which SetUp selected, is the
 * selected area again.
 */
#include "shell/settings/print_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/os/path_map.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The file under the name written, in any letter case.
bool exists(const std::string& path) { return fs::exists(rt::os::map_path(path)); }

class PrintSettingsTest : public tst::TempDirTest {
 protected:
  // The folder paths carry a closing separator because the code under test joins names to them as
  // they stand. The report folder starts as the graphic one, and server stays false.
  PrintContext context() const {
    PrintContext c;
    c.ppath = dir().string() + "/";
    c.rpath = "c:\\tarvel\\_REPOI.W\\";
    c.repof = "lisfv";
    c.pdf_path = dir().string() + "/";
    c.fldo = "CM 12/3";
    c.nrdo = 45;
    c.tk = "fetr+fldo+STR(nrdo,7)";
    c.tmk = "m.fetr+m.fldo+STR(m.nrdo,7)";
    return c;
  }
  lib::ScriptedMessages messages;
};

TEST_F(PrintSettingsTest, KeptSettingsRoundTripInTheWindowsFileUnderItsLowerCaseName) {
  {
    // The inner block ends the first object before the second is built, so what the second shows
    // can come only from the file.
    PrSettings ps("LisFv", context());
    EXPECT_EQ(ps.port(), "win");
    EXPECT_EQ(ps.port_t(), 1);
    EXPECT_TRUE(ps.grafic());
    EXPECT_FALSE(ps.antet() || ps.topdf() || ps.todbf() || ps.toxls());
    EXPECT_EQ(ps.format(), 1);
    EXPECT_EQ(ps.ne(), 1);
    EXPECT_EQ(ps.pdfdoc(), "LisFv");
    ps.set_port_t(2);
    ps.set_port("LPT1");
    ps.set_format(3);
    ps.set_ne(2);
    ps.set_topdf(true);
    ps.set_toxls(true);
    // With the header on, the reloaded object keeps the report name lisfv; a stored false would
    // make it lisfvd with a trailing blank.
    ps.set_antet(true);
    ps.lla = 2;  // not kept
    ASSERT_TRUE(ps.save(messages));
  }
  EXPECT_TRUE(fs::exists(dir() / "ps_lisfv.xml"));
  PrSettings again("LisFv", context());
  EXPECT_TRUE(again.us().loaded());
  EXPECT_EQ(again.port_t(), 2);
  EXPECT_EQ(again.port(), "LPT1");
  EXPECT_EQ(again.format(), 3);
  EXPECT_EQ(again.ne(), 2);
  EXPECT_TRUE(again.topdf() && again.toxls() && again.antet() && again.grafic());
  EXPECT_FALSE(again.todbf());
  EXPECT_EQ(again.lla, 1);
  EXPECT_EQ(again.repof(), "lisfv");
}

TEST_F(PrintSettingsTest, NoFileGivesTheDefaultsAndTheReportAsNamed) {
  PrSettings ps("Lfv", context());
  EXPECT_FALSE(ps.us().loaded());
  // antet is false by default, yet the name has no d at its end: the constructor applies the
  // switches only after a file was loaded.
  EXPECT_EQ(ps.repofp(), "c:\\tarvel\\_REPOI.W\\lisfv");
  EXPECT_FALSE(fs::exists(dir() / "ps_lfv.xml"));
  ps.set_pdfdoc("Oferta 3/2");
  EXPECT_EQ(ps.pdfdoc(), "Oferta 3_2");
}

TEST_F(PrintSettingsTest, SwitchesMoveTheReportFolderAndNameInBothExporters) {
  PrSettings ps("lfv", context());
  ps.set_port_t(1);
  EXPECT_FALSE(ps.grafic());
  EXPECT_EQ(ps.rpath(), "c:\\tarvel\\_REPOI\\");
  ps.set_grafic(true);
  EXPECT_EQ(ps.rpath(), "c:\\tarvel\\_REPOI.W\\");
  ps.set_antet(false);
  EXPECT_EQ(ps.repof(), "lisfvd ");
  ps.set_antet(false);
  EXPECT_EQ(ps.repof(), "lisfvd ");
  ps.set_antet(true);
  EXPECT_EQ(ps.repof(), "lisfv");
  ps.set_port_t(1);
  for (LtoDbf* e : {&ps.ltodbf(), &ps.ltoxls()}) {
    EXPECT_EQ(e->rpath, "c:\\tarvel\\_REPOI\\");
    EXPECT_EQ(e->repof, "lisfv");
  }
  // With grafic2rpath off the switch still stores its flag, but the folder stays the text one.
  ps.grafic2rpath = false;
  ps.set_grafic(true);
  EXPECT_EQ(ps.rpath(), "c:\\tarvel\\_REPOI\\");
}

TEST_F(PrintSettingsTest, ChoosingThePrinterKindSetsThePort) {
  // grafic is expected true for kind 2 because it starts true, not because the choice sets it.
  // LPT2 stays under kind 1, which replaces just a win port.
  struct Case {
    const char* port;
    int kind;
    const char* then;
    bool grafic;
  } cases[] = {{"win", 1, "LPT1", false},
               {"WIN", 1, "LPT1", false},
               {"LPT2", 1, "LPT2", false},
               {"LPT1", 2, "WIN", true},
               {"win", 2, "WIN", true}};
  for (const Case& c : cases) {
    PrSettings ps("lfv", context());
    ps.set_port(c.port);
    choose_printer_kind(ps, c.kind);
    EXPECT_EQ(ps.port(), c.then) << c.port << c.kind;
    EXPECT_EQ(ps.port_t(), c.kind);
    EXPECT_EQ(ps.grafic(), c.grafic);
  }
}

TEST_F(PrintSettingsTest, ValuesReadFromTheFileMoveTheFolderAndName) {
  {
    PrSettings ps("lfv", context());
    ps.set_port_t(1);  // grafic off
    ps.set_antet(false);
    ASSERT_TRUE(ps.save(messages));
  }
  PrSettings again("lfv", context());
  EXPECT_EQ(again.repofp(), "c:\\tarvel\\_REPOI\\lisfvd ");
}

TEST(LtoDbfName, PrefixAndNumberAreSeparatedAndMadeFileSafe) {
  struct Case {
    const char* prefix;
    int64_t nrdo;
    const char* type;
    const char* file;
  } cases[] = {
      {"CM 12/3", 45, "fox2x", "t/CM_12_3_45.dbf"},
      {"CM 12/3", 0, "fox2x", "t/CM_12_3.dbf"},
      {"FV", 12, "xl5", "t/FV_12.xls"},
      {"a:b*c", 7, "XL5", "t/a_b_c_7.xls"},
  };
  // The folder t/ need not exist, because file_name() only builds text. Slash, colon, star and
  // blank each become an underscore.
  for (const Case& c : cases) {
    LtoDbf e("r/", "lisfv", "t/", c.prefix, c.nrdo, c.type);
    EXPECT_EQ(e.file_name(), c.file) << c.prefix;
  }
}

TEST(FtoOutput, AWindowOrItsFormSetAsks) {
  tst::TempDir d;
  PrintContext c;
  c.ppath = d.path().string() + "/";
  // No settings file is saved, so off keeps its defaults, in which each output is false.
  PrSettings on("a", c), off("b", c);
  on.set_topdf(true);
  on.set_todbf(true);
  PrintWindow set_on{&on, std::nullopt, nullptr};
  PrintWindow set_plain{nullptr, std::nullopt, nullptr};
  // This window has no print settings, so its own topdf can answer for the PDF alone; the DBF and
  // XLS answers stay false.
  PrintWindow own_pdf{nullptr, true, nullptr};
  PrintWindow in_set{nullptr, std::nullopt, &set_on};
  PrintWindow off_in_plain{&off, std::nullopt, &set_plain};
  struct Case {
    const PrintWindow* w;
    bool pdf, dbf, xls;
  } cases[] = {
      {nullptr, false, false, false},       {&set_on, true, true, false},
      {&own_pdf, true, false, false},       {&in_set, true, true, false},
      {&off_in_plain, false, false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ftopdf(k.w), k.pdf);
    EXPECT_EQ(ftodbf(k.w), k.dbf);
    EXPECT_EQ(ftoxls(k.w), k.xls);
  }
}

class LtoDbfExport : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.set_outer(&vars);
    auto t = session.create_table(file("tran.dbf"), {{"fetr", 'C', 2},
                                                     {"fldo", 'C', 2},
                                                     {"nrdo", 'N', 7},
                                                     {"no", 'N', 3},
                                                     {"artnr", 'C', 5},
                                                     {"cant", 'N', 8, 2}});
    ASSERT_TRUE(t) << t.error().message;
    struct Line {
      const char* fetr;
      int nrdo, no;
      const char* artnr;
      int cant;
    } lines[] = {{"va", 45, 2, "B", 3}, {"va", 45, 1, "A", 5}, {"va", 46, 1, "A", 9}};
    for (const Line& l : lines)
      ASSERT_TRUE(session.insert_into("tran", {{"fetr", rt::Value::character(l.fetr)},
                                               {"fldo", rt::Value::character("CM")},
                                               {"nrdo", rt::Value::numeric(rt::Decimal(l.nrdo))},
                                               {"no", rt::Value::numeric(rt::Decimal(l.no))},
                                               {"artnr", rt::Value::character(l.artnr)},
                                               {"cant", rt::Value::numeric(rt::Decimal(l.cant))}}));
    auto f = session.create_table(file("fma.dbf"), {{"artnr", 'C', 5}, {"denu", 'C', 10}});
    ASSERT_TRUE(f);
    for (auto [a, d] : {std::pair{"A", "apa"}, std::pair{"B", "bere"}})
      ASSERT_TRUE(session.insert_into(
          "fma", {{"artnr", rt::Value::character(a)}, {"denu", rt::Value::character(d)}}));
    vars.vars["fetr"] = rt::Value::character("va");
    vars.vars["fldo"] = rt::Value::character("CM");
    vars.vars["nrdo"] = rt::Value::numeric(rt::Decimal(45));
    ASSERT_TRUE(session.select("tran"));
  }

  // A report whose objects are (objtype, hpos, expression, second tag).
  void make_report(const std::string& name,
                   std::vector<std::tuple<int, int, std::string, std::string>> objects) {
    rt::Session s;
    auto r =
        s.create_table(file(name + ".frx"),
                       {{"objtype", 'N', 2}, {"hpos", 'N', 9, 3}, {"expr", 'M'}, {"tag2", 'M'}});
    ASSERT_TRUE(r) << r.error().message;
    for (const auto& [type, hpos, expr, tag2] : objects)
      ASSERT_TRUE(s.insert_into(name, {{"objtype", rt::Value::numeric(rt::Decimal(type))},
                                       {"hpos", rt::Value::numeric(rt::Decimal(hpos))},
                                       {"expr", rt::Value::memo(expr)},
                                       {"tag2", rt::Value::memo(tag2)}}));
    s.close_all();
  }

  // Each report gets the same prefix and number, so the exports of a test share the file
  // CM_12_3_45.dbf.
  LtoDbf exporter(const std::string& report) {
    LtoDbf e(dir().string() + "/", report, dir().string() + "/", "CM 12/3", 45);
    e.from = "tran LEFT JOIN fma ON tran.artnr = fma.artnr";
    e.wher = "fetr+fldo+STR(nrdo,7) == m.fetr+m.fldo+STR(m.nrdo,7)";
    e.ordby = "no";
    return e;
  }

  std::vector<std::string> column(const std::string& path, const std::string& field) {
    // Reads through a fresh session, so the fixture's selected area is not disturbed. Character
    // values come back padded to the field width: apa fills ten places.
    rt::Session s;
    std::vector<std::string> out;
    auto a = s.use(path);
    EXPECT_TRUE(a) << a.error().message;
    if (!a) return out;
    EXPECT_TRUE((*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = (*a)->value(field);
      if (!v) return v.error();
      out.push_back(v->display(s.settings()));
      return true;
    }));
    return out;
  }

  // Declared before session, which is given a pointer to it, so that it is destroyed after
  // session.
  rt::test::MapResolver vars;
  rt::Session session;
};

TEST_F(LtoDbfExport, TheReportsTaggedFieldsOverTheDocumentsLinesInPositionOrder) {
  // Two of the four objects qualify: the third has no brackets and the fourth is of type 5. The
  // first is stored ahead but lies at 300, so it comes after the one at 100.
  make_report("lisfv", {{8, 300, "tran.cant", "<cantitate>"},
                        {8, 100, "fma.denu", " <denumire> "},
                        {8, 200, "tran.no", "no tag"},
                        {5, 50, "'Titlu'", "<titlu>"}});
  const LtoDbf e = exporter("lisfv");
  auto fields = e.repo2flds(session);
  ASSERT_TRUE(fields) << fields.error().message;
  ASSERT_EQ(fields->size(), 2u);
  EXPECT_EQ((*fields)[0].name, "denumire");
  EXPECT_EQ((*fields)[1].expr, "tran.cant");

  auto done = e.run(session);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_TRUE(*done);
  const std::string out = file("CM_12_3_45.dbf");
  EXPECT_EQ(column(out, "denumire"), (std::vector<std::string>{"apa       ", "bere      "}));
  EXPECT_EQ(column(out, "cantitate"), (std::vector<std::string>{"5.00", "3.00"}));
  EXPECT_EQ(session.current()->alias(), "TRAN");
}

TEST_F(LtoDbfExport, FieldNamesPassThroughTheTranslationTableOfTheLanguage) {
  make_report("lisfv", {{8, 100, "fma.denu", "<denumire>"}, {8, 200, "tran.cant", "<cant>"}});
  {
    rt::Session s;
    auto t = s.create_table(file("szotar.dbf"), {{"key", 'C', 20}, {"en", 'C', 20}});
    ASSERT_TRUE(t);
    ASSERT_TRUE(s.insert_into("szotar", {{"key", rt::Value::character("denumire")},
                                         {"en", rt::Value::character("Item name")}}));
    rt::cdx::TagSpec tag;
    tag.expression = "LOWER(key)";
    tag.tag = "key";
    ASSERT_TRUE((*t)->index_on(tag));
  }
  LtoDbf e = exporter("lisfv");
  e.lang = "en";
  e.szotar_dbf = file("szotar.dbf");
  auto fields = e.repo2flds(session);
  ASSERT_TRUE(fields) << fields.error().message;
  ASSERT_EQ(fields->size(), 2u);
  // The translation Item name loses its blank as a field name; cant has no entry in the table and
  // stays.
  EXPECT_EQ((*fields)[0].name, "Itemname");
  EXPECT_EQ((*fields)[1].name, "cant");
  EXPECT_FALSE(session.used("szotar"));
}

TEST_F(LtoDbfExport, AnExportWithoutRowsRemovesTheStaleFileAndAReportWithoutFieldsTouchesNothing) {
  make_report("lisfv", {{8, 100, "fma.denu", "<denumire>"}});
  make_report("plain", {{8, 100, "fma.denu", ""}});
  LtoDbf e = exporter("lisfv");
  auto first = e.run(session);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_TRUE(*first);
  const std::string out = file("CM_12_3_45.dbf");
  ASSERT_TRUE(exists(out));

  LtoDbf untagged = exporter("plain");
  auto none = untagged.run(session);
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(*none);
  // This is the same target file as the first export's, so its survival shows that a report
  // without tags returns before anything is deleted.
  EXPECT_TRUE(exists(out));

  // Changes the variable alone; e still holds 45, so the file that is now stale keeps its name and
  // is the one removed.
  vars.vars["nrdo"] = rt::Value::numeric(rt::Decimal(47));  // a document without lines
  auto empty = e.run(session);
  ASSERT_TRUE(empty) << empty.error().message;
  EXPECT_FALSE(*empty);
  EXPECT_FALSE(exists(out));
  EXPECT_EQ(session.current()->alias(), "TRAN");
}

TEST_F(LtoDbfExport, FromAnAliasCopiesItsRowsToDbfOrXls) {
  ASSERT_TRUE(session.select("fma"));
  for (const char* type : {"fox2x", "xl5"}) {
    // No report x exists; with fromalias set the report is not read, so its name does not matter.
    LtoDbf e(dir().string() + "/", "x", dir().string() + "/", "Articole", 0, type);
    e.fromalias = true;
    auto done = e.run(session, "fma");
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_TRUE(*done);
  }
  EXPECT_EQ(column(file("Articole.dbf"), "denu"),
            (std::vector<std::string>{"apa       ", "bere      "}));
  EXPECT_GT(fs::file_size(file("articole.xls")), 0u);

  // fma is still selected here, since each run restored it; the filter leaves no row, and run()
  // treats that as an empty export.
  ASSERT_TRUE(session.current()->set_filter("artnr = 'Z'"));
  LtoDbf e(dir().string() + "/", "x", dir().string() + "/", "Articole", 0);
  e.fromalias = true;
  // Another area is selected so that run() must find fma by its alias and then return to tran.
  ASSERT_TRUE(session.select("tran"));
  auto empty = e.run(session, "fma");
  ASSERT_TRUE(empty) << empty.error().message;
  EXPECT_FALSE(*empty);
  EXPECT_FALSE(exists(file("Articole.dbf")));
  EXPECT_EQ(session.current()->alias(), "TRAN");
}

TEST_F(LtoDbfExport, AReportThatIsNotOneIsAnErrorNamingItsFile) {
  { std::ofstream(file("broken.frx")) << "not a table"; }
  rt::Session s;
  ASSERT_TRUE(s.create_table(file("odd.frx"), {{"objtype", 'N', 2}}));
  s.close_all();
  // Three different failures: a file that is no table, a table without expr, hpos and tag2, and a
  // file that does not exist. Each message must name the report.
  for (const char* report : {"broken", "odd", "missing"}) {
    auto r = exporter(report).run(session);
    ASSERT_FALSE(r) << report;
    EXPECT_NE(r.error().message.find(std::string(report) + ".frx"), std::string::npos)
        << r.error().message;
  }
  EXPECT_EQ(session.current()->alias(), "TRAN");
}

}  // namespace
}  // namespace shell
