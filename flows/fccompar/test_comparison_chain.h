// flows::fccompar::test::ComparisonChain: the test fixture of the offer comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/dflow.h"
#include "flows/fccompar/comparison.h"
#include "flows/test_local_tables.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/cdx/table_indexes.h"
#include "testing/temp_dir.h"

namespace flows::fccompar::test {

using rt::Value;

// A supplier chain of the kind fc on local tables: offer 1 of Furnizor Unu SA, offer 2 of
// Furnizor Doi SRL (the offer being entered), the currency on the offers' headers (the firm's
// lines table has none), the rates of EUR and USD.
class ComparisonChain : public ::testing::Test {
 protected:
  // The tables come first, then the partners, articles and rates, then the documents. A failed
  // ASSERT inside a helper such as table or line leaves only that helper, and SetUp goes on; just
  // the first call is wrapped to stop SetUp as well.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        flows::test::open_local_tables(session_, dir_, {{"fisdoc", "fisdoc"}, {"ftran", "tran"}}));
    table("fur.dbf", "fur", {{"codi", 'N', 5, 0}, {"denu", 'C', 40, 0}}, "codi", "codi");
    table("fismat.dbf", "fma",
          {{"artnr", 'N', 8, 0},
           {"dema", 'C', 50, 0},
           {"cath", 'C', 50, 0},
           {"unma", 'C', 10, 0},
           {"cutie", 'N', 8, 2}},
          "artnr", "artnr");
    // uppe is the short form of the xBase function upper, so the index keys are in capitals and a
    // search has to give the code in capitals.
    table("valuta.dbf", "valuta", {{"vta", 'C', 3, 0}, {"curs", 'N', 10, 4}}, "uppe(vta)",
          "valuta");
    // Created directly and not through table, because it gets no index.
    ASSERT_TRUE(session_.create_table(dir_.file("fetr_.dbf"),
                                      {{"cdetr", 'C', 2, 0},
                                       {"cdotr", 'C', 2, 0},
                                       {"tipd", 'C', 1, 0},
                                       {"nr1", 'N', 7, 0},
                                       {"nr2", 'N', 7, 0},
                                       {"trmx", 'N', 7, 0},
                                       {"aut", 'L', 1, 0},
                                       {"tampon", 'L', 1, 0}},
                                      "fetr"));
    for (const char* fd : {"OF", "CD"}) {
      ASSERT_TRUE(session_.insert_into("fetr", {{"cdetr", Value::character("fc")},
                                                {"cdotr", Value::character(fd)},
                                                {"nr1", Value::numeric(1)},
                                                {"nr2", Value::numeric(999999)}}));
    }
    ASSERT_TRUE(session_.insert_into(
        "fur", {{"codi", num(1)}, {"denu", Value::character("Furnizor Unu SA")}}));
    ASSERT_TRUE(session_.insert_into(
        "fur", {{"codi", num(2)}, {"denu", Value::character("Furnizor Doi SRL")}}));
    ASSERT_TRUE(
        session_.insert_into("fma", {{"artnr", num(1)}, {"dema", Value::character("Surub M6")}}));
    ASSERT_TRUE(
        session_.insert_into("fma", {{"artnr", num(2)}, {"dema", Value::character("Piulita M6")}}));
    ASSERT_TRUE(session_.insert_into("valuta",
                                     {{"vta", Value::character("EUR")}, {"curs", dec("4.9770")}}));
    ASSERT_TRUE(
        session_.insert_into("valuta", {{"vta", Value::character("USD")}, {"curs", dec("4.3")}}));
    header("OF", 1, 1, "EUR");
    header("OF", 2, 2, "USD");
    line("OF", 1, 1, 1, "10", "1.5");
    line("OF", 1, 2, 2, "4", "0.2");
    line("OF", 2, 1, 1, "10", "1.6");  // 6.88 lei, below 1.5 EUR = 7.4655 lei
    // 1.29 lei, above 0.2 EUR = 0.9954 lei, so each supplier is the cheaper one for one article.
    line("OF", 2, 2, 2, "2.5", "0.3");
  }
  static Value num(int64_t v) { return Value::numeric(rt::Decimal(v)); }
  // The text must parse, as the result is dereferenced unchecked. Text keeps a value such as 0.2
  // exact, which a double would not.
  static Value dec(const char* v) { return Value::numeric(*rt::Decimal::parse(v)); }
  void table(const char* file, const char* alias, std::vector<rt::dbf::FieldSpec> fields,
             const char* expr, const char* tag) {
    ASSERT_TRUE(session_.create_table(dir_.file(file), fields, alias));
    rt::cdx::TagSpec t;
    t.expression = expr;
    t.tag = tag;
    // The area is looked up by alias, so this relies on create_table leaving the new table open.
    ASSERT_TRUE(session_.area(alias)->index_on(t));
  }
  // The last three fields are fixed to offer 1, so every header made here joins the same chain and
  // offer 1 carries its own key.
  void header(const char* fldo, int nrdo, int surs, const char* dvta) {
    ASSERT_TRUE(session_.insert_into("fisdoc", {{"fetr", Value::character("fc")},
                                                {"fldo", Value::character(fldo)},
                                                {"nrdo", num(nrdo)},
                                                {"surs", num(surs)},
                                                {"dvta", Value::character(dvta)},
                                                {"ft", Value::character("fc")},
                                                {"fd", Value::character("OF")},
                                                {"nd", num(1)}}));
  }
  // Adds the line alone; a new document also needs its own call of header.
  void line(const char* fldo, int nrdo, int no, int artnr, const char* cant, const char* pret) {
    ASSERT_TRUE(session_.insert_into("tran", {{"fetr", Value::character("fc")},
                                              {"fldo", Value::character(fldo)},
                                              {"nrdo", num(nrdo)},
                                              {"no", num(no)},
                                              {"artnr", num(artnr)},
                                              {"cant", dec(cant)},
                                              {"pret", dec(pret)}}));
  }
  std::vector<ChainDoc> chain() const { return {{"fc", "OF", 1, {}}, {"fc", "OF", 2, {}}}; }
  // Offer 2 is passed as the document being entered and offer 1 as the chain's key document.
  rt::Status load(Comparison& c) { return c.load(chain(), {"fc", "OF", 2}, {"fc", "OF", 1}); }
  // The live rows of a form: "nrdo artnr cant pret" each.
  std::vector<std::string> lines(const char* fldo) {
    std::vector<std::string> out;
    // The walk changes the order of the shared tran area and leaves it at the end of the file, so
    // code that relies on a current record must position it again.
    rt::WorkArea* w = session_.area("tran");
    EXPECT_TRUE(w->set_order(""));
    EXPECT_TRUE(w->go_top());
    for (; !w->eof(); (void)w->skip()) {
      // A deleted DBF record stays in the file with a mark, so it has to be passed over; character
      // fields are padded with blanks, hence the trim.
      if (w->deleted() || lib::trimmed(w->value("fldo")->text()) != fldo) continue;
      // The quantity is printed without decimals, so the 2.5 of offer 2 does not show its fraction
      // here.
      out.push_back(w->value("nrdo")->number().to_string(0) + " " +
                    w->value("artnr")->number().to_string(0) + " " +
                    w->value("cant")->number().to_string(0) + " " +
                    w->value("pret")->number().to_string(2));
    }
    return out;
  }
  // The live headers of a form: "nrdo surs".
  std::vector<std::string> heads(const char* fldo) {
    std::vector<std::string> out;
    // Moves the fisdoc area to its end in the same way as lines does with tran. After SetUp the
    // form OF gives "1 1" and "2 2".
    rt::WorkArea* w = session_.area("fisdoc");
    EXPECT_TRUE(w->set_order(""));
    EXPECT_TRUE(w->go_top());
    for (; !w->eof(); (void)w->skip()) {
      if (w->deleted() || lib::trimmed(w->value("fldo")->text()) != fldo) continue;
      out.push_back(w->value("nrdo")->number().to_string(0) + " " +
                    w->value("surs")->number().to_string(0));
    }
    return out;
  }
  std::vector<std::string> status_lines() const {
    std::vector<std::string> out;
    // Keeps only the text of a message and drops its title.
    for (const auto& m : messages_.shown()) out.push_back(m.text);
    return out;
  }

  tst::TempDir dir_;
  // Declared after dir_ and so destroyed before it: the session goes while the directory object of
  // its tables still exists.
  rt::Session session_;
  lib::ScriptedMessages messages_;
};

}  // namespace flows::fccompar::test
