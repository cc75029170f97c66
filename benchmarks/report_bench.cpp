// A 10,000-row grouped report run and written to PDF (run_report + write_pdf), against the
// same strings at the same places written by the PDF library directly, in the same run. The
// Report line's "ratio_to_hand" counter is its time over the direct writer's (aim: under 2).
//   build/benchmarks/report_bench
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "output/font_metrics.h"
#include "output/pdf_writer.h"
#include "output/report_runner.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"

namespace {

constexpr int kRows = 10'000;

constexpr const char* kLayout = R"X(<report platform="WINDOWS">
  <header paper="A4" top="3000" left="4000"/>
  <variable name="sub" value="val" calc="sum" reset="group" group="1"/>
  <variable name="tot" value="val" calc="sum"/>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="6000" h="1800" bold="true">Cod</label>
    <label x="7000" y="0" w="20000" h="1800" bold="true">Denumire</label>
    <label x="58000" y="0" w="10000" h="1800" bold="true" align="right">Valoare</label>
  </band>
  <band type="groupheader" height="2000" expr="gest">
    <field x="0" y="0" w="30000" h="1800" bold="true" expr="'Gestiunea '+gest"/>
  </band>
  <band type="detail" height="1800">
    <field x="0" y="0" w="6000" h="1700" expr="cod"/>
    <field x="7000" y="0" w="40000" h="1700" expr="denu" stretch="true"/>
    <field x="58000" y="0" w="10000" h="1700" expr="val" type="n" picture="999,999.99" align="right"/>
  </band>
  <band type="groupfooter" height="2200">
    <field x="58000" y="0" w="10000" h="1800" expr="sub" type="n" picture="999,999.99" align="right"/>
  </band>
  <band type="pagefooter" height="2000">
    <field x="58000" y="0" w="10000" h="1800" expr="'Pagina '+ltrim(str(_pageno))" align="right"/>
  </band>
  <band type="summary" height="2400">
    <field x="58000" y="300" w="10000" h="1800" bold="true" expr="tot" type="n" picture="999,999.99" align="right"/>
  </band>
</report>)X";

struct Fixture {
  rt::Session session;
  output::ReportLayout layout;
  std::filesystem::path folder;
  Fixture() : layout(*output::ReportLayout::parse(kLayout, "bench.rlx")) {
    (void)session.create_cursor("stoc", "gest C(10), cod C(6), denu C(60), val N(12,2)");
    for (int i = 0; i < kRows; ++i)
      (void)session.insert_into(
          "stoc", {{"gest", rt::Value::character("G" + std::to_string(i / 250))},
                   {"cod", rt::Value::character("A" + std::to_string(i))},
                   {"denu", rt::Value::character("Articol de stoc cu numele " + std::to_string(i))},
                   {"val", rt::Value::numeric(rt::Decimal(i % 1000) + 1)}});
    (void)session.select("stoc");
    folder = std::filesystem::temp_directory_path() / "tarvel_report_bench";
    std::filesystem::create_directories(folder);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ignore(HPDF_STATUS, HPDF_STATUS, void*) {}

// The pages of a run, drawn with the library's calls only.
void hand_write(const output::Pages& pages, const std::string& file) {
  HPDF_Doc d = HPDF_New(ignore, nullptr);
  HPDF_SetCompressionMode(d, HPDF_COMP_ALL);
  HPDF_UseUTFEncodings(d);
  HPDF_SetCurrentEncoder(d, "UTF-8");
  HPDF_Font regular = HPDF_GetFont(
      d, HPDF_LoadTTFontFromFile(d, output::FontMetrics::font_file(false).c_str(), HPDF_TRUE),
      "UTF-8");
  HPDF_Font bold = HPDF_GetFont(
      d, HPDF_LoadTTFontFromFile(d, output::FontMetrics::font_file(true).c_str(), HPDF_TRUE),
      "UTF-8");
  const double k = output::kPointsPerUnit;
  for (const output::Page& pg : pages.pages) {
    HPDF_Page page = HPDF_AddPage(d);
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(pages.width * k));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(pages.height * k));
    HPDF_Page_BeginText(page);
    for (const output::PageText& t : pg.texts) {
      HPDF_Font f = t.font.bold ? bold : regular;
      HPDF_Page_SetFontAndSize(page, f, static_cast<HPDF_REAL>(t.font.size));
      double x = t.x * k;
      if (t.align == output::Align::Right) x += t.w * k - HPDF_Page_TextWidth(page, t.text.c_str());
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x),
                        static_cast<HPDF_REAL>(pages.height * k - t.y * k - t.font.size * 0.93),
                        t.text.c_str());
    }
    HPDF_Page_EndText(page);
  }
  HPDF_SaveToFile(d, file.c_str());
  HPDF_Free(d);
}

double hand_seconds = 0;

void BM_HandPdf(benchmark::State& state) {
  Fixture& f = fixture();
  auto run = output::run_report(f.session, f.layout, "");
  if (!run) {
    state.SkipWithError(run.error().message.c_str());
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hand_write(run->pages, (f.folder / "hand.pdf").string());
    total += seconds_since(start);
  }
  hand_seconds = total / static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(run->pages.pages.size());
}

void BM_ReportPdf(benchmark::State& state) {
  Fixture& f = fixture();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto run = output::run_report(f.session, f.layout, "");
    if (!run) {
      state.SkipWithError(run.error().message.c_str());
      return;
    }
    if (auto s = output::write_pdf(f.folder / "report.pdf", run->pages); !s) {
      state.SkipWithError(s.error().message.c_str());
      return;
    }
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (hand_seconds > 0) state.counters["ratio_to_hand"] = mine / hand_seconds;
}

}  // namespace

BENCHMARK(BM_HandPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
