// The class-based list dialogs over the list documents (offscreen): the caption, partner label
// and partner lookup of every host; "Listare" giving the listing dialog the report of the chosen
// list type over that type's window, with the routine's own variables; one list per host
// printed through the report runner to a text file and to a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lists/dialogs/list_layouts.h"
#include "lists/dialogs/list_routines.h"
#include "output/report_output.h"
#include "runtime/expr/expression.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/dialogs/lstip_box.h"
#include "ui/lists/list_windows.h"
#include "ui/lists/test_list_run_firm.h"
#include "ui/output/listing_ctbk1.h"
#include "ui/output/listing_listare_window.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

using ListFirm = test::ListFirmRun;

// The three list types of a host, with the reports of the shipped layouts.
std::vector<lists::ListDefinition> rows_of(const std::string& host, const std::string& pad = "") {
  // The hosts vr and cc share the rows of va, and mco those of co. For example, "mco" with n = 2
  // gives "lc_co", code "020", "Lista 2" and report "lisco2". The pad goes on both sides of the
  // report name, so a test can check that the blanks are trimmed.
  const std::string h = host == "vr" || host == "cc" ? "va" : host == "mco" ? "co" : host;
  std::vector<lists::ListDefinition> rows;
  for (int n : {1, 2, 3})
    rows.push_back({"lc_" + h, "0" + std::to_string(n) + "0", "", "Lista " + std::to_string(n), "",
                    pad + "lis" + h + std::to_string(n) + pad});
  return rows;
}

// A list run and the listing form over it, without a window of its own. The form is built from the
// run, so `run` must stay declared before `form`: members are initialized in declaration order.
// The firm is used by reference and has to outlive the object.
struct Dialog {
  Dialog(ListFirm& f, const std::string& host, std::vector<lists::ListDefinition> rows,
         lists::ListSettings settings = {})
      : run(
            [&f] {
              FormEnv env;
              env.messages = &f.messages;
              return ListRun::Env{env, f.s, f.hosts, f.messages, f.source};
            }(),
            host, sql::ServerKind::Native, std::move(settings), std::move(rows), 0),
        form(run) {
    // The firm's parent widget stands in as the form window; tests that show a ListareWindow
    // replace it with their own.
    run.set_form_window(&f.parent);
  }
  ListRun run;
  output::Listare form;
};

// Binary mode keeps the bytes as written, which the PDF signature check needs. A file that cannot
// be opened reads as an empty string, so the comparison fails instead of the helper.
std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The expected values come from three places: caption and label from the window, cfrmk from the
// run and totxv from the form. cc shares the rows of va but has a caption of its own, so the host
// itself must reach the dialog and not just its list rows.
TEST(ListDialogs, CaptionPartnerLabelAndLookupPerHost) {
  ListFirm f;
  struct Case {
    const char *host, *caption, *label, *cfrmk, *totxv;
  } cases[] = {
      {"re", "LISTARE RECEPTII", "Furniz:", "frmgkfu", "totrecv"},
      {"va", "LISTARE VANZARI", "Client:", "frmgkkl", "totvanzv"},
      {"vr", "LISTARE VANZARI", "Client:", "frmgkkl", "totvanzv"},
      {"cc", "LISTARE COMENZI", "Client:", "frmgkkl", "totvanzv"},
      {"to", "LISTARE PREDARE", "Catre:", "frmgkla", "tottov"},
      {"ti", "LISTARE REC.INTERNA", "De la:", "frmgkdela", "tottiv"},
      {"co", "LISTARE CONSUM", "Pt:", "frmgksc", "totbcv"},
      {"mco", "LISTARE CONSUM", "Pt:", "frmgksc", "totbcv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    Dialog d(f, c.host, rows_of(c.host));
    ListareWindow w(d.form, cntn_flt_factory(d.run.o, 6, f.messages), {}, &f.parent);
    d.run.set_form_window(&w);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(w.ctbk_extern()->lbl1->text().toStdString(), c.label);
    EXPECT_EQ(d.run.cfrmk, c.cfrmk);
    EXPECT_EQ(d.form.totxv, c.totxv);
    w.hide();
  }
}

// The lister callback replaces the listing window, so each accepted run is recorded and nothing is
// shown. Report names go in padded with two blanks and must come out trimmed, and the folder
// "rapoarte/_issqs" must come out with a closing slash.
TEST(ListDialogs, ListareRunsTheChosenTypesReportOverThatTypesWindow) {
  ListFirm f;
  struct Case {
    const char *host, *msg;
    int prre;
  } cases[] = {
      {"re", "Listare receptii...", 0}, {"va", "Listare vanzari...", 0},
      {"to", "Listare predare...", 1},  {"ti", "Listare rec_int...", 2},
      {"co", "Listare consum...", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    Dialog d(f, c.host, rows_of(c.host, "  "));
    d.run.set_rpath("rapoarte/_issqs");
    std::vector<output::LisCaller> seen;
    std::vector<std::string> prre;
    d.run.set_lister([&](const output::LisCaller& caller, lib::LocalNames&) {
      seen.push_back(caller);
      // The routine's variables are the caller scope of the report.
      auto v = rt::evaluate("prre", f.s, f.s.settings());
      // A missing or non-numeric variable is recorded as "?", so it fails the comparison below
      // instead of being dereferenced.
      prre.push_back(v && v->is_number() ? v->number().to_string(0) : "?");
    });
    // lst_dospeci prepares the run once; after it the list type may change between listings, and
    // each listing must follow the type set last.
    d.run.lst_dospeci(d.form);
    d.run.set_lstip(2);
    d.form.cmg21_valid(1);
    d.run.set_lstip(3);
    d.form.cmg21_valid(1);
    d.form.cmg21_valid(2);  // "Renunta": no listing
    ASSERT_EQ(seen.size(), 2u);
    const std::string h = std::string(c.host);
    EXPECT_EQ(seen[0].repof, "lis" + h + "2");
    EXPECT_EQ(seen[0].alias, "lc2");
    EXPECT_EQ(seen[1].repof, "lis" + h + "3");
    EXPECT_EQ(seen[1].alias, "lc3");
    for (const output::LisCaller& s : seen) {
      EXPECT_EQ(s.msg, c.msg);
      EXPECT_EQ(s.lla, 1);
      EXPECT_EQ(s.range, "");
      EXPECT_EQ(s.rpath, "rapoarte/_issqs/");
    }
    // Both listings must see the same value: for "to" the expected vector is {"1", "1"}.
    EXPECT_EQ(prre, std::vector<std::string>(2, std::to_string(c.prre)));
    // The scope is the routine's alone: gone after it.
    EXPECT_FALSE(rt::evaluate("prre", f.s, f.s.settings()).is_ok());
  }
}

// The report of list type 2 is replaced by "totvanz2". With pvar "a" the accumulators must exist
// and start at zero; with "im" they must not exist at all.
TEST(ListDialogs, Totvanz2AccumulatorsStartAtZeroOnEveryRun) {
  ListFirm f;
  auto rows = rows_of("va");
  rows[1].repof = "totvanz2";
  for (const char* pvar : {"a", "im"}) {
    SCOPED_TRACE(pvar);
    lists::ListSettings settings;
    settings.pvar = pvar;
    Dialog d(f, "va", rows, settings);
    std::vector<std::string> starts;
    d.run.set_lister([&](const output::LisCaller&, lib::LocalNames& vars) {
      std::string line;
      for (std::string_view a : lists::kTotvanz2Accumulators) {
        auto v = rt::evaluate(a, f.s, f.s.settings());
        // Each accumulator adds one token: its value, or "-" when it is not defined. Two
        // accumulators at zero would read "0 0 ", two undefined ones "- - ".
        line += v && v->is_number() ? v->number().to_string(0) + " " : "- ";
        // The layout adds into them.
        vars.set(std::string(a), rt::Value::numeric(*rt::Decimal::parse("12.5")));
      }
      starts.push_back(line);
    });
    d.run.lst_dospeci(d.form);
    d.run.set_lstip(2);
    d.form.cmg21_valid(1);
    // The second run follows without another lst_dospeci, so any reset has to come from the
    // listing itself.
    d.form.cmg21_valid(1);
    std::string zeros, none;
    for (size_t i = 0; i < lists::kTotvanz2Accumulators.size(); ++i) {
      zeros += "0 ";
      none += "- ";
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], std::string(pvar) == "a" ? zeros : none);
    // For "im" this also shows that variables the callback set during the first run are gone by
    // the second.
    EXPECT_EQ(starts[1], starts[0]);
    // Another list type of the variant: no accumulators.
    starts.clear();
    d.run.set_lstip(1);
    d.form.cmg21_valid(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], none);
  }
}

// The totals of a list window's cursor, as the layouts print them.
std::string total_of(rt::Session& s, const std::string& alias, const char* field) {
  // The alias must be open, as the area is used without a check. The loop leaves the cursor at its
  // end, so a caller that goes on to read a record has to go to the top again.
  rt::WorkArea* w = s.area(alias);
  rt::Decimal sum;
  for (auto st = w->go_top(); st.is_ok() && !w->eof(); st = w->skip(1))
    sum = sum + w->value(field)->number();
  return sum.to_string(2);
}

// Runs the real report runner over installed layouts, once to text and once to PDF, and looks in
// the text for title, partner, first date and totals. Only hosts with the ftva flag have that
// total checked; "re" and "co" skip it.
TEST(ListDialogs, OneListPerHostPrintsToATextFileAndAPdf) {
  ListFirm f;
  const fs::path reports = f.dir.path() / "rapoarte" / "_issqs";
  ASSERT_TRUE(lists::install_list_layouts(reports.string()));
  const fs::path session_folder = f.dir.path() / "sess";
  fs::create_directories(session_folder);
  fs::create_directories(f.dir.path() / "pdf");
  struct Case {
    const char *host, *title, *partner;
    bool ftva;
  } cases[] = {
      {"va", "VANZARI PE DOCUMENTE", "CLIENT ALFA SRL", true},
      {"re", "RECEPTII PE DOCUMENTE", "FURNIZOR UNU", false},
      {"to", "PREDARI PE DOCUMENTE", "CLIENT ALFA SRL", true},
      {"ti", "RECEPTII INTERNE PE DOCUMENTE", "DEPOZIT EXTERN", true},
      {"co", "CONSUMURI PE DOCUMENTE", "SECTIA A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    Dialog d(f, c.host, rows_of(c.host));
    d.run.set_rpath(reports.string());
    // The device drops the pages and keeps only the path of the text file it is asked to show, so
    // the test needs neither a screen nor a printer.
    struct Recording : output::PageDevice {
      rt::Status preview(const output::Pages&, const std::string&) override { return {}; }
      rt::Status print(const output::Pages&, const std::string&, int) override { return {}; }
      void show_text_file(const fs::path& file) override { shown = file; }
      fs::path shown;
    } device;
    std::vector<fs::path> files;
    d.run.set_lister([&](const output::LisCaller& caller, lib::LocalNames&) {
      // The request carries no alias, so the list's cursor is made the selected area first. A
      // failed ASSERT inside the lambda leaves only the lambda; the check on files.size() after
      // the call then stops the test.
      ASSERT_TRUE(f.s.select(caller.alias));
      shell::PrintWindow pdf;
      pdf.topdf = true;
      for (const char* pdest : {"to file", "prev"}) {
        output::ReportRequest r;
        r.session = &f.s;
        r.messages = &f.messages;
        r.device = &device;
        r.rpath = caller.rpath;
        r.repof = caller.repof;
        r.pdest = pdest;
        r.session_folder = session_folder;
        // With the print window set to topdf, the "prev" destination writes a PDF. pdf_path is
        // given with its closing slash.
        if (std::string(pdest) == "prev") {
          r.window = &pdf;
          r.pdf_path = (f.dir.path() / "pdf").string() + "/";
        }
        auto done = output::grepo(r);
        ASSERT_TRUE(done.is_ok()) << done.error().message;
        files.push_back(done->file);
      }
    });
    d.run.lst_dospeci(d.form);
    d.run.set_lstip(1);
    ASSERT_GT(f.s.area("lc1")->reccount(), 0u);
    // The expected totals are taken from the cursor before the listing runs, so they do not depend
    // on where the report leaves it.
    const std::string vgest = total_of(f.s, "lc1", "vgest");
    const std::string ftva = c.ftva ? total_of(f.s, "lc1", "ftva") : "";
    // Summing moved the cursor to its end; without going back to the top there would be no first
    // record to take the date from.
    ASSERT_TRUE(f.s.area("lc1")->go_top());
    const std::string first_date = f.s.area("lc1")->value("data")->date().dtoc(f.s.settings());
    d.form.cmg21_valid(1);
    ASSERT_EQ(files.size(), 2u);
    // The text file takes the report's name: host "va" gives lisva1.txt in the session folder.
    EXPECT_EQ(files[0], session_folder / ("lis" + std::string(c.host) + "1.txt"));
    EXPECT_EQ(device.shown, files[0]);
    const std::string text = read(files[0]);
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_NE(text.find(c.partner), std::string::npos) << text;
    EXPECT_NE(text.find(first_date), std::string::npos) << first_date << "\n" << text;
    EXPECT_NE(text.find("Total"), std::string::npos) << text;
    EXPECT_NE(text.find(vgest), std::string::npos) << vgest << "\n" << text;
    if (c.ftva) {
      EXPECT_NE(text.find(ftva), std::string::npos) << ftva << "\n" << text;
    }
    // The PDF is checked by its signature only; the content checks are made on the text output.
    EXPECT_EQ(read(files[1]).substr(0, 5), "%PDF-") << files[1];
  }
}

TEST(ListDialogs, EnteringTheListTypeBoxKeepsTheCurrentCodeAndARightClickActsAsCtrlEnter) {
  ListFirm f;
  Dialog d(f, "va", rows_of("va"));
  ListareWindow w(d.form, cntn_flt_factory(d.run.o, 6, f.messages), {}, &f.parent);
  d.run.set_form_window(&w);
  watch_lstip_box(w.lst1(), [&d] { d.run.lstipwh(); });
  w.show();
  d.run.set_lstip(2);
  // Setting the list type alone does not fill the code. Only the focus-in event sent below runs
  // lstipwh, which then takes "020", the code of type 2.
  EXPECT_EQ(d.run.liste_cod(), "");
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(w.lst1(), &in);
  EXPECT_EQ(d.run.liste_cod(), "020");

  // Records key presses and returns false, so they still reach the box. The key press made from a
  // right click is sent to the box as an ordinary event and therefore passes this filter too.
  struct Keys : QObject {
    std::vector<std::pair<int, Qt::KeyboardModifiers>> seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        seen.push_back({k->key(), k->modifiers()});
      }
      return false;
    }
  } keys;
  w.lst1()->installEventFilter(&keys);
  w.activateWindow();
  w.lst1()->setFocus();
  // Focus may arrive only after events have been processed, and the right click is translated only
  // when the box already has it, so the test waits.
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.lst1()->hasFocus(); }));
  QTest::mouseClick(w.lst1(), Qt::RightButton);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(keys.seen[0].first, Qt::Key_Return);
  EXPECT_EQ(keys.seen[0].second, Qt::ControlModifier);
  // Away from the box the right button is its own again.
  w.ctbdela()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.ctbdela()->hasFocus(); }));
  keys.seen.clear();
  // If this click moves the focus into the box, the focus-in comes with the mouse reason ahead of
  // the press, and the press still counts as the way in.
  QTest::mouseClick(w.lst1(), Qt::RightButton);
  EXPECT_TRUE(keys.seen.empty());
}

TEST(ListDialogs, EveryShippedLayoutCompilesAndAFirmsOwnStays) {
  tst::TempDir dir;
  const fs::path folder = dir.path() / "_issqs";
  fs::create_directories(folder);
  // The stub stands for a layout the firm already has under a shipped name; installing must leave
  // its content untouched.
  std::ofstream(folder / "lisva1.rlx") << "<report/>";
  ASSERT_TRUE(lists::install_list_layouts(folder.string()));
  EXPECT_EQ(read(folder / "lisva1.rlx"), "<report/>");
  for (const lists::ListLayout& l : lists::list_layouts()) {
    SCOPED_TRACE(l.name);
    // Parsing uses the built-in text of each layout and not the copy in the folder, so the stub
    // above does not affect this check.
    auto layout = output::ReportLayout::parse(l.xml, l.name);
    ASSERT_TRUE(layout.is_ok()) << layout.error().message;
    EXPECT_TRUE(layout->check().is_ok());
    EXPECT_TRUE(fs::exists(folder / (l.name + ".rlx")));
  }
}

}  // namespace
}  // namespace ui
