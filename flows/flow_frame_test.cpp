/*
 * Checks the flow frame's rules without a window or a table. The first half calls the free
 * functions directly, mostly through case tables: control levels, enabled states, buttons, page
 * choice, lookup columns and filters, and the pick decision. The second half drives
 * FlowFrame::kbrex and nota on a fixture that joins an in-memory chain, scripted messages, a host
 * that logs each call as text and a handler that stores each proposed source. There a pick is
 * judged by the returned outcome, the host's log in order, the handler's calls and the chain left
 * in the page's key object.
 */
#include "flows/flow_frame.h"

#include <gtest/gtest.h>

#include "flows/test_chains.h"
#include "flows/test_flow_host.h"
#include "lib/messages/scripted_messages.h"

namespace flows {
namespace {

// The headers of test_chains.h in memory: the chain reads the frame makes, without a table.
class MemoryChain : public ChainSource {
 public:
  bool server() const override { return false; }
  // A document without a matching header yields a successful result holding no link, which callers
  // can tell apart from a failed read. The match needs kind, form and number together.
  rt::Result<std::optional<Link>> link_of(const Link& doc) override {
    for (const test::Header& h : test::headers())
      if (Link{h.fetr, h.fldo, h.nrdo} == doc) return std::optional<Link>(Link{h.ft, h.fd, h.nd});
    return std::optional<Link>();
  }
  rt::Result<std::vector<ChainDoc>> chain(const Link& link) override {
    std::vector<ChainDoc> out;
    // A blank link stops here, before the comparison, so headers that carry no link are not
    // gathered into one false chain.
    if (link.blank()) return out;
    // The documents come out in the order of the fixture's headers; nothing sorts them by level.
    for (const test::Header& h : test::headers())
      if (Link{h.ft, h.fd, h.nd} == link)
        out.push_back({h.fetr, h.fldo, h.nrdo, test::date(h.y, h.m, h.d)});
    return out;
  }
  rt::Result<std::vector<rt::Decimal>> discounts(const Link&) override {
    return std::vector<rt::Decimal>{};
  }
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<Link>&) override {
    return std::vector<int64_t>{};
  }
  // Writes succeed and are dropped, so later reads still see the fixture's headers, whatever a
  // pick tried to store.
  rt::Status set_link(const Link&, const Link&) override { return rt::Status::ok(); }
  rt::Status set_note(const Link&, const std::string&) override { return rt::Status::ok(); }
};

using FakeHost = test::RecordingHost;

// The expected titles and notes write dates as year.month.day, for example 2026.04.02, so every
// pick and note here passes this date order.
rt::Settings ansi() {
  rt::Settings s;
  s.date_order = rt::DateOrder::Ansi;
  return s;
}

// A control whose enabled state is unset is left out just like a disabled one, so tests that care
// about the difference check the map itself. The names follow the map's byte order, capitals
// first: "Tblb4" comes before "dt1", and the expected lists must be written that way.
std::vector<std::string> enabled_names(const ControlStates& states) {
  std::vector<std::string> out;
  for (const auto& [name, st] : states)
    if (st.enabled.value_or(false)) out.push_back(name);
  return out;
}

TEST(FlowControls, LevelIsTheLastCharacterOfTheName) {
  struct Case {
    std::string_view name;
    int level;
  } cases[] = {{"nr2", 2}, {"Shp12", 2}, {"CmdNou", 0}, {"Tblb4", 4}, {"lbl1", 1}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(control_level(c.name), c.level) << c.name;
  // Every lookup box names the lookup of its own level.
  for (int page = 1; page <= 6; ++page) {
    // An empty page would let the loop below pass without checking anything.
    ASSERT_FALSE(flow_controls(page).empty()) << page;
    for (const FlowControl& c : flow_controls(page)) {
      if (c.kind != FlowControlKind::LookupBox) continue;
      EXPECT_EQ(control_level(c.lookup), control_level(c.name)) << page << " " << c.name;
    }
  }
  // A page outside 1 to 6 gives an empty span, not an error.
  EXPECT_TRUE(flow_controls(7).empty());
}

TEST(FlowSetenabled, PageOneFollowsTheLevelOfTheDocumentBeingEntered) {
  FlowFrameSettings s;
  // The level rule alone explains the first three rows: at level 2 the names ending in 1 or 2 are
  // on, and at level 0 none is. The last row shows the addition for form `fa`: at level 0 it still
  // opens dt3 and nr3, while the caption Lbl3 and the shape Shp13 stay off.
  struct Case {
    const char* what;
    FrameDocument doc;
    std::vector<std::string> enabled;
  } cases[] = {
      {"invoice, level 4",
       {"va", "FA", 4},
       {"Lbl2", "Lbl3", "Shp11", "Shp12", "Shp13", "Shp14", "Tblb4", "dt1", "dt2", "dt3", "dt4",
        "lbl1", "nr1", "nr2", "nr3", "nr4"}},
      {"order, level 2",
       {"cc", "CD", 2},
       {"Lbl2", "Shp11", "Shp12", "dt1", "dt2", "lbl1", "nr1", "nr2"}},
      {"outside the chain", {"re", "FA", 0}, {}},
      // A sale in form fa (a list, level 3) has boxes 3 anyway; so does a sale return.
      {"list",
       {"va", "fa", 3},
       {"Lbl2", "Lbl3", "Shp11", "Shp12", "Shp13", "dt1", "dt2", "dt3", "lbl1", "nr1", "nr2",
        "nr3"}},
      {"sale return fa outside the chain", {"vr", "fa", 0}, {"dt3", "nr3"}},
  };
  for (const Case& c : cases) {
    const ControlStates st = setenabled(1, c.doc, s);
    EXPECT_EQ(enabled_names(st), c.enabled) << c.what;
    // The name must be missing, not merely disabled. cmd1 ends in 1, so the plain level rule would
    // turn it on for an invoice at level 4.
    EXPECT_FALSE(st.contains("cmd1")) << c.what << ": the arrow follows first, not the level";
  }
}

TEST(FlowSetenabled, Cdof2faavGivesBoxesOneToHandOversAndTwoToSales) {
  FlowFrameSettings s;
  s.cdof2faav = true;
  s.avdflow = true;
  // The flag overrides the level in both directions of use. A hand-over note at level 4 would have
  // boxes 1, 2 and 3 by level but keeps only 1; an order at level 2 would have boxes 1 and 2 but
  // gets neither, and box 3 is above its level anyway.
  struct Case {
    FrameDocument doc;
    bool nr1, nr2, nr3;
  } cases[] = {
      {{"va", "FA", 4}, false, true, true},
      {{"to", "AV", 4}, true, false, false},
      {{"cc", "CD", 2}, false, false, false},
  };
  for (const Case& c : cases) {
    // The map is not const because operator[] needs that. The names read below must be set by the
    // rule, since a missing one would be inserted with an empty optional.
    ControlStates st = setenabled(1, c.doc, s);
    EXPECT_EQ(*st["nr1"].enabled, c.nr1) << c.doc.fetr;
    EXPECT_EQ(*st["dt1"].enabled, c.nr1) << c.doc.fetr;
    EXPECT_EQ(*st["nr2"].enabled, c.nr2) << c.doc.fetr;
    EXPECT_EQ(*st["nr3"].enabled, c.nr3) << c.doc.fetr;
    EXPECT_EQ(*st["dt3"].enabled, c.nr3) << c.doc.fetr;
  }
}

TEST(FlowSetenabled, PagesThreeAndFiveAndTheOthersLeftAlone) {
  FlowFrameSettings s;
  const ControlStates p3 = setenabled(3, {"rp", "fa", 1}, s);
  EXPECT_EQ(enabled_names(p3), (std::vector<std::string>{"Shp11", "dt1", "lbl1", "nr1"}));
  // Every control of page 3 gets a state, the disabled ones included, so nothing keeps its state
  // from an earlier document.
  EXPECT_EQ(p3.size(), flow_controls(3).size());
  // The button depends on the kind and the lines page together: a receipt `re` has "Revert" open
  // on lines page 1 and closed on 2, while an order has "Manual" open on page 2. The caption is
  // set even when the button is off.
  struct Case {
    FrameDocument doc;
    bool enabled;
    std::string caption;
  } cases[] = {
      {{"re", "FA", 0, true, 1}, true, "\\<Revert"},
      {{"re", "FA", 0, true, 2}, false, "\\<Revert"},
      {{"cc", "CD", 0, true, 2}, true, "\\<Manual"},
      {{"va", "FA", 0, true, 1}, false, "\\<Manual"},
  };
  for (const Case& c : cases) {
    ControlStates p5 = setenabled(5, c.doc, s);
    ASSERT_EQ(p5.size(), 1u);
    EXPECT_EQ(*p5["CmdManual"].enabled, c.enabled) << c.doc.fetr << c.doc.trand;
    EXPECT_EQ(*p5["CmdManual"].caption, c.caption);
  }
  // An empty map means that the rule touches nothing on these pages; it does not mean that their
  // controls are disabled.
  for (int page : {2, 4, 6}) EXPECT_TRUE(setenabled(page, {"fc", "OF", 1}, s).empty()) << page;
}

TEST(FlowButtons, FollowFirstAndTheBackEnd) {
  // p1 and p4cmd2 are expected on just for the new sale on the server with mobile scanning, while
  // p4cmd1 and p5 are on for both new documents on the server. page2 is the state of page 2's
  // controls other than the three offer buttons, and it is on only in the local row.
  struct Case {
    const char* what;
    FrameDocument doc;
    bool server, mobilscan;
    bool p1, p4cmd1, p4cmd2, p5, page2;
    const char* tooltip;
  } cases[] = {
      {"new sale, server", {"va", "FA", 4, true}, true, true, true, true, true, true, false, ""},
      {"saved sale, server",
       {"va", "FA", 4, false},
       true,
       true,
       false,
       false,
       false,
       false,
       false,
       "dublu click pt surse multiple"},
      {"new order, server",
       {"cc", "CD", 2, true},
       true,
       false,
       true,
       false,
       false,
       true,
       false,
       ""},
      {"new sale, local", {"va", "FA", 4, true}, false, true, false, false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    FlowFrameSettings s;
    s.server = c.server;
    s.mobilscan = c.mobilscan;
    auto b = button_states(c.doc, s);
    EXPECT_EQ(*b[1]["cmd1"].enabled, c.p1) << c.what;
    EXPECT_EQ(*b[4]["cmd1"].enabled, c.p4cmd1) << c.what;
    EXPECT_EQ(*b[4]["Cmd2"].enabled, c.p4cmd2) << c.what;
    EXPECT_EQ(*b[5]["cmd1"].enabled, c.p5) << c.what;
    EXPECT_EQ(*b[4]["nr1"].tooltip, c.tooltip) << c.what;
    EXPECT_FALSE(*b[6]["cmd1"].enabled);
    // Page 2 is set as a whole, so the loop below covers each of its controls.
    EXPECT_EQ(b[2].size(), flow_controls(2).size());
    // On the server only the offers' copy, comparison and check are open on page 2.
    for (const auto& [name, st] : b[2]) {
      const bool offers = name == "CmdNou" || name == "CmdComp" || name == "CmdVerif";
      EXPECT_EQ(*st.enabled, c.page2 || offers) << c.what << name;
    }
  }
  // The same button leads to different pages by kind: from page 1 a sale goes to 4 and an order to
  // 5, and page 5 leads the order back to 1. 0 means that the button goes nowhere.
  EXPECT_EQ(arrow_target(1, "cmd1", "va"), 4);
  EXPECT_EQ(arrow_target(1, "cmd1", "cc"), 5);
  EXPECT_EQ(arrow_target(5, "cmd1", "cc"), 1);
  EXPECT_EQ(arrow_target(6, "cmd1", "re"), 0);
  FlowFrameSettings off;
  auto p5 = page5_activation(off);
  EXPECT_FALSE(*p5["Lbl2"].enabled);
  EXPECT_FALSE(*p5["TbMs"].enabled);
  off.mobilscan = true;
  // With mobile scanning the rule names no control: it leaves the label and the box as they are
  // and does not enable them.
  EXPECT_TRUE(page5_activation(off).empty());
}

TEST(FlowPageChoice, ByKindFormAndFlags) {
  // Each set of settings starts from the variant "i", because without a variant beginning with i
  // the shown column could not be true.
  auto with = [](auto f) {
    FlowFrameSettings s;
    s.pvar = "i";
    f(s);
    return s;
  };
  const FlowFrameSettings plain = with([](auto&) {});
  const FlowFrameSettings rx = with([](auto& s) { s.has_rx = true; });
  const FlowFrameSettings br = with([](auto& s) { s.bravon = true; });
  const FlowFrameSettings both = with([](auto& s) { s.bravon = s.has_rx = true; });
  const FlowFrameSettings ms = with([](auto& s) { s.mobilscan = s.has_rx = true; });
  // The rows with several flags fix their precedence for a receipt `re`: has_rx wins over bravon
  // (page 6, not 3), and mobilscan wins over has_rx (page 5, not 6). A kind may get a page while
  // the frame stays hidden, as `ti` does with the plain settings.
  struct Case {
    const char* kind;
    const FlowFrameSettings* s;
    int page;
    bool shown;
  } cases[] = {
      {"va", &plain, 1, true},  {"vr", &plain, 1, true},  {"cc", &plain, 1, true},
      {"fc", &plain, 2, true},  {"rx", &plain, 6, true},  {"rp", &plain, 3, true},
      {"re", &plain, 3, false}, {"re", &rx, 6, true},     {"re", &br, 3, true},
      {"rp", &br, 3, true},     {"re", &both, 6, true},   {"re", &ms, 5, true},
      {"va", &ms, 5, true},     {"cc", &ms, 5, true},     {"ti", &ms, 1, true},
      {"ti", &plain, 1, false}, {"to", &plain, 1, false},
  };
  for (const Case& c : cases) {
    // The current page passed in is 3, so a 3 in the table can mean the page was left as it stood,
    // while any other number proves that the kind chose it.
    EXPECT_EQ(frame_page(c.kind, 3, *c.s), c.page) << c.kind;
    EXPECT_EQ(frame_shown(c.kind, *c.s), c.shown) << c.kind;
  }
  FlowFrameSettings av = plain;
  av.avdflow = true;
  EXPECT_TRUE(frame_shown("to", av));
  FlowFrameSettings other = plain;
  other.pvar = "s";
  EXPECT_FALSE(frame_shown("va", other)) << "only the variants beginning with i";
}

TEST(FlowColumns, ThePartnersColumnsFollowTheFlags) {
  auto fields = [](int page, const FlowFrameSettings& s) {
    std::vector<std::string> out;
    for (const FlowColumn& c : flow_extra_columns(page, s)) out.push_back(std::string(c.field));
    return out;
  };
  FlowFrameSettings s;  // pgdflow_cliall off, pgdflow_furall on
  EXPECT_TRUE(fields(1, s).empty());
  EXPECT_EQ(fields(2, s), (std::vector<std::string>{"denumire"}));
  EXPECT_EQ(fields(3, s), (std::vector<std::string>{"denumire", "surs", "nrdp", "dtdp"}));
  // The partner's columns go with the width of the list. With pgdflow_cliall the offer and order
  // filters no longer bind the client, so page 1 has to show whose document a row is; without
  // pgdflow_furall the filter binds the supplier, so page 3 needs no such columns.
  s.pgdflow_cliall = true;
  s.pgdflow_furall = false;
  EXPECT_EQ(fields(1, s), (std::vector<std::string>{"denumire", "dest", "acod"}));
  EXPECT_TRUE(fields(3, s).empty());
}

TEST(FlowSetcwhere, BindsThePartnerAndTheChainKey) {
  auto chr = [](const char* s) { return rt::Value::character(s); };
  auto num = [](int64_t n) { return rt::Value::numeric(n); };
  MemoryChain chain;
  Dflow key2(2, chain);
  key2.kft = "fc";
  key2.kfd = "OF";
  key2.knd = 8;
  // The input holds a pointer to key2, so a later change of the key object is seen by the next
  // call. Client 7, supplier 5 and number 8 differ, so a value bound in the wrong place shows up.
  FilterInput in{"fc", 7, 5, &key2};
  FlowFrameSettings s;
  // Despite its name this widens only the client side: supplier lookups are narrowed, which is why
  // the page 3 row with it expects surs=?p0 bound to 5.
  FlowFrameSettings all;
  all.pgdflow_cliall = true;
  all.pgdflow_furall = false;
  struct Expected {
    std::string text;
    std::vector<rt::Value> values;
  };
  // Constants of the frame stand in the text, while partner and key go to the values in the order
  // of their ?p numbers. On page 2, ?p0 is the chain's kind and ?p3 the kind being entered, both
  // "fc" here. Page 1's level 3 keeps the client even with pgdflow_cliall.
  struct Case {
    int page, level;
    const FlowFrameSettings* s;
    std::optional<Expected> filter;
  } cases[] = {
      {1, 1, &s, Expected{"and fetr='cc' and fldo='OF' and dest=?p0", {num(7)}}},
      {1, 2, &s, Expected{"and fetr='cc' and fldo='CD' and dest=?p0", {num(7)}}},
      {1, 1, &all, Expected{"and fetr='cc' and fldo='OF'", {}}},
      {1, 3, &all, Expected{"and fetr='va' and fldo='fa' and dest=?p0", {num(7)}}},
      {2, 1, &s,
       Expected{"and fd.ft=?p0 and fd.fd=?p1 and fd.nd=?p2 and fetr=?p3 and fldo='OF'",
                {chr("fc"), chr("OF"), num(8), chr("fc")}}},
      {2, 2, &s,
       Expected{"and fd.ft=?p0 and fd.fd=?p1 and fd.nd=?p2 and fetr=?p3 and fldo='CD'",
                {chr("fc"), chr("OF"), num(8), chr("fc")}}},
      {3, 1, &s, Expected{"and fetr='rp'", {}}},
      {3, 2, &all, Expected{"and fetr='re' and surs=?p0", {num(5)}}},
      {1, 4, &s, std::nullopt},
      {4, 1, &s, std::nullopt},
      {6, 1, &s, std::nullopt},
  };
  for (const Case& c : cases) {
    auto f = setcwhere(c.page, c.level, in, *c.s);
    // Both sides must agree on having a filter before either is read; the rows expecting nullopt
    // then end at the continue.
    ASSERT_EQ(f.has_value(), c.filter.has_value()) << c.page << " " << c.level;
    if (!f) continue;
    EXPECT_EQ(f->text, c.filter->text) << c.page << " " << c.level;
    ASSERT_EQ(f->values.size(), c.filter->values.size()) << c.page << " " << c.level;
    for (size_t i = 0; i < f->values.size(); ++i)
      EXPECT_TRUE(f->values[i].identical(c.filter->values[i])) << c.page << " " << c.level << i;
  }
  // A key text with a quote stays a value: nothing of it reaches the text.
  key2.kft = "x'or";
  EXPECT_EQ(setcwhere(2, 1, in, s)->text.find("x'or"), std::string::npos);
}

TEST(FlowPick, DecisionOverDocumentLevelBoxAndRowLevel) {
  // Each row has the same kind and form, so the cases differ only in page, levels, box and window
  // flag. Even the list cases use an offer, because the decision goes by box and level.
  auto row = [](std::optional<int> level) {
    PickRow r;
    r.fetr = "cc";
    r.fldo = "OF";
    r.nrdo = 1;
    r.level = level;
    return std::optional<PickRow>(r);
  };
  using O = PickOutcome;
  // D is the level of the document being entered and k the box. A chain level equal to D already
  // counts as reached: 2 against 2 is shown, 2 against 3 is proposed, and no level at all is
  // proposed. For D = 4 and k = 3, level 3 would pass that comparison, yet the row is opened or
  // only shown.
  struct Case {
    const char* what;
    int page, D, k;
    std::optional<PickRow> row;
    bool window;
    O outcome;
  } cases[] = {
      {"no row", 1, 4, 1, std::nullopt, true, O::Clear},
      {"unused offer for an invoice", 1, 4, 1, row(1), true, O::Propose},
      {"offer without a chain", 1, 2, 1, row(std::nullopt), true, O::Propose},
      {"order that reached an invoice, entering a list", 1, 3, 2, row(4), true, O::Show},
      {"box at the document's own level", 1, 2, 2, row(1), true, O::Show},
      {"list for an invoice: renumbered, not proposed", 1, 4, 3, row(3), false, O::Show},
      {"list for an invoice on the window: opened", 1, 4, 3, row(3), true, O::Open},
      {"offer whose chain holds an order, entering a list", 1, 3, 1, row(2), true, O::Propose},
      {"page 3 primary receipt", 3, 2, 1, row(1), true, O::Propose},
      {"page 3 primary receipt already received", 3, 2, 1, row(2), true, O::Show},
      {"page 3 no row", 3, 2, 1, std::nullopt, true, O::Clear},
      {"page 2 opens", 2, 1, 1, row(1), true, O::Open},
      {"page 2 no row", 2, 1, 1, std::nullopt, true, O::None},
      {"page 4: its host's", 4, 4, 1, row(1), true, O::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pick_decision(c.page, c.D, c.k, c.row, c.window), c.outcome) << c.what;

  // Against level 4, row 0 has no level and row 1 is not below 4, so index 2 is found. Against
  // level 1 nothing is left, since 1 is not below 1.
  std::vector<PickRow> rows(3);
  rows[0].level = std::nullopt;
  rows[1].level = 4;
  rows[2].level = 1;
  EXPECT_EQ(kbri_row(rows, 4), 2u) << "an empty level does not count as below";
  EXPECT_EQ(kbri_row(rows, 1), std::nullopt);
}

// GoogleTest builds a new fixture for each test, so the log, the messages and the handler's calls
// start empty.
class FramePick : public ::testing::Test {
 protected:
  // The default dest of 7 is the client the host starts with, so a plain row asks for no change of
  // client.
  PickRow row(const char* ft, const char* fd, int nrdo, rt::Date d, std::optional<int> level,
              int64_t dest = 7) {
    PickRow r;
    r.fetr = ft;
    r.fldo = fd;
    r.nrdo = nrdo;
    r.data = d;
    r.level = level;
    r.dest = dest;
    return r;
  }
  MemoryChain chain_;
  lib::ScriptedMessages messages_;
  FakeHost host_;
  RecordingPickHandler handler_;
};

TEST_F(FramePick, AnOfferWhoseChainHoldsAnOrderHandsTheOrderOn) {
  // The chain of offer 50 ends at its order 51: entering a list, the order is the source.
  FlowFrame frame(chain_, {}, messages_);
  frame.set_handler(1, &handler_);
  // Entering form `fa` is level 3 and the row's chain stands at 2, so it is proposed. Box 1 is not
  // the document's own level.
  auto out = frame.kbrex(1, 1, row("cc", "OF", 50, test::date(2026, 4, 1), 2), {"va", "fa", {}},
                         host_, ansi());
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(*out, PickOutcome::Propose);
  ASSERT_EQ(handler_.calls.size(), 1u);
  EXPECT_EQ(handler_.calls[0].program, "of2_");
  EXPECT_EQ(handler_.calls[0].key, (Link{"cc", "CD", 51}.key())) << "the chain's highest";
  EXPECT_TRUE(host_.has("sql off"));
  EXPECT_TRUE(host_.has("fetrqry of2_"));
  // The notes are read from the offer that was picked, although the handler received order 51.
  EXPECT_TRUE(host_.has("rd_txt " + Link{"cc", "OF", 50}.key() + " 0"));
  // The title names level 2, the source's level, with order 51's own date, not the offer's
  // 2026.04.01. It must be the last call, after the program has been run and the notes read.
  EXPECT_EQ(host_.log.back(), "proposed cf.CD 51/2026.04.02");
  EXPECT_EQ(frame.key(1).nr[1], 50);

  // Offer 12's chain reached its list: entering an invoice, the list goes by renumbering.
  FakeHost host;
  RecordingPickHandler h;
  frame.set_handler(1, &h);
  // Chain level 3 is below the invoice's level 4 and box 1 is free, so only the rule about lists
  // and invoices turns this into Show.
  out = frame.kbrex(1, 1, row("cc", "OF", 12, test::date(2026, 3, 2), 3), {"va", "FA", {}}, host,
                    ansi());
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, PickOutcome::Show);
  EXPECT_TRUE(h.calls.empty());
  // The same key object served the first pick, so finding list 21 here also proves that it was
  // filled again from offer 12's chain.
  EXPECT_EQ(frame.key(1).nr[3], 21);
}

TEST_F(FramePick, AnOrderWhoseChainHoldsAnInvoiceIsOnlyShown) {
  FlowFrame frame(chain_, {}, messages_);
  frame.set_handler(1, &handler_);
  auto out = frame.kbrex(1, 2, row("cc", "CD", 15, test::date(2026, 3, 5), 4), {"va", "fa", {}},
                         host_, ansi());
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, PickOutcome::Show);
  EXPECT_TRUE(handler_.calls.empty()) << "nothing proposed";
  // A shown chain ends on the default page and reads the notes with mode -1, where a proposal uses
  // mode 0, switches SQL off and ends with the proposed lines.
  EXPECT_EQ(host_.log.back(), "default page");
  EXPECT_TRUE(host_.has("rd_txt " + Link{"cc", "CD", 15}.key() + " -1"));
  EXPECT_FALSE(host_.has("sql off"));
  // The pick was in box 2, but the whole chain is loaded: offer 12 below the order and list 21
  // above it.
  EXPECT_EQ(frame.key(1).nr[1], 12) << "the chain is shown";
  EXPECT_EQ(frame.key(1).nr[3], 21);
}

TEST_F(FramePick, AListInBoxThreeWhileEnteringAnInvoiceIsOpened) {
  FlowFrame frame(chain_, {}, messages_);
  frame.set_handler(1, &handler_);
  auto out = frame.kbrex(1, 3, row("va", "fa", 21, test::date(2026, 3, 9), 3), {"va", "FA", {}},
                         host_, ansi());
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, PickOutcome::Open);
  EXPECT_EQ(host_.log.back(), "open fa 21");
  EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(FramePick, NoRowClearsTheChain) {
  FlowFrame frame(chain_, {}, messages_);
  // The number is planted by hand so that the clearing can be seen. The exact log also shows that
  // no notes are read and SQL is left alone, though the page's program is still set.
  frame.key(1).nr[1] = 12;
  ASSERT_TRUE(frame.kbrex(1, 1, std::nullopt, {"va", "FA", {}}, host_, ansi()));
  EXPECT_EQ(frame.key(1).nr[1], 0);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"fetrqry of2_", "default page"}));
}

TEST_F(FramePick, ADocumentWithoutAChainStartsOne) {
  FlowFrame frame(chain_, {}, messages_);
  frame.set_handler(1, &handler_);
  ASSERT_TRUE(frame.kbrex(1, 1, row("cc", "OF", 99, test::date(2026, 6, 1), std::nullopt),
                          {"cc", "CD", {}}, host_, ansi()));
  ASSERT_EQ(handler_.calls.size(), 1u);
  // With no chain to climb, the document is its own source: its key becomes the chain key at level
  // 1, and the title takes its date from the picked row.
  EXPECT_EQ(handler_.calls[0].key, (Link{"cc", "OF", 99}.key()));
  EXPECT_EQ(frame.key(1).klevel, 1);
  EXPECT_EQ(frame.key(1).key, (Link{"cc", "OF", 99}.key()));
  EXPECT_EQ(host_.log.back(), "proposed cf.OF99/2026.06.01");
}

TEST_F(FramePick, AnotherClientsOfferChangesTheClientOrSaysItIsOff) {
  FlowFrameSettings s;
  s.pgdflow_cliall = true;
  FlowFrame frame(chain_, s, messages_);
  frame.set_handler(1, &handler_);
  // The row belongs to client 3 while the window stands on 7, which is what triggers the change.
  // acod is handed over separately after the client.
  PickRow r = row("cc", "OF", 99, test::date(2026, 6, 1), std::nullopt, 3);
  r.acod = 4;
  ASSERT_TRUE(frame.kbrex(1, 1, r, {"cc", "CD", {}}, host_, ansi()));
  EXPECT_EQ(host_.client, 3);
  EXPECT_TRUE(host_.has("acod 4"));
  // The messages are shared by both picks, so this empty list shows that the single warning
  // counted below comes from the second one.
  EXPECT_TRUE(messages_.texts("ww").empty());

  FakeHost host;
  host.refused = 3;
  // A refused client is reported by message, not as a failed result: the pick still succeeds, and
  // the host is asked for client 7 again.
  ASSERT_TRUE(frame.kbrex(1, 1, r, {"cc", "CD", {}}, host, ansi()));
  EXPECT_EQ(host.client, 7) << "the client back";
  ASSERT_EQ(messages_.texts("ww").size(), 1u);
  EXPECT_EQ(messages_.texts("ww")[0], "Cod cli [3] inaccesabil!");
  EXPECT_TRUE(host.has("clichange 7"));
}

TEST_F(FramePick, PageThreeHandsTheReceiptToItsProgramAndTheSupplier) {
  FlowFrame frame(chain_, {}, messages_);
  RecordingPickHandler h3;
  frame.set_handler(3, &h3);
  PickRow r = row("rp", "fa", 31, test::date(2026, 7, 1), std::nullopt);
  r.surs = 9;
  r.nrdp = 555;
  ASSERT_TRUE(frame.kbrex(3, 1, r, {"re", "FA", {}}, host_, ansi()));
  ASSERT_EQ(h3.calls.size(), 1u);
  EXPECT_EQ(h3.calls[0].program, "rp2_");
  EXPECT_EQ(host_.supplier, 9);
  EXPECT_TRUE(host_.has("nrdp 555"));
  EXPECT_TRUE(host_.has("fetrqry rp2_")) << "rp2_ answers the later actions";
  // rfind with position 0 matches only at the start of the entry, so this says that no logged call
  // is a reading of notes; page 3 takes none from the receipt.
  for (const std::string& l : host_.log) EXPECT_EQ(l.rfind("rd_txt", 0), std::string::npos);
}

TEST_F(FramePick, PageTwoOpensTheChosenDocument) {
  FlowFrame frame(chain_, {}, messages_);
  ASSERT_TRUE(frame.kbrex(2, 2, row("fc", "CD", 8, {}, 2), {"fc", "OF", {}}, host_, ansi()));
  // Opening is the only call: page 2 sets no program, reads no notes and changes no page.
  EXPECT_EQ(host_.log, (std::vector<std::string>{"open CD 8"}));
}

TEST_F(FramePick, NotesNameTheSource) {
  FlowFrame frame(chain_, {}, messages_);
  // The star takes the value out of the result, so the chain must have been found, not merely read
  // without error. Only page 1's key object is filled.
  ASSERT_TRUE(*frame.key(1).fill1(Link{"cc", "CD", 15}.key()));
  for (int page : {1, 2, 3}) {
    frame.activepage = page;
    EXPECT_EQ(frame.nota(4, ansi()), "tran.automat") << page;
    EXPECT_EQ(frame.nota(0, ansi()), "tran.automat") << page;
  }
  frame.activepage = 1;
  // The texts are compared exactly: level 1 puts no blank between form and number, while levels 2
  // and 3 do.
  EXPECT_EQ(frame.nota(1, ansi()), "cf.OF12/2026.03.02");
  EXPECT_EQ(frame.nota(2, ansi()), "cf.CD 15/2026.03.05");
  EXPECT_EQ(frame.nota(3, ansi()), "cf.fa 21/2026.03.09");
  NoteInput scan;
  scan.scan_note = "cumulat SD 4";
  // The scanner's note replaces the whole text, even though level 2 of the chain is filled.
  EXPECT_EQ(frame.nota(2, ansi(), scan), "cumulat SD 4");
  NoteInput src{false, "cc", "OF", " 12", std::nullopt};
  frame.activepage = 6;
  // The source key comes from the input, not from page 6's key object, and the leading blank of "
  // 12" is dropped, giving ccOF12.
  EXPECT_EQ(frame.nota(1, ansi(), src), "+cf.ccOF12");
  frame.activepage = 4;
  // Page 4 gives the source key only in the current-document mode, so the flag must be set before
  // the same text is expected.
  src.doccurent = true;
  EXPECT_EQ(frame.nota(1, ansi(), src), "+cf.ccOF12");
}

}  // namespace
}  // namespace flows
