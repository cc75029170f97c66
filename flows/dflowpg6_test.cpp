#include "flows/dflowpg6.h"

#include <gtest/gtest.h>

#include "flows/generation/test_variables.h"
#include "flows/test_flow_host.h"
#include "lib/messages/scripted_messages.h"

namespace flows {
namespace {

// The supplier chain in memory: order fc/CD 7 was made from offer fc/OF 6 (both linked to the
// offer); order fc/CD 4 and external receipt rx/FE 51 belong to no chain.
class SupplierChain : public ChainSource {
 public:
  struct H {
    Link doc, link;
  };
  // The offer links to itself, so chain() on the key fc/OF 6 returns both documents, while a
  // lookup of order 4 finds nothing.
  std::vector<H> headers = {{{"fc", "OF", 6}, {"fc", "OF", 6}}, {{"fc", "CD", 7}, {"fc", "OF", 6}}};
  bool server() const override { return true; }
  rt::Result<std::optional<Link>> link_of(const Link& doc) override {
    for (const H& h : headers)
      if (h.doc == doc) return std::optional<Link>(h.link);
    // A document without a header is no failure: the answer is a successful result holding
    // nothing, which leads KBRE to start a new chain.
    return std::optional<Link>();
  }
  rt::Result<std::vector<ChainDoc>> chain(const Link& link) override {
    std::vector<ChainDoc> out;
    for (const H& h : headers)
      if (h.link == link) out.push_back({h.doc.ft, h.doc.fd, h.doc.nd, rt::Date()});
    return out;
  }
  rt::Result<std::vector<rt::Decimal>> discounts(const Link&) override {
    return std::vector<rt::Decimal>{};
  }
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<Link>&) override {
    return std::vector<int64_t>{};
  }
  rt::Status set_link(const Link&, const Link&) override { return rt::Status::ok(); }
  rt::Status set_note(const Link&, const std::string&) override { return rt::Status::ok(); }
};

// A generator that writes down what it was handed.
class Recorder : public FETRQRY {
 public:
  // Keeps a reference to the caller's list, so that list has to outlive the generator. Firm
  // declares calls before pgtrd for this reason.
  Recorder(GenerationServices s, std::string name, std::vector<std::string>& calls)
      : FETRQRY(std::move(s), std::move(name)), calls_(calls) {}
  bool SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo) override {
    // Notes the generator's name and the source run together, for example "fc2rx fcCD4", so one
    // string shows both which generator ran and with what.
    calls_.push_back(name() + " " + fetr + fldo + std::to_string(nrdo));
    return true;
  }

 protected:
  // No adapter is needed, since the overriding SEL only writes its note and never builds lines.
  std::unique_ptr<GenerationAdapter> make_adapter() override { return nullptr; }

 private:
  std::vector<std::string>& calls_;
};

// The window: the program it is given reaches pgtrd, which makes the generator.
class Host : public test::RecordingHost {
 public:
  explicit Host(PGTRD& p) : pgtrd(p) {}
  // Both steps are needed: the base class keeps the program name for the tests to read, and the
  // assignment makes the generator that SEL will ask pgtrd for.
  void set_fetrqry(const std::string& p) override {
    RecordingHost::set_fetrqry(p);
    pgtrd.FETRQRY_ASSIGN(p);
  }
  PGTRD& pgtrd;
};

// The pieces are built in the order they refer to each other: pgtrd, then the host on it, then the
// frame, then the page on all three. The lambdas hold this object's address, so a Firm must stay
// where it was constructed.
struct Firm {
  explicit Firm(bool with_rx2re = true, bool furall = true) {
    PgtrdSettings s;
    auto add = [&](const char* program, const char* name) {
      // The factory runs when pgtrd first needs the generator, not at registration, so made counts
      // real creations.
      s.generators.add(program, [this, name] {
        ++made;
        return std::make_unique<Recorder>(GenerationServices{session, messages, vars}, name, calls);
      });
    };
    add("fc2rx_", "fc2rx");
    // Leaving this one out gives a firm without a receipt generator, and the page has to answer
    // with a message.
    if (with_rx2re) add("rx2re_", "rx2re");
    pgtrd = std::make_unique<PGTRD>(session, state, std::move(s));
    host = std::make_unique<Host>(*pgtrd);
    FlowFrameSettings fs;
    fs.server = fs.has_rx = true;
    fs.pgdflow_furall = furall;
    frame = std::make_unique<FlowFrame>(chain, fs, messages);
    // The null is the variables pointer: SEL then leaves the session's name resolver as it is.
    page = std::make_unique<Dflowpg6>(
        Dflowpg6Services{*frame, *host, *pgtrd, session, messages, nullptr,
                         [this](const Link& l) { source = l.key(); }});
  }
  rt::Result<PickOutcome> pick(const char* kind, const char* form, int box,
                               std::optional<Page6Row> row) {
    // The box number becomes the last digit of the lookup's name, which is where KBRE reads it
    // back.
    return page->KBRE("frmgkdf6nr" + std::to_string(box), row, Entering{kind, form, {}});
  }

  // Members go in reverse order at the end, so the page, frame, host and pgtrd disappear before
  // the session, messages and lists they refer to.
  rt::Session session;
  lib::ScriptedMessages messages;
  test::MapVariables vars;
  trans::State state;
  SupplierChain chain;
  std::vector<std::string> calls;
  int made = 0;
  std::string source;
  std::unique_ptr<PGTRD> pgtrd;
  std::unique_ptr<Host> host;
  std::unique_ptr<FlowFrame> frame;
  std::unique_ptr<Dflowpg6> page;
};

Page6Row row(const char* fetr, const char* fldo, int nrdo, std::optional<int> level,
             int64_t surs = 5) {
  return Page6Row{fetr, fldo, nrdo, rt::Date(), level, surs};
}

// Entering rx gives target 3 and re gives 4. Order 4 in box 2 with level 1 is below 3 and is
// proposed; with level 3 or 4 it is only shown. External receipt 51 in box 3 is shown on an rx,
// whose own step that is, but proposed on a re. For rp the target is 0, so even a row of level 0
// is not below it.
TEST(Dflowpg6, APickGoesToTheGeneratorOfTheDocumentBeingEnteredOrOnlyShowsTheChain) {
  struct Case {
    const char* what;
    const char* kind;
    const char* form;
    int box;
    Page6Row chosen;
    PickOutcome outcome;
    const char* program;
    std::vector<std::string> calls;  // what the generators were handed
    const char* title;               // of the proposed-lines page; "" when it is not shown
  } cases[] = {
      {"an untaken order on an external receipt",
       "rx",
       "FE",
       2,
       row("fc", "CD", 4, 0),
       PickOutcome::Propose,
       "fc2rx_",
       {"fc2rx fcCD4"},
       "+cf.fcCD4"},
      {"a partly taken order",
       "rx",
       "FE",
       2,
       row("fc", "CD", 4, 1),
       PickOutcome::Propose,
       "fc2rx_",
       {"fc2rx fcCD4"},
       "+cf.fcCD4"},
      {"an order without a level",
       "rx",
       "FE",
       2,
       row("fc", "CD", 4, std::nullopt),
       PickOutcome::Propose,
       "fc2rx_",
       {"fc2rx fcCD4"},
       "+cf.fcCD4"},
      {"an offer proposes its own lines",
       "rx",
       "FE",
       1,
       row("fc", "OF", 6, 0),
       PickOutcome::Propose,
       "fc2rx_",
       {"fc2rx fcOF6"},
       "+cf.fcOF6"},
      {"an order every line of which was taken",
       "rx",
       "FE",
       2,
       row("fc", "CD", 4, 4),
       PickOutcome::Show,
       "fc2rx_",
       {},
       ""},
      {"an order at the receipt's own level",
       "rx",
       "FE",
       2,
       row("fc", "CD", 4, 3),
       PickOutcome::Show,
       "fc2rx_",
       {},
       ""},
      {"an external receipt on an external receipt",
       "rx",
       "FE",
       3,
       row("rx", "FE", 51, 1),
       PickOutcome::Show,
       "fc2rx_",
       {},
       ""},
      {"an external receipt on a receipt",
       "re",
       "NI",
       3,
       row("rx", "FE", 51, 1),
       PickOutcome::Propose,
       "rx2re_",
       {"rx2re rxFE51"},
       "+cf.rxFE51"},
      {"an order on a receipt: the receipt generator reads the external receipt of its number",
       "re",
       "NI",
       2,
       row("fc", "CD", 4, 0),
       PickOutcome::Propose,
       "rx2re_",
       {"rx2re rxFE4"},
       "+cf.fcCD4"},
      {"a checked receipt already received",
       "re",
       "NI",
       3,
       row("rx", "FE", 51, 4),
       PickOutcome::Show,
       "rx2re_",
       {},
       ""},
      {"on a primary receipt every row is used",
       "rp",
       "fa",
       2,
       row("fc", "CD", 4, 0),
       PickOutcome::Show,
       "rx2re_",
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Firm for each case keeps the recorded calls, the title and the chain of one pick out
    // of the next.
    Firm f;
    auto outcome = f.pick(c.kind, c.form, c.box, c.chosen);
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(f.host->program, c.program);
    EXPECT_EQ(f.calls, c.calls);
    EXPECT_EQ(f.host->title, c.title);
    // Page 2 of the host is the proposed lines and page 1 the default page, so this tells where
    // the pick left the user.
    EXPECT_EQ(f.host->trand, c.outcome == PickOutcome::Propose ? 2 : 1);
    EXPECT_EQ(f.host->sql, c.outcome != PickOutcome::Propose) << "the sql switch goes off";
    // The chosen number stands in the box's step either way.
    EXPECT_EQ(f.frame->key(6).nr[static_cast<size_t>(c.box)], c.chosen.nrdo);
    // The source is handed over only on the way to SEL; a row that is merely shown leaves it
    // empty.
    EXPECT_EQ(f.source, c.outcome == PickOutcome::Propose ? c.chosen.doc().key() : "");
  }
}

TEST(Dflowpg6, ARowWithoutAChainStartsOneAtItsStepAChainedRowShowsItsChain) {
  Firm f;
  ASSERT_TRUE(f.pick("rx", "FE", 2, row("fc", "CD", 4, 0)));
  // A reference into the frame, so the checks after the second pick see the new chain without
  // fetching it again.
  const Dflow& d = f.frame->key(6);
  EXPECT_EQ(d.xlevel, 2);
  EXPECT_EQ(d.klevel, 2);
  // Order 7 is linked to offer 6. The pick clears the chain begun by order 4 and fills steps 1 and
  // 2 from the link, though only the order was chosen.
  ASSERT_TRUE(f.pick("rx", "FE", 2, row("fc", "CD", 7, 0)));
  EXPECT_EQ(d.nr[1], 6) << "the offer of the order's chain";
  EXPECT_EQ(d.nr[2], 7);
  EXPECT_EQ(f.calls.back(), "fc2rx fcCD7");
}

TEST(Dflowpg6, NothingChosenClearsTheChainAndShowsTheDefaultPage) {
  Firm f;
  ASSERT_TRUE(f.pick("rx", "FE", 2, row("fc", "CD", 4, 0)));
  // Follows a pick that did propose, so there is a number, a level and a page to be undone.
  auto outcome = f.pick("rx", "FE", 2, std::nullopt);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, PickOutcome::Clear);
  EXPECT_EQ(f.frame->key(6).nr[2], 0);
  EXPECT_EQ(f.frame->key(6).xlevel, 0);
  EXPECT_EQ(f.host->trand, 1);
  // The one call comes from the first pick; clearing does not reach a generator.
  EXPECT_EQ(f.calls.size(), 1u);
}

TEST(Dflowpg6, TheGeneratorIsMadeAtTheFirstChoiceAndKept) {
  Firm f;
  // Building the page does not make the generator; the first pick does, by setting the program.
  EXPECT_EQ(f.pgtrd->fc2rx(), nullptr);
  ASSERT_TRUE(f.pick("rx", "FE", 2, row("fc", "CD", 4, 0)));
  DocumentGenerator* first = f.pgtrd->fc2rx();
  ASSERT_NE(first, nullptr);
  // Level 4 is above target 3, so this pick only shows the chain. It sets the program again all
  // the same, which must not make a second generator, and it adds no call: three picks leave two
  // notes.
  ASSERT_TRUE(f.pick("rx", "FE", 2, row("fc", "CD", 4, 4)));
  ASSERT_TRUE(f.pick("rx", "FE", 1, row("fc", "OF", 6, 0)));
  EXPECT_EQ(f.pgtrd->fc2rx(), first);
  EXPECT_EQ(f.made, 1);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"fc2rx fcCD4", "fc2rx fcOF6"}));
}

TEST(Dflowpg6, AReceiptGeneratorThatIsNotThereIsSaidAndNothingIsProposed) {
  Firm f(/*with_rx2re=*/false);
  auto outcome = f.pick("re", "NI", 3, row("rx", "FE", 51, 1));
  ASSERT_TRUE(outcome);
  // The missing generator is no error result: the row had been usable, but KBRE falls back to the
  // default page and reports Show.
  EXPECT_EQ(*outcome, PickOutcome::Show);
  EXPECT_EQ(f.host->trand, 1);
  EXPECT_EQ(f.host->title, "");
  EXPECT_EQ(f.messages.texts("msgbox"),
            (std::vector<std::string>{std::string(Dflowpg6::kNoReceiptGenerator)}));
}

TEST(Dflowpg6, AnotherSuppliersRowBecomesTheDocumentsSupplierOnlyWithFurall) {
  for (bool furall : {true, false}) {
    SCOPED_TRACE(furall);
    Firm f(true, furall);
    ASSERT_TRUE(f.pick("re", "NI", 3, row("rx", "FE", 51, 1, /*surs=*/9)));
    EXPECT_EQ(f.host->has("furchange 9"), furall);
    // A row of the document's own supplier changes nothing.
    ASSERT_TRUE(f.pick("re", "NI", 3, row("rx", "FE", 51, 1, f.host->supplier)));
    EXPECT_EQ(std::count_if(f.host->log.begin(), f.host->log.end(),
                            [](const std::string& l) { return l.starts_with("furchange"); }),
              furall ? 1 : 0);
  }
}

}  // namespace
}  // namespace flows
