/*
 * Checks how a print choice becomes a list request, and what the user sees around the run. A
 * recorder takes the place of the report engine: it stores the requests, samples the status line
 * during the run and returns a preset status. Lis is tested with fixed properties; Lis1 is tested
 * through a probe that fills its settings on activation and lets the request be read without
 * running anything.
 */
#include "output/listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

TEST(Listing, TheDestinationWordsOfEachChoice) {
  // 1 to 3 are the real choices; 0 and 9 show that a number outside them falls back to the
  // preview.
  const std::pair<int, const char*> cases[] = {
      {1, "prev"}, {2, "noej to print"}, {3, "to file"}, {0, "prev"}, {9, "prev"}};
  for (const auto& [lla, pdest] : cases) EXPECT_EQ(pdest_of(lla), pdest) << lla;
}

// The function from run() captures this object, so the recorder must outlive the dialog it is
// given to, and `shown` must be set before the first start.
struct Recorder {
  std::vector<ListRequest> runs;
  std::vector<std::string> status_while_running;
  rt::Status answer;
  lib::ScriptedMessages* shown = nullptr;
  ReportRun run() {
    return [this](const ListRequest& r) {
      runs.push_back(r);
      // Sampled inside the run, because the message is gone again once start returns.
      status_while_running.push_back(shown->status_line());
      return answer;
    };
  }
};

TEST(Lis, StartRunsTheCallersReportToTheChosenDestination) {
  lib::ScriptedMessages shown;
  Recorder rec;
  rec.shown = &shown;
  Lis lis({"/r/", "stoc", "FOR cant > 0", "Se listeaza stocul..", 2, "tmp_stoc", "win", ""},
          rec.run(), shown);
  EXPECT_EQ(lis.lla, 2);  // the caller's proposal
  // Runs all three choices on one dialog, which shows that changing the choice between starts
  // alters the destination and leaves the other request values alone.
  for (int lla : {1, 2, 3}) {
    lis.lla = lla;
    EXPECT_TRUE(lis.start());
  }
  ASSERT_EQ(rec.runs.size(), 3u);
  for (const ListRequest& r : rec.runs) {
    EXPECT_EQ(r.rpath, "/r/");
    EXPECT_EQ(r.repof, "stoc");
    EXPECT_EQ(r.range, "FOR cant > 0");
    EXPECT_EQ(r.alias, "tmp_stoc");
  }
  EXPECT_EQ(rec.runs[0].pdest, "prev");
  EXPECT_EQ(rec.runs[1].pdest, "noej to print");
  EXPECT_EQ(rec.runs[2].pdest, "to file");
  // The message shows on the status line while printing only, and goes afterwards.
  EXPECT_EQ(rec.status_while_running, (std::vector<std::string>{"", "Se listeaza stocul..", ""}));
  EXPECT_EQ(shown.status_line(), "");
  EXPECT_EQ(lis.sr, 1);
}

TEST(Lis, AFailedRunSaysWhy) {
  lib::ScriptedMessages shown;
  Recorder rec;
  rec.shown = &shown;
  // The preset error stands for a filter cut off after its operator; its text must reach the
  // message box unchanged.
  rec.answer = rt::Error(rt::err::kSyntax, "Expresia nu este valida: FOR cant >");
  Lis lis({"/r/", "stoc", "FOR cant >", "", 1, "", "win", ""}, rec.run(), shown);
  EXPECT_FALSE(lis.start());
  ASSERT_EQ(shown.texts("msgbox").size(), 1u);
  EXPECT_EQ(shown.texts("msgbox")[0], "Expresia nu este valida: FOR cant >");
}

// Makes the inherited request() public and counts the dospeci calls, so the tests can look at both
// without a real list form.
class ProbeLis1 : public Lis1 {
 public:
  using Lis1::Lis1;
  int dospeci_calls = 0;
  using Lis1::request;

 protected:
  void dospeci() override {
    ++dospeci_calls;
    ps().set_repof("fact");
    ps().set_pdfdoc("Factura 12");
  }
};

class Lis1Test : public tst::TempDirTest {
 protected:
  shell::PrintContext context() {
    shell::PrintContext c;
    c.ppath = dir().string() + "/";
    c.rpath = "/rap/";
    c.repof = "lista";
    c.range = "WHILE nrdo = 12";
    c.pdf_path = "/pdf/";
    return c;
  }
  lib::ScriptedMessages shown;
};

TEST_F(Lis1Test, ItsSettingsAreNamedAfterItAndFilledOnFirstShowing) {
  Recorder rec;
  rec.shown = &shown;
  ProbeLis1 d("FacturiLis", "tmp_fact", "", context(), rec.run(), shown);
  EXPECT_EQ(d.ps().window_name(), "FacturiLis");
  // The file name is the window name in lower case between "ps_" and ".xml": FacturiLis gives
  // ps_facturilis.xml.
  EXPECT_EQ(std::filesystem::path(d.ps().us().full_name()).filename(), "ps_facturilis.xml");
  d.activate();
  // The second activation must not fill the settings again, or it would overwrite what the user
  // changed in between.
  d.activate();
  EXPECT_EQ(d.dospeci_calls, 1);
  d.set_lla(1);
  EXPECT_TRUE(d.start());
  EXPECT_EQ(d.sr, 1);
  ASSERT_EQ(rec.runs.size(), 1u);
  // "fact" comes from dospeci and replaces the context's "lista", while the range, which dospeci
  // leaves alone, is still the context's.
  EXPECT_EQ(rec.runs[0].repof, "fact");
  EXPECT_EQ(rec.runs[0].range, "WHILE nrdo = 12");
  EXPECT_EQ(rec.runs[0].alias, "tmp_fact");
  EXPECT_EQ(rec.runs[0].pdest, "prev");
}

TEST_F(Lis1Test, PdfAndXlsGoWithTheScreenAndThePrinterOnly) {
  // An empty run is enough here, since the test builds requests and never calls start.
  ProbeLis1 d("lx", "c", "", context(), {}, shown);
  d.ps().set_topdf(true);
  d.ps().set_toxls(true);
  for (int lla : {1, 2, 3}) {
    d.set_lla(lla);
    const ListRequest r = d.request();
    EXPECT_EQ(d.exports_enabled(), lla != 3);
    EXPECT_EQ(r.topdf, lla != 3) << lla;
    EXPECT_EQ(r.toxls, lla != 3) << lla;
  }
  EXPECT_TRUE(d.ps().topdf()) << "the stored choice stays for the next time";
}

}  // namespace
}  // namespace output
