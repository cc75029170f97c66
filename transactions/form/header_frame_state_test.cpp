// The header page frame without its widgets: the assign operations as tables of property,
// value and active page against the controls' look and what reaches outside the frame; the
// activations; the page choice; the client and supplier switched by code on real tables.
#include "transactions/form/header_frame_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

using rt::Value;

// Records what the frame asks of the outside. Calls that may come several times go into counters
// and lists, and cli_open lets a test close the client table.
class FakeHost : public HeaderFrameHost {
 public:
  void set_adauga_enabled(bool e) override { adauga = e; }
  void set_fetrqry(std::string_view p) override { fetrqry = std::string(p); }
  void show_docflow(bool s) override { docflow = s; }
  void ptstoc_check() override { ++ptstoc_checks; }
  bool client_table_open() const override { return cli_open; }
  void refresh_page(int page) override { refreshed.push_back(page); }
  void refresh_pages() override { ++repaints; }
  void colour_balances(int page) override { coloured.push_back(page); }
  void attach_import(int page) override { attached = page; }

  // Empty means the button was never touched, which a plain bool could not tell from a call with
  // false.
  std::optional<bool> adauga;
  std::optional<bool> docflow;
  std::string fetrqry;
  int ptstoc_checks = 0;
  bool cli_open = true;
  std::vector<int> refreshed, coloured;
  int repaints = 0;
  int attached = 0;
};

// A frame with its own document and host. `f` keeps references to both, so they are declared
// before it and built first. Init is not run; tests that depend on the note geometry, the balance
// setting or the import hook call it themselves.
struct Frame {
  explicit Frame(HeaderFrameSettings s = {}, const char* kind = "va") : f(state, host, s) {
    state.doc.fetr = kind;
  }
  State state;
  FakeHost host;
  HeaderFrameState f;
};

TEST(HeaderFrameState, PagesAreChosenByCaptionPrefix) {
  struct Case {
    const char* kind;
    bool issqs;
    int page;
  } cases[] = {
      {"re", false, 1},  {"va", false, 2}, {"vr", false, 2}, {"vr", true, 2},
      {"cc", false, 3},  {"ts", false, 4}, {"ts", true, 4},  {"to", false, 5},
      {"ti", false, 6},  {"co", true, 7},  {"fc", false, 8}, {"cf", false, 9},
      {"rp", false, 10}, {"rx", true, 11}, {"ic", false, 0}, {"", false, 0},
  };
  // "ic" and the empty kind give 0 by different ways: the first matches no caption, the second is
  // stopped before the search.
  for (const Case& c : cases) {
    EXPECT_EQ(header_page_of(c.kind, header_page_captions(c.issqs)), c.page)
        << c.kind << " sql " << c.issqs;
  }
  EXPECT_EQ(header_page_captions(false)[3], "tso");
  EXPECT_EQ(header_page_captions(true)[3], "ts");
  // Only the fourth page changes its caption with the back end.
  auto local = header_page_captions(false), server = header_page_captions(true);
  // With the fourth caption made equal, comparing the lists proves that the other ten are the
  // same.
  local[3] = server[3];
  EXPECT_EQ(local, server);
}

TEST(HeaderFrameState, FiscalCodeOnEveryPageButTransferAndConsumption) {
  for (int page = 1; page <= kHeaderPageCount; ++page)
    EXPECT_EQ(header_page_has(page, HeaderControl::codf), page != 4 && page != 7) << page;
}

// Each case is a property set on the page that carries its control and the look expected there.
// Page 5 has a destination box but no client box, so a blocked client strikes only the former.
TEST(HeaderFrameState, AssignOperationsChangeTheActivePageOnly) {
  struct Case {
    const char* what;
    int page;
    std::function<void(HeaderFrameState&)> assign;
    std::function<bool(const PageLook&)> look;  // the look expected on `page`
  } cases[] = {
      {"price group 1 makes the client bold italic", 2, [](auto& f) { f.gpret_assign(1); },
       [](const PageLook& l) { return l.client_bold_italic; }},
      {"price group 0 keeps it plain", 3, [](auto& f) { f.gpret_assign(0); },
       [](const PageLook& l) { return !l.client_bold_italic; }},
      {"blocked client struck through", 3, [](auto& f) { f.cli_blocat_assign(true); },
       [](const PageLook& l) { return l.client_struck; }},
      {"blocked destination struck through", 5, [](auto& f) { f.cli_blocat_assign(true); },
       [](const PageLook& l) { return l.lopae_struck && !l.client_struck; }},
      {"transfer to a dealer", 4, [](auto& f) { f.tsc_assign(1); },
       [](const PageLook& l) { return l.lookup == kFrmgkclxd; }},
      {"transfer to a place", 4, [](auto& f) { f.tsc_assign(0); },
       [](const PageLook& l) { return l.lookup == kFrmgklp; }},
      {"hand-over to a client", 5, [](auto& f) { f.prc_assign(1); },
       [](const PageLook& l) { return l.lookup == kFrmgkclx; }},
      {"hand-over to an outside place", 5, [](auto& f) { f.prc_assign(0); },
       [](const PageLook& l) { return l.lookup == kFrmgkle; }},
      {"internal receipt from a supplier", 6, [](auto& f) { f.rif_assign(1); },
       [](const PageLook& l) { return l.lookup == kFrmgkfux; }},
      {"internal receipt from an outside place", 6, [](auto& f) { f.rif_assign(0); },
       [](const PageLook& l) { return l.lookup == kFrmgkle; }},
  };
  for (const Case& c : cases) {
    Frame fr;
    fr.f.activepage_assign(c.page);
    // The same values set while another page is active leave this page alone.
    Frame other;
    // Any page other than the case's own will do; 5 stands in when the case itself is about page
    // 4.
    other.f.activepage_assign(c.page == 4 ? 5 : 4);
    c.assign(other.f);
    // A copy taken after the assignment on the other page. It should still carry the starting
    // values of the three flags checked below.
    const PageLook untouched = other.f.look(c.page);
    c.assign(fr.f);
    EXPECT_TRUE(c.look(fr.f.look(c.page))) << c.what;
    EXPECT_EQ(untouched.client_bold_italic, false) << c.what;
    EXPECT_EQ(untouched.client_struck, false) << c.what;
    EXPECT_EQ(untouched.lopae_struck, false) << c.what;
  }
}

TEST(HeaderFrameState, LookupsOfPagesFourToSixFollowThePartnerTypeBothWays) {
  Frame fr;
  for (int page : {4, 5, 6}) {
    fr.f.activepage_assign(page);
    auto set = [&](int v) {
      if (page == 4) fr.f.tsc_assign(v);
      if (page == 5) fr.f.prc_assign(v);
      if (page == 6) fr.f.rif_assign(v);
    };
    // Noted before any assignment, so it is the constructor's lookup. Going to 1 must change it
    // and going back to 0 must bring back the same one, which ties the constructor to the assign
    // methods.
    const std::string place = fr.f.look(page).lookup;
    set(1);
    EXPECT_NE(fr.f.look(page).lookup, place) << page;
    set(0);
    EXPECT_EQ(fr.f.look(page).lookup, place) << page;
  }
  // The destination box of page 5 and the source box of page 6 are separate.
  fr.f.activepage_assign(5);
  fr.f.prc_assign(1);
  // Page 6 was left at 0 by the loop, so it must still show the outside-place lookup after page 5
  // has switched to clients.
  EXPECT_EQ(fr.f.look(6).lookup, kFrmgkle);
}

// The expected value is the reverse of the blocked flag for "va" and empty for the other kinds.
// "vr" shares page 2 with "va" but must not touch the button.
TEST(HeaderFrameState, AdaugaFollowsTheBlockedClientOnSalesOnly) {
  struct Case {
    const char* kind;
    int page;
    bool blocked;
    std::optional<bool> adauga;
  } cases[] = {
      {"va", 2, true, false},        {"va", 2, false, true},
      {"va", 1, true, false},  // no client box on the page: the button rule still holds
      {"va", 4, false, true},        {"vr", 2, true, std::nullopt},
      {"to", 5, true, std::nullopt}, {"cc", 3, true, std::nullopt},
  };
  for (const Case& c : cases) {
    Frame fr({}, c.kind);
    fr.f.activepage_assign(c.page);
    fr.f.cli_blocat_assign(c.blocked);
    EXPECT_EQ(fr.host.adauga, c.adauga) << c.kind << " page " << c.page << " " << c.blocked;
    // The property is stored even where neither a box nor the button reacts.
    EXPECT_EQ(fr.f.cli_blocat(), c.blocked);
  }
  // Choosing another client lifts the block again.
  Frame fr;
  fr.f.activepage_assign(2);
  fr.f.cli_blocat_assign(true);
  EXPECT_TRUE(fr.f.look(2).client_struck);
  // The same frame goes from blocked to free, which shows that the strike and the button are set
  // both ways and not only switched on.
  fr.f.cli_blocat_assign(false);
  EXPECT_FALSE(fr.f.look(2).client_struck);
  EXPECT_EQ(fr.host.adauga, true);
}

TEST(HeaderFrameState, DocumentFlowBarOnlyForHandOversToAClientWithTheFlag) {
  struct Case {
    bool avdflow;
    int prc;
    bool shown;
  } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}, {false, 0, false}};
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.avdflow = c.avdflow;
    Frame fr(s, "to");
    fr.f.activepage_assign(5);
    fr.f.prc_assign(c.prc);
    // An empty optional is not equal to false, so the three hidden cases also prove that the host
    // was called.
    EXPECT_EQ(fr.host.docflow, c.shown) << c.avdflow << " " << c.prc;
    // Changing the page repaints nothing by itself, so the single entry comes from prc_assign.
    EXPECT_EQ(fr.host.refreshed, std::vector<int>{5});
  }
}

TEST(HeaderFrameState, AutomaticModeResetsOnAPageChangeOnly) {
  HeaderFrameSettings s;
  s.ccautomat = true;
  Frame fr(s, "cc");
  fr.f.activepage_assign(3);
  // The frame starts on page 1, so going to page 3 is a change and brings in the firm's flag.
  EXPECT_TRUE(fr.f.ccautomat());
  fr.f.ccautomat_assign(false);
  fr.f.activepage_assign(3);
  EXPECT_FALSE(fr.f.ccautomat()) << "the same page keeps the mode";
  fr.f.activepage_assign(6);
  EXPECT_TRUE(fr.f.ccautomat()) << "another page takes the firm's flag";
  s.ccautomat = false;
  Frame off(s, "cc");
  // Set on page 1 by hand, the mode is lost at the move to page 3 because the firm's flag is off.
  off.f.ccautomat_assign(true);
  off.f.activepage_assign(3);
  EXPECT_FALSE(off.f.ccautomat());
}

// Traces one assignment on each sort of page. On page 9, for example, off sets "of2_" but on sets
// nothing, while page 2 has no import control and reaches only the common tail of the method.
TEST(HeaderFrameState, AutomaticModeOfTheImportPages) {
  struct Case {
    const char* what;
    bool use_cstoc;
    int page;
    bool v;
    const char* fetrqry;  // "" unchanged
    bool ptstoc_shown;    // page 3's "Pt stoc" visible and enabled
    int checks;           // "Pt stoc" checks run by the assignment
  } cases[] = {
      {"order, on", true, 3, true, "cdcliw_", true, 1},
      {"order, off", true, 3, false, "", false, 1},
      {"internal receipt, on", true, 6, true, "tiafw_", false, 0},
      {"internal receipt, off", true, 6, false, "of2_", false, 0},
      {"supplier order, off", true, 9, false, "of2_", false, 0},
      {"supplier order, on", true, 9, true, "", false, 0},
      {"sale page has no import button", true, 2, false, "", false, 0},
      {"no reservations", false, 3, true, "", false, 0},
  };
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.use_cstoc = c.use_cstoc;
    // The check runs only when the mode really changes. For "order, off" the page change turns the
    // mode on, so the assignment to false counts as a change and gives the one check expected.
    s.ccautomat = !c.v;  // the page change sets the opposite, the assignment then changes it
    Frame fr(s, "cc");
    // A saved document keeps activepage_assign from adding its own "Pt stoc" check.
    fr.state.doc.first = false;
    fr.f.activepage_assign(c.page);
    // The page change has already run ccautomat_assign once: for "order, off" it has left
    // "cdcliw_" and one check behind. Both are cleared so that only the next assignment is
    // measured.
    fr.host.fetrqry.clear();
    fr.host.ptstoc_checks = 0;
    // Set after the page change, which would clear it again when the firm's flag is off. Starting
    // from true makes the clearing visible.
    fr.state.doc.ptstoc = true;
    fr.f.ccautomat_assign(c.v);
    EXPECT_EQ(fr.host.fetrqry, c.fetrqry) << c.what;
    // Without use_cstoc, or on another page, the assignment leaves the "Pt stoc" fields and the
    // document's flag alone, so there is nothing to compare.
    if (c.use_cstoc && c.page == 3) {
      EXPECT_EQ(fr.f.look(3).ptstoc_visible, c.ptstoc_shown) << c.what;
      EXPECT_EQ(fr.f.look(3).ptstoc_enabled, c.ptstoc_shown) << c.what;
      EXPECT_EQ(fr.state.doc.ptstoc, c.v) << c.what << ": cleared when off";
    }
    EXPECT_EQ(fr.host.ptstoc_checks, c.checks) << c.what;
    // Page 3's button follows the mode from whichever page it is set, page 2 included.
    EXPECT_EQ(fr.f.look(3).import_enabled, c.v) << c.what;
    EXPECT_EQ(fr.f.ccautomat(), c.v) << c.what;
  }
}

// Two conditions are taken away in turn: first the mode does not change, then the client table is
// closed. The counter is not reset in between, so the last step must bring exactly the first
// check.
TEST(HeaderFrameState, PtStocCheckedAgainOnlyForAChangedModeWithTheClientsOpen) {
  HeaderFrameSettings s;
  s.use_cstoc = true;
  Frame fr(s, "cc");
  fr.state.doc.first = false;
  fr.f.activepage_assign(3);
  fr.host.ptstoc_checks = 0;
  fr.f.ccautomat_assign(false);  // unchanged
  EXPECT_EQ(fr.host.ptstoc_checks, 0);
  fr.host.cli_open = false;
  fr.f.ccautomat_assign(true);
  EXPECT_EQ(fr.host.ptstoc_checks, 0);
  fr.host.cli_open = true;
  // The mode was stored as true even though its check was skipped, so false is a change again and
  // the check runs.
  fr.f.ccautomat_assign(false);
  EXPECT_EQ(fr.host.ptstoc_checks, 1);
}

TEST(HeaderFrameState, GoingToTheOrderPageOfANewDocumentChecksPtStoc) {
  struct Case {
    bool first;
    int from;
    int checks;
  } cases[] = {{true, 1, 1}, {false, 1, 0}, {true, 3, 0}};
  // With the default settings use_cstoc is off and ccautomat_assign runs no check, so the count
  // belongs to activepage_assign alone. In the third case page 3 is already active, and a new
  // document is not enough to trigger it.
  for (const Case& c : cases) {
    Frame fr({}, "cc");
    fr.state.doc.first = c.first;
    if (c.from != 1) fr.f.activepage_assign(c.from);
    fr.host.ptstoc_checks = 0;
    fr.f.activepage_assign(3);
    EXPECT_EQ(fr.host.ptstoc_checks, c.checks) << c.first << " from " << c.from;
    EXPECT_EQ(fr.f.activepage(), 3);
  }
}

// Values 0 and 1 hide the boxes and 2 to 4 show them, so the limit lies between 1 and 2. Init
// carries the setting to both pages, although page 1 is the active one.
TEST(HeaderFrameState, BalanceSettingOneHidesTheBoxesAndGrowsTheNotes) {
  struct Case {
    int vfclsd;
    bool visible;
    NoteBox note2, note3;
  } cases[] = {
      // Design: page 2's note at 100, 40 high; page 3's at 200, 60 high.
      {0, false, {112, 56}, {220, 75}}, {1, false, {112, 56}, {220, 75}},
      {2, true, {100, 40}, {200, 60}},  {3, true, {100, 40}, {200, 60}},
      {4, true, {100, 40}, {200, 60}},
  };
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.vfclsd = c.vfclsd;
    Frame fr(s);
    fr.f.Init({100, 40}, {200, 60});
    for (int page : {2, 3}) EXPECT_EQ(fr.f.look(page).balances_visible, c.visible) << c.vfclsd;
    EXPECT_EQ(fr.f.look(2).note, c.note2) << c.vfclsd;
    EXPECT_EQ(fr.f.look(3).note, c.note3) << c.vfclsd;
  }
  // Shown again, the boxes take their design geometry back rather than growing further.
  HeaderFrameSettings s;
  s.vfclsd = 1;
  Frame fr(s);
  fr.f.Init({100, 40}, {200, 60});
  // A second hiding must give the same box. Computed from the box already grown, it would be at
  // 129 and 78 high instead of 112 and 56.
  fr.f.vfclsd_assign(1);
  EXPECT_EQ(fr.f.look(2).note, (NoteBox{112, 56}));
  fr.f.vfclsd_assign(2);
  EXPECT_EQ(fr.f.look(2).note, (NoteBox{100, 40}));
  EXPECT_EQ(fr.f.look(3).note, (NoteBox{200, 60}));
}

// "Pt stoc" shows after Init only when both of its settings are on. The `fc` flag borrows the
// value of use_cstoc, so page 8's lookups are tried with true and false without another column.
TEST(HeaderFrameState, InitShowsPtStocAndAttachesTheImport) {
  struct Case {
    bool use_cstoc, default_set, visible;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.use_cstoc = c.use_cstoc;
    s.pgftr_cc_default_set = c.default_set;
    s.uses_fc = c.use_cstoc;
    Frame fr(s);
    // Zero geometry is enough, since no note box is looked at here.
    fr.f.Init({}, {});
    EXPECT_EQ(fr.f.look(3).ptstoc_visible, c.visible);
    EXPECT_EQ(fr.f.look(8).own_lookups, c.use_cstoc);
    EXPECT_EQ(fr.host.attached, 8);
  }
}

TEST(HeaderFrameState, ReceiptsCountReplacesThePriceGroup) {
  Frame fr;
  // Page 1 is active: the label belongs to page 2 and changes whichever page is shown.
  fr.f.nrbonuri_assign(true);
  EXPECT_EQ(fr.f.look(2).gpret_caption, "NrBonuri:");
  EXPECT_EQ(fr.f.look(2).gpret_binding, "nr_bonuri");
  // Compared before the second assignment, which adds another 2 to the list.
  EXPECT_EQ(fr.host.refreshed, std::vector<int>{2});
  fr.f.nrbonuri_assign(false);
  EXPECT_EQ(fr.f.look(2).gpret_caption, "Gr_pret:");
  EXPECT_EQ(fr.f.look(2).gpret_binding, "gpret");
  EXPECT_EQ(fr.f.look(3).gpret_caption, "Gr_pret:") << "page 3 keeps its label";
}

TEST(HeaderFrameState, ActivationsCopyTheEngineState) {
  Frame fr({}, "va");
  // The price group is text in the document and a number in the frame; "1" becomes 1, which is
  // above 0 and turns the client bold italic.
  fr.state.doc.gpret = "1";
  fr.state.doc.cli_blocat = true;
  fr.f.activepage_assign(2);
  // Moving to the page does not read the header; the refresh does, so the document's fields must
  // be set by then.
  fr.f.refresh();
  EXPECT_EQ(fr.f.gpret(), 1);
  EXPECT_TRUE(fr.f.look(2).client_bold_italic);
  EXPECT_TRUE(fr.f.look(2).client_struck);
  EXPECT_EQ(fr.host.adauga, false);
  EXPECT_EQ(fr.host.repaints, 1);

  struct Case {
    int page;
    bool tsc2, tsc1, tsf;
    int tsc, prc, rif;
  } cases[] = {{4, true, false, false, 1, 0, 0},
               {5, false, true, false, 0, 1, 0},
               {6, false, false, true, 0, 0, 1}};
  for (const Case& c : cases) {
    // A new frame for each page, with one document flag set. Only the active page's activation
    // runs, so the two other properties must keep their starting 0. The kind stays "ts" because
    // the page is chosen directly.
    Frame f2({}, "ts");
    f2.state.doc.tsc2 = c.tsc2;
    f2.state.doc.tsc1 = c.tsc1;
    f2.state.doc.tsf = c.tsf;
    f2.f.activepage_assign(c.page);
    f2.f.refresh();
    EXPECT_EQ(f2.f.tsc(), c.tsc) << c.page;
    EXPECT_EQ(f2.f.prc(), c.prc) << c.page;
    EXPECT_EQ(f2.f.rif(), c.rif) << c.page;
  }
}

// A saved document opens the box again once it is being corrected. This differs from the import
// buttons, which a correction turns off.
TEST(HeaderFrameState, FiscalCodeOfTheSalePageOnlyForNewDocumentsOrCorrections) {
  struct Case {
    bool first, kor, enabled;
  } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    Frame fr;
    fr.state.doc.first = c.first;
    fr.state.doc.kor = c.kor;
    fr.f.activepage_assign(2);
    fr.f.refresh();
    EXPECT_EQ(fr.f.look(2).codf_enabled, c.enabled) << c.first << c.kor;
  }
}

TEST(HeaderFrameState, ImportButtonsOfTheActivations) {
  // The import_enabled column is read for pages 8 and 11 only. For page 3 the expectation is
  // worked out from the automatic flag, the form and the correction flag.
  struct Case {
    const char* what;
    int page;
    bool use_cstoc, ccautomat, installed, first, kor;
    const char* fldo;
    bool import_enabled, relvo;
  } cases[] = {
      {"order CD, new", 3, true, true, true, true, false, "CD", true, true},
      {"order FA", 3, true, true, true, true, false, "FA", true, true},
      {"order CD, correction", 3, true, true, true, true, true, "CD", false, false},
      {"order CD, no automatic flag", 3, true, false, true, true, false, "CD", false, true},
      {"supplier order, new", 8, false, false, true, true, false, "", true, true},
      {"supplier order, saved", 8, false, false, true, false, false, "", false, false},
      {"external receipt, correction", 11, false, false, true, true, true, "", false, false},
      {"external receipt, not installed", 11, false, false, false, true, false, "", true, false},
  };
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.use_cstoc = c.use_cstoc;
    s.ccautomat = c.ccautomat;
    s.relvo_installed = c.installed;
    Frame fr(s, "cc");
    // For page 3 the move copies the automatic flag into the import button. The refresh further
    // down must then replace it: with form "FA" the button goes from on to off.
    fr.f.activepage_assign(c.page);
    fr.state.doc.first = c.first;
    fr.state.doc.kor = c.kor;
    fr.state.doc.fldo = c.fldo;
    fr.f.refresh();
    // The activation of page 3 decides by the form; the page change before it by the mode.
    const bool expected =
        c.page == 3 ? c.ccautomat && std::string(c.fldo) == "CD" && !c.kor : c.import_enabled;
    EXPECT_EQ(fr.f.look(c.page).import_enabled, expected) << c.what;
    // The companion query needs the program installed, a new document and no correction. It is
    // independent of the import button: on page 11 without the program the button is on and this
    // is false.
    EXPECT_EQ(fr.f.relvo_cf(), c.relvo) << c.what;
  }
  // The older button of page 6: new and not a correction.
  for (bool kor : {false, true}) {
    Frame fr({}, "ti");
    // Only the correction flag is set; the document counts as new by its default, which the
    // expected value relies on.
    fr.state.doc.kor = kor;
    fr.f.activepage_assign(6);
    fr.f.refresh();
    EXPECT_EQ(fr.f.look(6).old_import_enabled, !kor);
  }
}

// The display must be above 1 and the page must have balance boxes: setting 1 fails the first
// condition on page 2, and page 5 fails the second with setting 3.
TEST(HeaderFrameState, BalancesColouredOnActivationOfSalePagesWithTheDisplayOn) {
  struct Case {
    int vfclsd, page;
    bool coloured;
  } cases[] = {{2, 2, true}, {4, 3, true}, {1, 2, false}, {3, 5, false}};
  for (const Case& c : cases) {
    HeaderFrameSettings s;
    s.vfclsd = c.vfclsd;
    Frame fr(s);
    // Needed here, because activate tests the frame's own vfclsd and only Init or vfclsd_assign
    // brings the firm's value into it.
    fr.f.Init({}, {});
    fr.f.activepage_assign(c.page);
    fr.f.refresh();
    EXPECT_EQ(fr.host.coloured, c.coloured ? std::vector<int>{c.page} : std::vector<int>{});
  }
}

// clichange and furchange over real client and supplier tables.
class PartnerChangeTest : public tst::TempDirTest {
 protected:
  // browse answers false, as if nothing had been picked. The switch by code starts at the closing
  // step, so known partners are still taken.
  class Screen : public PickerScreen {
   public:
    bool browse(std::string_view, std::string_view) override { return false; }
    void refresh(std::string_view) override {}
    std::string codf() const override { return codf_; }
    void set_codf(std::string_view c) override { codf_ = std::string(c); }
    std::string codf_;
  };

  // Builds the tables on disk, opens them anew, adds two clients and one supplier, and leaves the
  // document on client 1. The rows are inserted for each test, so tests do not see each other's
  // changes.
  void SetUp() override {
    folder = dir().string() + "/";
    test::make_tables(folder);
    const sql::Profile p = test::local_profile();
    for (const char* t : {"cli", "fur"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder))
          << t;
    }
    session.close_all();
    test::open_tables(session, folder);
    for (const char* t : {"cli", "fur"}) {
      // Opened under the plain names "cli" and "fur", the aliases by which the tests and the
      // switch find them.
      rt::UseOptions o = rt::UseOptions::again_in_free_area(t, rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(session.use(folder + sql::local_file_name(sql::test::table(t)), o));
    }
    // Naming std::tuple in the first row gives the list its element type, which the second braced
    // row then takes. The clients differ in each column that matters: the second is blocked and
    // has price group 1, the first is free with 0.
    for (auto [name, codi, codf, blocat] :
         {std::tuple{"ALFA SRL", 1, "RO111", false}, {"BETA SA", 2, "RO222", true}}) {
      ASSERT_TRUE(session.insert_into("cli", {{"denu", Value::character(name)},
                                              {"codi", Value::numeric(codi)},
                                              {"codf", Value::character(codf)},
                                              {"blocat", Value::logical(blocat)},
                                              {"gpret", Value::numeric(codi - 1)},
                                              {"tred", Value::character("N")}}));
    }
    ASSERT_TRUE(session.insert_into("fur", {{"denu", Value::character("FURNIZOR A")},
                                            {"codi", Value::numeric(5)},
                                            {"codf", Value::character("F5")}}));
    state.doc.fetr = "va";
    state.doc.bene = "ALFA SRL";
    state.doc.ccod = rt::Decimal(1);
    state.doc.dest = rt::Decimal(1);
    // A table other than the two searched is left selected, so a selection that was not put back
    // would be noticed.
    ASSERT_TRUE(session.select("fisdoc"));
  }

  std::string folder;
  rt::Session session;
  State state;
  PickerVars vars;
  Screen screen;
  FakeHost host;
};

TEST_F(PartnerChangeTest, AKnownClientCodeFillsTheHeaderAsAPickWould) {
  HeaderFrameState f(state, host, {});
  f.activepage_assign(2);
  PickerContext ctx{session, state, vars, screen, {}};
  const int selected = session.selected();
  // The empty second member means no requery; the code is looked for in the table as it is open.
  auto r = f.clichange(rt::Decimal(2), PartnerSwitch{&ctx, {}});
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(lib::trimmed(state.doc.bene), "BETA SA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
  EXPECT_TRUE(state.doc.cli_blocat);
  EXPECT_EQ(lib::trimmed(screen.codf_), "RO222");
  // The search and the pick work in the client table, so this holds only because partner_change
  // restores the selection.
  EXPECT_EQ(session.selected(), selected);
  // The refresh ran the sale page's activation: the blocked client is struck through.
  EXPECT_TRUE(f.look(2).client_struck);
  // One switch brings one repaint; going to page 2 beforehand caused none.
  EXPECT_EQ(host.repaints, 1);
}

TEST_F(PartnerChangeTest, AnUnknownClientCodeChangesNothing) {
  HeaderFrameState f(state, host, {});
  PickerContext ctx{session, state, vars, screen, {}};
  ASSERT_TRUE(session.select("cli"));
  // A known starting record: the failed search moves the pointer away, and only the step back in
  // partner_change returns it to 1.
  ASSERT_TRUE(session.area("cli")->go(1));
  ASSERT_TRUE(session.select("fisdoc"));
  const int selected = session.selected();
  auto r = f.clichange(rt::Decimal(99), PartnerSwitch{&ctx, {}});
  // The result itself must be good, since an unknown code is an answer; the value inside it is the
  // false.
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(state.doc.bene, "ALFA SRL");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(1));
  EXPECT_EQ(session.selected(), selected);
  EXPECT_EQ(session.area("cli")->recno(), 1) << "the client table stays where it was";
  EXPECT_EQ(host.repaints, 1) << "only the refresh";
}

TEST_F(PartnerChangeTest, SupplierByCodeAndTheServerRequery) {
  HeaderFrameState f(state, host, {});
  state.doc.fetr = "re";
  f.activepage_assign(1);
  PickerContext ctx{session, state, vars, screen, {}};
  std::vector<std::string> requeried;
  // The query only notes what it was asked and loads nothing, so the rows come from the local
  // table.
  PartnerSwitch how{&ctx, [&](std::string_view alias, const rt::Decimal& code) {
                      requeried.push_back(std::string(alias) + " " + code.to_string());
                      return rt::Status();
                    }};
  auto r = f.furchange(rt::Decimal(5), how);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(lib::trimmed(state.doc.furn), "FURNIZOR A");
  EXPECT_EQ(state.doc.surs, rt::Decimal(5));
  // Checked before the second switch, which adds an entry for code 6.
  EXPECT_EQ(requeried, std::vector<std::string>{"fur 5"});
  auto missing = f.furchange(rt::Decimal(6), how);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  // The supplier taken before stays in the document after the unknown code.
  EXPECT_EQ(state.doc.surs, rt::Decimal(5));
  // A failed query is the caller's error, not a missing partner.
  PartnerSwitch failing{&ctx, [](std::string_view, const rt::Decimal&) {
                          return rt::Status(rt::Error(1526, "server gone"));
                        }};
  // Supplier 5 exists, yet the switch fails: the query runs before the search, and its error ends
  // the call before the table is looked at.
  EXPECT_FALSE(f.furchange(rt::Decimal(5), failing));
}

}  // namespace
}  // namespace trans
