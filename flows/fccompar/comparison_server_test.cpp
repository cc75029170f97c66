// The offer comparison on a firm on the test server: the chain's headers and lines read and
// written there, the suppliers, articles and currencies in the entry's local cursors.
#include <gtest/gtest.h>

#include "flows/fccompar/comparison.h"
// The automatic documents before the fixture that names them.
#include "transactions/auto_docs/auto_docs.h"
// clang-format off
#include "flows/test_server_engine.h"
// clang-format on
#include "runtime/cdx/table_indexes.h"

namespace flows::fccompar {
namespace {

using rt::Value;

class ServerComparison : public flows::test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start({.kinds = {{"fc", "OF"}, {"fc", "CD"}}, .line_alias = "tran"}));
    table("fur", {{"codi", 'N', 5, 0}, {"denu", 'C', 40, 0}}, "codi", "codi");
    table("fma", {{"artnr", 'N', 8, 0}, {"dema", 'C', 50, 0}, {"cutie", 'N', 8, 2}}, "artnr",
          "artnr");
    table("valuta", {{"vta", 'C', 3, 0}, {"curs", 'N', 10, 4}}, "uppe(vta)", "valuta");
    insert("fur", {{"codi", Value::numeric(1)}, {"denu", Value::character("Furnizor Unu SA")}});
    insert("fur", {{"codi", Value::numeric(2)}, {"denu", Value::character("Furnizor Doi SRL")}});
    insert("fma", {{"artnr", Value::numeric(1)}, {"dema", Value::character("Surub M6")}});
    insert("fma", {{"artnr", Value::numeric(2)}, {"dema", Value::character("Piulita M6")}});
    insert("valuta", {{"vta", Value::character("EUR")}, {"curs", dec("4.977")}});
    insert("valuta", {{"vta", Value::character("USD")}, {"curs", dec("4.3")}});
    // Offer 1 of Furnizor Unu SA in EUR is the chain's key; offer 2 of Furnizor Doi SRL in USD
    // is the one being entered.
    firm.exec(
        "insert into `fisdoc` (`fetr`, `fldo`, `nrdo`, `surs`, `dvta`, `ft`, `fd`, `nd`, "
        "`notai`) values ('fc', 'OF', 1, 1, 'EUR', 'fc', 'OF', 1, 'livrare\\r\\n'), "
        "('fc', 'OF', 2, 2, 'USD', 'fc', 'OF', 1, '')");
    firm.exec(
        "insert into `ftran` (`fetr`, `fldo`, `nrdo`, `artnr`, `cant`, `pret`) values "
        "('fc', 'OF', 1, 1, 10, 1.5), ('fc', 'OF', 1, 2, 4, 0.2), "
        "('fc', 'OF', 2, 1, 10, 1.6), ('fc', 'OF', 2, 2, 2.5, 0.3)");
  }
  static Value dec(const char* v) { return Value::numeric(*rt::Decimal::parse(v)); }
  void table(const char* alias, std::vector<rt::dbf::FieldSpec> fields, const char* expr,
             const char* tag) {
    ASSERT_TRUE(session.create_table(temp.file(std::string(alias) + ".dbf"), fields, alias));
    rt::cdx::TagSpec t;
    t.expression = expr;
    t.tag = tag;
    ASSERT_TRUE(session.area(alias)->index_on(t));
  }
  void insert(const char* alias, const rt::NameValues& rec) {
    ASSERT_TRUE(session.insert_into(alias, rec));
  }
  std::unique_ptr<Comparison> loaded() {
    auto c = std::make_unique<Comparison>(session, messages, &*status, dp);
    c->set_store(server_comparison_store(*link));
    const rt::Status st =
        c->load({{"fc", "OF", 1, {}}, {"fc", "OF", 2, {}}}, {"fc", "OF", 2}, {"fc", "OF", 1});
    EXPECT_TRUE(st) << st.error().message;
    return c;
  }
  // The server's lines of a form, "nrdo artnr cant pret" in that order.
  std::vector<std::string> lines(const char* fldo) {
    std::vector<std::string> out;
    for (const auto& r : firm.link().rows(
             std::string("select `nrdo`, `artnr`, `cant`, `pret` from `ftran` where `fldo` = '") +
             fldo + "' order by `nrdo`, `artnr`"))
      out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
    return out;
  }
  // The server's headers of a form: "nrdo surs link".
  std::vector<std::string> heads(const char* fldo) {
    std::vector<std::string> out;
    for (const auto& r : firm.link().rows(
             std::string("select `nrdo`, `surs`, concat(`ft`, `fd`, `nd`), `dvta` from `fisdoc` "
                         "where `fldo` = '") +
             fldo + "' order by `nrdo`"))
      out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
    return out;
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& m : messages.shown()) out.push_back(m.text);
    return out;
  }
  bool said(std::string_view text) const {
    for (const std::string& s : shown())
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ServerComparison, SavesMakeThenUpdateTheOrdersOnTheServer) {
  auto c = loaded();
  ASSERT_EQ(c->rows().size(), 2u);
  // Surub: 1.5 EUR = 7.4655 lei against 1.6 USD = 6.88 lei; Piulita: 2.5 becomes 3, 0.2 EUR =
  // 0.9954 lei against 0.3 USD = 1.29 lei.
  EXPECT_EQ(c->rows()[0].cells[1].quantity.to_string(0), "10");
  EXPECT_EQ(c->rows()[1].cells[0].quantity.to_string(0), "3");
  c->set_price(0, 0, *rt::Decimal::parse("1.2"));  // 5.9724 lei: Unu takes Surub
  ASSERT_TRUE(c->save());
  EXPECT_EQ(lines("OF"), (std::vector<std::string>{"1 1 10.000 1.20000", "1 2 4.000 0.20000",
                                                   "2 1 10.000 1.60000", "2 2 2.500 0.30000"}));
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 1 10.000 1.20000", "1 2 3.000 0.20000"}));
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1 fcOF1 EUR"}));
  EXPECT_TRUE(said("S-a creat CD 1"));
  EXPECT_TRUE(said("pozitii actualizate in fcOF      1"));

  // A second save finds the order: Doi's marked 4 of Surub leaves Unu 6, Doi gets an order.
  c->toggle_mark(0, 1);
  c->set_quantity(0, 1, rt::Decimal(4));
  ASSERT_TRUE(c->save());
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 1 6.000 1.20000", "1 2 3.000 0.20000",
                                                   "2 1 4.000 1.60000"}));
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1 fcOF1 EUR", "2 2 fcOF1 USD"}));

  // Unu's quantities all marked 0: its order loses its lines, and the server its header.
  c->toggle_mark(0, 0);
  c->set_quantity(0, 0, rt::Decimal(0));
  c->toggle_mark(1, 0);
  c->set_quantity(1, 0, rt::Decimal(0));
  ASSERT_TRUE(c->save());
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"2 1 4.000 1.60000", "2 2 3.000 0.30000"}));
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"2 2 fcOF1 USD"}));
  EXPECT_TRUE(said("pozitii sterse in fcCD      1"));
  EXPECT_TRUE(said("pozitii adaugate la CD 2"));

  // The marks go into the key offer's note after its own text.
  ASSERT_TRUE(c->store_marks());
  const auto note =
      firm.link().rows("select `notai` from `fisdoc` where `fldo` = 'OF' and `nrdo` = 1");
  ASSERT_EQ(note.size(), 1u);
  EXPECT_EQ(note[0][0],
            "livrare\r\ncgrid.begin\r\n~1~,~furn2_c~,~furni_c~\r\n~2~,~furni_c~\r\ncgrid.end\r\n");
}

TEST_F(ServerComparison, AnOrderRefusedPartWayLeavesNothingOnTheServer) {
  auto c = loaded();
  int lines_written = 0;
  c->fault = [&](std::string_view step) -> rt::Status {
    if (step == "line" && ++lines_written == 1)
      return rt::Error(rt::err::kFunctionArgument, "disc plin");
    return rt::Status::ok();
  };
  ASSERT_TRUE(c->save());
  // Unu's order (its one line refused) left nothing, not even its number: Doi's order is CD 1.
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 1 10.000 1.60000"}));
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 2 fcOF1 USD"}));
  EXPECT_TRUE(said("Nu s-au adaugat date.."));
}

TEST_F(ServerComparison, AMarkHeldByAnotherStationRefusesTheNewOrders) {
  rt::Session station2;
  data::NetworkStatus other(station2, messages, data::StationId{"PC2#ion", 0});
  ASSERT_TRUE(other.write(dp, "IESIRE.AUTOMATA"));
  // The clerk stops waiting for the other station, once for each supplier's new order.
  for (int i = 0; i < 2; ++i) {
    messages.press(lib::kKeyEnd);
    messages.answer(lib::kNuda_Nu);
  }
  auto c = loaded();
  c->set_price(1, 1, *rt::Decimal::parse("0.25"));
  ASSERT_TRUE(c->save());
  EXPECT_TRUE(lines("CD").empty());
  EXPECT_TRUE(heads("CD").empty());
  EXPECT_TRUE(said("Nu s-au adaugat date.."));
  // The offers' step still ran.
  EXPECT_EQ(lines("OF")[3], "2 2 2.500 0.25000");
}

}  // namespace
}  // namespace flows::fccompar
