// Page 2's "Duplicare" and "Verifica" on a firm on the test server: the offer's copy written
// there in one transaction under the engine's next number, and the check over the server's
// lines.
#include <gtest/gtest.h>

#include "flows/duplicate.h"
#include "flows/fccompar/fcverif.h"
#include "flows/fccompar/test_check_box.h"
#include "flows/server_chain.h"
#include "flows/test_flow_host.h"
#include "lib/values/text_helpers.h"
// The automatic documents before the fixture that names them.
#include "transactions/auto_docs/auto_docs.h"
// clang-format off
#include "flows/test_server_engine.h"
// clang-format on

namespace flows {
namespace {

class ServerDuplicate : public flows::test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start({.kinds = {{"fc", "OF"}, {"fc", "CD"}}, .line_alias = "tran"}));
    // Offer 1 of supplier 1 outside any chain, two lines; offer 4 of another kind's numbering.
    firm.exec(
        "insert into `fisdoc` (`fetr`, `fldo`, `nrdo`, `surs`, `dvta`, `nota`) values "
        "('fc', 'OF', 1, 1, 'EUR', 'termen 10 zile')");
    firm.exec(
        "insert into `ftran` (`fetr`, `fldo`, `nrdo`, `artnr`, `cant`, `pret`) values "
        "('fc', 'OF', 1, 1, 10, 1.5), ('fc', 'OF', 1, 2, 2.5, 0.2)");
    state.doc = trans::Document{};
    state.doc.fetr = "fc";
    state.doc.fldo = "OF";
    state.doc.nrdo = 1;
    state.setfex("fc");
  }
  std::unique_ptr<Duplicate> duplicate() {
    auto d =
        std::make_unique<Duplicate>(session, messages, state, engine->numbering(), &*status, dp);
    d->set_store(fccompar::server_comparison_store(*link));
    return d;
  }
  // "nrdo surs link nota" of the server's offers.
  std::vector<std::string> heads() {
    std::vector<std::string> out;
    for (const auto& r : firm.link().rows(
             "select `nrdo`, `surs`, concat(`ft`, `fd`, `nd`), `nota` from `fisdoc` where "
             "`fldo` = 'OF' order by `nrdo`"))
      out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
    return out;
  }
  // "nrdo artnr cant pret" of the server's offer lines.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& r : firm.link().rows("select `nrdo`, `artnr`, `cant`, `pret` from `ftran` "
                                          "where `fldo` = 'OF' order by `nrdo`, `artnr`"))
      out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
    return out;
  }
  rt::Decimal last_number() {
    for (auto& r : trans::test::rows(session, "fetr"))
      if (lib::trimmed(r["cdotr"].text()) == "OF") return r["trmx"].number();
    return rt::Decimal(-1);
  }

  ServerChain chain{firm.connection()};
  test::RecordingHost host;
};

TEST_F(ServerDuplicate, TheCopyIsWrittenOnTheServerUnderTheNextNumberAndJoinsTheChain) {
  Dflow key(2, chain);
  ASSERT_TRUE(key.chkfirstkey(1));
  auto copy = duplicate()->run(key, 2, host);
  ASSERT_TRUE(copy) << copy.error().message;
  ASSERT_EQ(*copy, std::optional<int64_t>(2)) << ::testing::PrintToString(messages.texts("ww"));
  // The offer outside any chain became its key; the copy keeps its other fields.
  EXPECT_EQ(heads(),
            (std::vector<std::string>{"1 1 fcOF1 termen 10 zile", "2 2 fcOF1 termen 10 zile"}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"1 1 10.000 1.50000", "1 2 2.500 0.20000",
                                               "2 1 10.000 1.50000", "2 2 2.500 0.20000"}));
  EXPECT_EQ(last_number(), rt::Decimal(2));
  EXPECT_EQ(host.opened, (std::vector<std::string>{"OF 2"}));
  EXPECT_EQ(messages.texts("ww").back(), Duplicate::kDone);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1)) << "the offer being entered keeps its number";

  // A second copy for the same supplier is refused: it is in the chain already.
  Dflow again(2, chain);
  ASSERT_TRUE(*again.fill1(Link{"fc", "OF", 1}.key()));
  auto refused = duplicate()->run(again, 2, host);
  ASSERT_TRUE(refused) << refused.error().message;
  EXPECT_EQ(*refused, std::nullopt);
  EXPECT_EQ(heads().size(), 2u);
}

TEST_F(ServerDuplicate, ACopyRefusedPartWayLeavesNothingOnTheServer) {
  Dflow key(2, chain);
  ASSERT_TRUE(key.chkfirstkey(1));
  auto d = duplicate();
  int written = 0;
  d->fault = [&](std::string_view step) -> rt::Status {
    if (step == "line" && ++written == 2) return rt::Error(rt::err::kFileInUse, "disc plin");
    return rt::Status::ok();
  };
  auto copy = d->run(key, 2, host);
  ASSERT_TRUE(copy) << copy.error().message;
  EXPECT_EQ(*copy, std::nullopt);
  EXPECT_EQ(heads(), (std::vector<std::string>{"1 1 0 termen 10 zile"}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"1 1 10.000 1.50000", "1 2 2.500 0.20000"}));
  // The recount found offer 1; the copy's number was not written back.
  EXPECT_EQ(last_number(), rt::Decimal(1)) << "the kind's last number stays";
  EXPECT_TRUE(host.opened.empty());
  EXPECT_EQ(messages.texts("ww").back(), Duplicate::kNothing);
}

TEST_F(ServerDuplicate, TheCheckReadsTheServersLines) {
  Dflow key(2, chain);
  ASSERT_TRUE(key.chkfirstkey(1));
  ASSERT_TRUE(duplicate()->run(key, 2, host));
  auto store = fccompar::server_comparison_store(*link);
  Dflow page(2, chain);
  page.key = Link{"fc", "OF", 1}.key();
  messages.clear();
  ASSERT_TRUE(fccompar::fcverif(page, session, messages, {}, store.get()));
  EXPECT_EQ(fccompar::test::check_box(messages), fccompar::test::kComparable);

  // The copy gets an article the key offer lacks, twice; an order of the chain another one
  // (the chain lists the order first).
  firm.exec(
      "insert into `ftran` (`fetr`, `fldo`, `nrdo`, `artnr`, `cant`, `pret`) values "
      "('fc', 'OF', 2, 3, 1, 1), ('fc', 'OF', 2, 3, 1, 1)");
  firm.exec(
      "insert into `fisdoc` (`fetr`, `fldo`, `nrdo`, `surs`, `ft`, `fd`, `nd`) values "
      "('fc', 'CD', 1, 2, 'fc', 'OF', 1)");
  firm.exec(
      "insert into `ftran` (`fetr`, `fldo`, `nrdo`, `artnr`, `cant`, `pret`) values "
      "('fc', 'CD', 1, 4, 1, 1)");
  messages.clear();
  ASSERT_TRUE(fccompar::fcverif(page, session, messages, {}, store.get()));
  EXPECT_EQ(fccompar::test::check_box(messages),
            " Exista incompatibilitati! |"
            "  1 plus(uri) la : [CD1] fata de [OF1]\n"
            "1 \xab"
            "ARTNR\xbb dublat(e) la : [OF2]\n"
            "  2 plus(uri) la : [OF2] fata de [OF1]\n"
            "\\l\n"
            " Pot apare erori la comparare");
}

}  // namespace
}  // namespace flows
