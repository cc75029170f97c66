// A sale line added through the document window as a user adds it, against the same line saved
// by the transaction engine alone, on the demonstration firm with 1,000 articles (each with a
// stock row) and a lines table bulk-filled with the argument's number of lines (sales and
// receipts in documents of 20 lines, with their headers):
// - BM_EngineLineSave saves the line through the engine's line writer (Engine::lines().save),
//   with no window, in documents of 20 lines.
// - BM_WindowLineAdd runs the program, logs in, presses "Tranzactii" and, in the document window
//   that opens, for each line: clicks the article name box, types "Surub M6", Tab (the article
//   list opens on it), Enter in the list, types the quantity, Tab, the price with VAT, Tab, and
//   clicks "Adauga"; the iteration ends once the line is saved and the window's events (the
//   lines grid, the totals, the repaint) are done. A new document (its number typed) every 20
//   lines is not timed. Its "ratio_to_engine" counter is its time over the engine's on the same
//   firm (aim: within 2); the us_* counters split its time by step (microseconds a line).
//   Afterwards, not timed, the lines grid must equal its own refresh, also after a line added
//   to the kind's first document (which must not run the grid's statement again).
// Both paths flush each line to the disk: on a busy disk the engine's time is mostly that
// wait, and the ratio says little; with TMPDIR=/dev/shm the firm lies in memory and both
// times are the work done.
//   QT_QPA_PLATFORM=offscreen build/benchmarks/entry_line_bench
//   TMPDIR=/dev/shm QT_QPA_PLATFORM=offscreen build/benchmarks/entry_line_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_table.h"
#include "lib/values/text_helpers.h"
#include "transactions/engine/engine.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/transactions/entry_window/line_page.h"
#include "ui/transactions/entry_window/test_demo_program.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/lines/lines_grid.h"

namespace {

constexpr int kArticles = 1000;
constexpr int kDocLines = 20;
constexpr int kWindowLines = 100;
constexpr int kEngineLines = 2000;
// The line both paths save: 3 of "Surub M6" (article 1) from its stock row, at 9.99 with VAT.
constexpr const char* kArticle = "Surub M6";
constexpr const char* kQuantity = "3";
constexpr const char* kPrice = "9.99";

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "entry_line_bench: %s\n", why.c_str());
  std::abort();
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The program's one QApplication, made by main and gone before its exit handlers run (Qt's
// own globals go there).
QApplication* the_app = nullptr;

QApplication& app() {
  if (!the_app) fail("no QApplication");
  return *the_app;
}

// The firm's tables at `path` filled alone (tags off) by `fill(table, field index)`.
template <class Fill>
void fill(const std::string& path, Fill f) {
  rt::Session s;
  bench::fill_without_tags(s, path, [&](rt::dbf::Table& tb) {
    f(tb, [&tb](const char* n) {
      auto i = tb.field_index(n);
      if (!i) fail(std::string("no field ") + n);
      return *i;
    });
  });
}

// The demonstration installation with its articles, their stock rows and `lines` lines in
// documents of kDocLines (sales FA and receipts NI in turn, numbered from 1 per kind), made once
// per size.
struct Firm {
  ui_tr::test::DemoProgram program;
  explicit Firm(int lines) {
    const std::string root =
        (bench::folder("entry_line_bench") / ("firm" + std::to_string(lines))).string();
    if (rt::Status st = program.make(root); !st) fail(st.error().message);
    const std::string d = program.data();
    {
      rt::Session s;
      auto fmdc = s.use(d + "fismat.dbf",
                        rt::UseOptions::again_in_free_area("fmdc", rt::dbf::OpenMode::Exclusive));
      auto stoc = s.use(d + "stoc.dbf",
                        rt::UseOptions::again_in_free_area("stoc", rt::dbf::OpenMode::Exclusive));
      if (!fmdc || !stoc) fail("the articles and the stock do not open");
      for (int a = 1; a <= kArticles; ++a) {
        if (a > 4 &&
            !s.insert_into("fmdc", {{"artnr", rt::Value::numeric(a)},
                                    {"dema", rt::Value::character(fmt::format("Articol {:04}", a))},
                                    {"unma", rt::Value::character("buc")},
                                    {"tva", rt::Value::numeric(21)},
                                    {"prva", rt::Value::numeric(7)}}))
          fail("an article was not added");
        if (!s.insert_into("stoc", {{"artnr", rt::Value::numeric(a)},
                                    {"tl", rt::Value::character("")},
                                    {"lp", rt::Value::numeric(1)},
                                    {"prun", rt::Value::numeric(*rt::Decimal::parse("5.5"))},
                                    {"stoc", rt::Value::numeric(1'000'000)}}))
          fail("a stock row was not added");
      }
      s.close_all();
    }
    const int docs = (lines + kDocLines - 1) / kDocLines;
    if (lines == 0) return;
    fill(d + "tran.dbf", [&](rt::dbf::Table& tb, auto idx) {
      const size_t f_fetr = idx("FETR"), f_fldo = idx("FLDO"), f_nrdo = idx("NRDO"),
                   f_no = idx("NO"), f_artnr = idx("ARTNR"), f_lp = idx("LP"), f_prun = idx("PRUN"),
                   f_prva = idx("PRVA"), f_cant = idx("CANT"), f_tva = idx("TVA"), f_tl = idx("TL");
      for (int i = 0; i < lines; ++i) {
        const int doc = i / kDocLines;
        const bool sale = doc % 2 == 0;
        rt::dbf::Record r = tb.blank();
        tb.set(r, f_fetr, rt::Value::character(sale ? "va" : "re")).check();
        tb.set(r, f_fldo, rt::Value::character(sale ? "FA" : "NI")).check();
        tb.set(r, f_nrdo, rt::Value::numeric(doc / 2 + 1)).check();
        tb.set(r, f_no, rt::Value::integer(i % kDocLines + 1)).check();
        tb.set(r, f_artnr, rt::Value::numeric(i % kArticles + 1)).check();
        tb.set(r, f_lp, rt::Value::numeric(1)).check();
        tb.set(r, f_prun, rt::Value::numeric(*rt::Decimal::parse("5.5"))).check();
        tb.set(r, f_prva, rt::Value::numeric(7)).check();
        tb.set(r, f_cant, rt::Value::numeric(1)).check();
        tb.set(r, f_tva, rt::Value::numeric(21)).check();
        tb.set(r, f_tl, rt::Value::character("  ")).check();
        tb.append(r).check();
      }
    });
    fill(d + "fisdoc.dbf", [&](rt::dbf::Table& tb, auto idx) {
      const size_t f_fetr = idx("FETR"), f_fldo = idx("FLDO"), f_nrdo = idx("NRDO"),
                   f_data = idx("DATA"), f_dest = idx("DEST");
      const rt::Date first = *rt::Date::from_dtos("20250101");
      for (int doc = 0; doc < docs; ++doc) {
        const bool sale = doc % 2 == 0;
        rt::dbf::Record r = tb.blank();
        tb.set(r, f_fetr, rt::Value::character(sale ? "va" : "re")).check();
        tb.set(r, f_fldo, rt::Value::character(sale ? "FA" : "NI")).check();
        tb.set(r, f_nrdo, rt::Value::numeric(doc / 2 + 1)).check();
        tb.set(r, f_data, rt::Value::date(first.plus_days(doc / 100))).check();
        tb.set(r, f_dest, rt::Value::numeric(doc % 2 + 1)).check();
        tb.append(r).check();
      }
    });
  }
};

// The firms made, by size; main lets them go before its QApplication (the program's windows
// are destroyed with them).
std::map<int, std::unique_ptr<Firm>> firms;

Firm& firm(int lines) {
  app();
  auto& f = firms[lines];
  if (!f) f = std::make_unique<Firm>(lines);
  return *f;
}

// The line as the window leaves it before "Adauga" when its article is taken from the list.
trans::Line the_line() {
  trans::Line l;
  l.artnr = 1;
  l.dema = kArticle;
  l.unma = "buc";
  l.lp = 1;
  l.prun = *rt::Decimal::parse("5.5");
  l.tva = 21;
  l.cant = *rt::Decimal::parse(kQuantity);
  l.pftva = *rt::Decimal::parse(kPrice);
  l.prva = *rt::Decimal::parse(kPrice);
  return l;
}

// What a line's record takes from the line, for comparing the two paths' lines.
std::string saved_fields(const trans::Line& l) {
  auto n = [](const rt::Decimal& d) {
    std::string t = d.to_string();
    if (t.find('.') != std::string::npos) {
      t.erase(t.find_last_not_of('0') + 1);
      if (t.back() == '.') t.pop_back();
    }
    return t;
  };
  return fmt::format("artnr {} cant {} prun {} prva {} pftva {} tva {} lp {} tl '{}' lot '{}'",
                     n(l.artnr), n(l.cant), n(l.prun), n(l.prva), n(l.pftva), n(l.tva), n(l.lp),
                     lib::trimmed(l.tl), lib::trimmed(l.lot));
}

// The engine's time per line, by firm size.
std::map<int, double> engine_seconds;

void BM_EngineLineSave(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Firm& f = firm(size);
  const std::string d = f.program.data();
  rt::Session s;
  const std::pair<const char*, const char*> tables[] = {
      {"stoc", "stoc"},     {"kstoc", "kstoc"}, {"fismat", "fmdc"}, {"tran", "tran"},
      {"fisdoc", "fisdoc"}, {"fetr_", "fetr"},  {"cstoc", "cstoc"}, {"ctrana", "ctrana"}};
  for (const auto& [name, alias] : tables) {
    if (!s.use(d + name + ".dbf",
               rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared)))
      fail(std::string("the engine's firm does not open ") + name);
  }
  lib::ScriptedMessages messages;
  trans::State st;
  // As the program sets the engine of document entry up on this firm.
  trans::EngineSettings es;
  es.writer.dpath = d;
  es.header.docuser = "ana";
  es.settlement.use_cstoc = true;
  trans::Engine engine(s, messages, st, nullptr, es);
  st.doc.fetr = "va";
  st.doc.fldo = "FA";
  st.doc.data = rt::Date::today();
  st.doc.dest = st.doc.ccod = 1;
  auto started = engine.numbering().detrv();
  if (!started || !*started) fail("the engine starts no sale");
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    if (i > 0 && i % kDocLines == 0) {
      st.doc.nrdo += 1;
      st.doc.first = true;
    }
    st.line = the_line();
    const auto start = std::chrono::steady_clock::now();
    const trans::LineResult r = engine.lines().save();
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    total += took;
    if (!r.written) {
      state.SkipWithError(("not saved: " + r.message).c_str());
      return;
    }
    ++i;
  }
  engine_seconds[size] = total / static_cast<double>(state.iterations());
  state.counters["tran_rows"] = size;
}

// Every cell of the grid, row by row, and the row it stands on.
std::vector<std::string> grid_cells(ui::Frmgt& g) {
  std::vector<std::string> out;
  grid::GridModel* m = g.model();
  if (!m) fail("the lines grid shows nothing");
  while (m->canFetchMore({})) m->fetchMore({});
  for (int r = 0; r < m->rowCount(); ++r) {
    std::string row;
    for (int c = 0; c < m->columnCount(); ++c)
      row += m->index(r, c).data().toString().toStdString() + "|";
    out.push_back(std::move(row));
  }
  out.push_back("current " + std::to_string(g.grd1().currentIndex().row()));
  return out;
}

// The window system's part: the events until `w` is the active window, as it becomes once
// shown; keys reach it then.
void until_active(QWidget& w) {
  for (int n = 0; !w.isActiveWindow(); ++n) {
    if (n == 100000) fail(w.objectName().toStdString() + " is never active");
    QApplication::processEvents();
  }
}

// Clicks `box`, types `text` over what it holds, then Tab.
void type_into(QWidget& box, const char* text) {
  until_active(*box.window());
  QTest::mouseClick(&box, Qt::LeftButton);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&box, text);
  if (!box.hasFocus()) fail(box.objectName().toStdString() + " takes no focus");
  QTest::keyClick(&box, Qt::Key_Tab);
}

// Types `text` into the box that has the focus, which must be `name`, then Tab.
void type_on(const char* name, const char* text) {
  QApplication::processEvents();
  QWidget* box = QApplication::focusWidget();
  if (!box || box->objectName() != name)
    fail(std::string("the focus is not on ") + name + " but on " +
         (box ? box->objectName().toStdString() : std::string("nothing")));
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// The lookup list of `box` open: Enter takes the row it stands on.
void take_from_list(grid::Tbk& box, const char* row) {
  grid::FrmgK* list = box.lookup();
  if (!list || !list->isVisible()) fail(std::string("no list opened for ") + row);
  until_active(*list);
  QTest::keyClick(&list->grd1(), Qt::Key_Return);
  if (list->isVisible()) fail(std::string("the list of ") + row + " stayed open");
}

void BM_WindowLineAdd(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Firm& f = firm(size);
  ui_tr::test::DemoProgram& p = f.program;
  double total = 0;
  std::map<std::string, double> phases;  // where the window's time went
  bool ran = false;
  p.run([&](ui_tr::ComtranzForm& form1) {
    ran = true;
    auto* set = dynamic_cast<ui_tr::Comtranz*>(form1.formset());
    if (!set) fail("no form set");
    // A sale for "Client Unu SRL": the kind typed, its form and number taken.
    type_into(form1.detr(), "va");
    if (lib::trimmed(set->rules().state().doc.fetr) != "va") fail("the sale did not start");
    auto* frame = form1.pgftr1().findChild<ui::HeaderFrame*>();
    auto* client = frame ? frame->control_as<grid::Ctbk>(2, "ctbkCli") : nullptr;
    if (!client) fail("no client box");
    type_into(*client->tb1, "Client Unu");
    take_from_list(*client->tb1, "Client Unu SRL");
    if (set->rules().state().doc.dest != rt::Decimal(1)) fail("the client was not taken");
    rt::WorkArea* tran = set->rules().session().area("tran");
    if (!tran) fail("no lines table");
    ui_tr::Pgtrand& pages = form1.pgtrand1();
    int i = 0;
    for (auto _ : state) {
      if (i > 0 && i % kDocLines == 0) {
        const std::string next = (set->rules().state().doc.nrdo + rt::Decimal(1)).to_string();
        type_into(form1.nrdo(), next.c_str());
        if (!set->rules().state().doc.first) fail("no new document");
      }
      auto* name = dynamic_cast<grid::Tbk*>(pages.box(1, "dema"));
      if (!name) fail("no article name box");
      const uint32_t before = tran->reccount();
      const auto start = std::chrono::steady_clock::now();
      auto mark = start;
      auto phase = [&](const char* what) {
        const auto now = std::chrono::steady_clock::now();
        phases[what] += std::chrono::duration<double>(now - mark).count();
        mark = now;
      };
      type_into(*name, kArticle);
      phase("us_list_opens");
      take_from_list(*name, kArticle);
      phase("us_list_taken");
      type_on("cant", kQuantity);
      phase("us_quantity");
      type_on("pftva", kPrice);
      phase("us_price");
      // The line is the engine's (the check is no window's time).
      if (i == 0 && saved_fields(set->rules().state().line) != saved_fields(the_line()))
        fail("the window's line is not the engine's:\n  " +
             saved_fields(set->rules().state().line) + "\n  " + saved_fields(the_line()));
      const auto skipped = std::chrono::steady_clock::now() - mark;
      mark += skipped;
      QTest::mouseClick(pages.cmg31()->button(1), Qt::LeftButton);
      phase("us_adauga");
      QApplication::processEvents();
      phase("us_events");
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start - skipped).count();
      state.SetIterationTime(took);
      total += took;
      if (tran->reccount() != before + 1) {
        std::string said;
        for (const auto& m : p.messages.shown()) said += m.title + ": " + m.text + "\n";
        fail("the line was not saved\n" + said);
      }
      ++i;
    }
    // Not timed: the lines grid shows what a refresh of it shows, after the timed lines and
    // after a line added to the kind's first document.
    auto* grid = form1.findChild<ui::Frmgt*>(QString::fromStdString(set->frmgtr()));
    if (!grid) fail("no lines grid");
    auto check_grid = [&](const char* when) {
      const std::vector<std::string> shown = grid_cells(*grid);
      if (!grid->refresh()) fail("the lines grid does not refresh");
      if (grid_cells(*grid) != shown)
        fail(std::string("the lines grid differs from its refresh ") + when);
    };
    check_grid("after the timed lines");
    type_into(form1.nrdo(), "1");
    if (set->rules().state().doc.first) fail("the first sale did not open");
    auto* name = dynamic_cast<grid::Tbk*>(pages.box(1, "dema"));
    if (!name) fail("no article name box");
    const int runs = grid->query().cache.runs();
    type_into(*name, kArticle);
    take_from_list(*name, kArticle);
    type_on("cant", kQuantity);
    type_on("pftva", kPrice);
    QTest::mouseClick(pages.cmg31()->button(1), Qt::LeftButton);
    QApplication::processEvents();
    if (size > 0 && grid->query().cache.runs() != runs) fail("the grid ran its statement again");
    check_grid("after a line of the first sale");
  });
  if (!ran) fail("the document window did not open: " + p.missing);
  const double mine = total / static_cast<double>(state.iterations());
  state.counters["tran_rows"] = size;
  for (const auto& [what, secs] : phases)
    state.counters[what] = secs * 1e6 / static_cast<double>(state.iterations());
  if (auto e = engine_seconds.find(size); e != engine_seconds.end() && e->second > 0)
    state.counters["ratio_to_engine"] = mine / e->second;
}

BENCHMARK(BM_EngineLineSave)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(kEngineLines)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowLineAdd)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(kWindowLines)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication a(qt_argc, qt_argv);
  the_app = &a;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  firms.clear();
  return 0;
}
