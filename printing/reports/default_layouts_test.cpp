// A new demonstration installation gets the print configuration rows of its forms and their
// layouts, and a second pass adds no second row.
#include "printing/reports/default_layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "lib/values/text_helpers.h"
#include "printing/reports/dorepo.h"
#include "shell/session/firm_settings.h"
#include "shell/startup/demo_installation.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

namespace fs = std::filesystem;

TEST(DemoPrintForms, TheDemoInstallationConfiguresEveryFormWithItsLayout) {
  tst::TempDir dir;
  const std::string root = dir.path().string() + "/";
  const rt::Status made = shell::make_demo_installation(root, {.print_forms = install_print_forms});
  ASSERT_TRUE(made) << made.error().message;
  const std::string ppath = root + shell::kDemoFirmFolder + "/";
  rt::Session s;
  // The layouts stand where the program reads them: the firm's report folder with ".W".
  std::string rpath;
  {
    rt::UseOptions v;
    v.alias = "vzini";
    ASSERT_TRUE(s.use(ppath + "vzini.dbf", v));
    rpath = shell::report_folder(lib::trimmed(s.area("vzini")->value("rpath")->text()), false);
    s.close_all();
  }
  EXPECT_EQ(rpath, root + "rapoarte.W/");
  rt::UseOptions o;
  o.alias = "confdrs";
  ASSERT_TRUE(s.use(ppath + "confdrs.dbf", o));
  for (const DefaultConfdrs& want : default_confdrs_rows()) {
    auto row = read_confdrs(s, want.fldo, want.tipd);
    ASSERT_TRUE(row) << row.error().message;
    ASSERT_TRUE(*row) << want.fldo << "/" << want.tipd;
    EXPECT_EQ((*row)->rfile, want.rfile);
    EXPECT_EQ((*row)->port, want.port);
    EXPECT_EQ((*row)->nrex, want.nrex);
    EXPECT_TRUE(fs::exists(rpath + "_default/" + want.rfile + ".rlx")) << want.rfile;
    EXPECT_TRUE(fs::exists(rpath + want.rfile + ".rlx")) << want.rfile;
  }
  const uint32_t rows = s.area("confdrs")->reccount();
  EXPECT_EQ(rows, default_confdrs_rows().size());

  // A second pass over the same firm keeps one row per form and range type.
  ASSERT_TRUE(add_default_print_configuration(s));
  EXPECT_EQ(s.area("confdrs")->reccount(), rows);
}

TEST(DemoPrintForms, WithoutTheAdditionTheInstallationIsAsBefore) {
  tst::TempDir dir;
  const std::string root = dir.path().string() + "/";
  ASSERT_TRUE(shell::make_demo_installation(root));
  EXPECT_TRUE(shell::is_installation(root));
  EXPECT_FALSE(fs::exists(root + "rapoarte.W/_default"));
}

}  // namespace
}  // namespace printing
