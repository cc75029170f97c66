// The stored side of the tracked header fields on local tables: the value set read from the
// header row, its schema, the select expressions, and the changed fields written back.
#include "transactions/tracked_fields/header_marks.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

Value t(const char* s) { return Value::character(s); }

struct Box : TrackedControl {
  std::string name;
  Value v;
  uint32_t border = 0;
  Box(std::string n, Value value) : name(std::move(n)), v(std::move(value)) {}
  std::string bound() const override { return name; }
  bool is_textbox() const override { return true; }
  Value value() const override { return v; }
  void set_value(const Value& x) override { v = x; }
  void set_border(uint32_t c) override { border = c; }
};

TEST(HeaderMarksNames, SelectExpressionsArePrefixedByTableAndRefuseWhatIsNotAName) {
  // A null expr marks a case that must be refused, and named is then the text its error message
  // has to contain.
  struct Case {
    const char *alias, *field, *expr, *named;
  } cases[] = {{"fisdoc", "disc", "fd.disc", ""},
               {"FISDOC", "Nota", "fd.nota", ""},
               {"delegat", "numb", "dl.numb", ""},
               {"agenti", "nume", "ag.nume", ""},
               {"clienti", "den", "den", ""},
               {"fisdoc", "nota) from x --", nullptr, "nota) from x --"},
               {"fisdoc", "", nullptr, "Camp invalid"},
               {"fisdoc x;", "disc", nullptr, "fisdoc x;"}};
  for (const Case& c : cases) {
    auto e = fdm_mxi(c.alias, c.field);
    if (c.expr) {
      ASSERT_TRUE(e) << c.alias << "." << c.field << ": " << e.error().message;
      EXPECT_EQ(*e, c.expr);
    } else {
      ASSERT_FALSE(e) << c.alias << "." << c.field;
      EXPECT_NE(e.error().message.find(c.named), std::string::npos) << e.error().message;
    }
  }
}

// One document, va FA 5, is stored with the values the boxes start from, so each test begins with
// window, memory and header in agreement and makes its own differences.
class HeaderMarksTest : public ::testing::Test {
 protected:
  // The tables must exist on disk before the session can open them, and the row is inserted
  // through the opened area. vali is not set here; its box starts as false.
  void SetUp() override {
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", t("va")},
                                               {"fldo", t("FA")},
                                               {"nrdo", Value::numeric(5)},
                                               {"disc", Value::numeric(3)},
                                               {"nota", t("VECHE")},
                                               {"flpl", t("OP")}}));
  }
  // Reads the table directly instead of through HeaderMarks, so a write is checked independently.
  // Deleted rows are passed over, and the number alone identifies the row because the fixture
  // stores a single document. An absent number gives an empty map.
  std::map<std::string, Value> header(int nrdo) {
    for (auto& r : test::rows(session, "fisdoc")) {
      if (!r["*deleted"].logical() && r["nrdo"].number() == rt::Decimal(nrdo)) return r;
    }
    return {};
  }
  // The returned FDMS keeps both lambdas, so nrdo is captured by value: it is a parameter that
  // ends with this call. The fixture is captured by pointer and outlives the controller.
  FDMS controller(int nrdo) {
    return FDMS(
        messages,
        [this, nrdo](std::string_view n) -> std::optional<Value> {
          auto v = marks.stored("va", "FA", nrdo, n);
          EXPECT_TRUE(v) << v.error().message;
          return v ? *v : std::nullopt;
        },
        [this](std::string_view n) { return variable(n); });
  }
  // Returns what the box holds now. The controller therefore sees a typed value as memory only
  // when it asks again, in fREADWH or WRFISDOC; until then its own copy still holds the older
  // value.
  std::optional<Value> variable(std::string_view n) {
    for (Box* b : {&disc, &nota, &vali, &flpl}) {
      if (b->name == n) return b->v;
    }
    return std::nullopt;
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  HeaderMarks marks{session};
  Box disc{"disc", Value::numeric(3)}, nota{"nota", t("VECHE")},
      vali{"vali", Value::logical(false)}, flpl{"flpl", t("OP")};
};

TEST_F(HeaderMarksTest, TheValueSetReadsTheStoredHeaderWithStartValuesForWhatItLacks) {
  FDM set("va", "FA", 5, "tv");
  set.INI("disc,nota,flpl,supl");
  auto schema = marks.schema(set);
  ASSERT_TRUE(schema) << schema.error().message;
  ASSERT_EQ(schema->size(), 4u);
  EXPECT_EQ((*schema)[0].type, 'N');
  EXPECT_EQ((*schema)[1].type, 'C');
  // The blank of a numeric field is the number 0, not a null.
  EXPECT_EQ(HeaderMarks::blank((*schema)[0]).number(), rt::Decimal(0));
  auto read = marks.read(set, [](std::string_view) { return t("start"); });
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_TRUE(*read);
  EXPECT_EQ(set.value("disc")->number(), rt::Decimal(3));
  EXPECT_EQ(set.value("nota")->text().substr(0, 5), "VECHE");
  EXPECT_EQ(set.value("flpl")->text().substr(0, 2), "OP");

  FDM none("va", "FA", 6, "tv");
  none.INI("disc");
  auto missing = marks.read(none, {});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);

  // The first name is valid and the second is not, so the refusal has to name the one at fault,
  // together with the table.
  FDM bad("va", "FA", 5, "tv");
  bad.INI("disc,nuexista");
  auto refused = marks.schema(bad);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("nuexista"), std::string::npos);
  EXPECT_NE(refused.error().message.find("fisdoc"), std::string::npos);
}

TEST_F(HeaderMarksTest, ChangedFieldsOfTheGeneralListAreWrittenAndTheOthersLeft) {
  FDMS fdms = controller(5);
  // Takes the starting point for all four boxes: stored, memory and control values are equal, so
  // whatever differs later comes from the steps below.
  fdms.fREADWH({&disc, &nota, &vali, &flpl});
  // Nothing changed: nothing written, even where a variable outside the tracked ones differs.
  auto same = marks.fgath(fdms, "va", "FA", 5, [this](std::string_view n) { return variable(n); });
  ASSERT_TRUE(same) << same.error().message;
  EXPECT_FALSE(*same);

  disc.v = Value::numeric(*rt::Decimal::parse("4.5"));
  vali.v = Value::logical(true);  // a state field: not the general list's
  // Another station changes nota and flpl meanwhile; the window changes nota too.
  ASSERT_TRUE(session.area("fisdoc")->go_top());
  ASSERT_TRUE(session.area("fisdoc")->replace({{"nota", t("ALTUL")}, {"flpl", t("BO")}}));
  // nota now has three different values: ALTUL stored, VECHE in memory and NOUA in the window. The
  // window's own change wins, whereas flpl, unchanged in the window, must keep BO.
  nota.v = t("NOUA");
  auto wrote = marks.fgath(fdms, "va", "FA", 5, [this](std::string_view n) { return variable(n); });
  ASSERT_TRUE(wrote) << wrote.error().message;
  EXPECT_TRUE(*wrote);
  auto h = header(5);
  EXPECT_EQ(h["disc"].number(), *rt::Decimal::parse("4.5"));
  // The fifth character must be a blank: it shows that the whole field was replaced and the last
  // letter of ALTUL is gone.
  EXPECT_EQ(h["nota"].text().substr(0, 5), "NOUA ");
  EXPECT_EQ(h["flpl"].text().substr(0, 2), "BO");  // changed by the other station alone
  EXPECT_FALSE(h["vali"].logical());
  // Memory takes the written values: vali and the other station's flpl are still marked.
  EXPECT_EQ(fdms.WRFISDOC(), 2);
  // The names come in the order the controls were given to fREADWH. vali is true in window and
  // memory but false in the header; flpl is OP against the stored BO.
  EXPECT_EQ(fdms.ch(), (std::vector<std::string>{"vali", "flpl"}));
}

TEST_F(HeaderMarksTest, AHeaderGoneMeanwhileIsToldNamingTheDocument) {
  // With no database reader, fREADWH takes the memory value as the stored one, so the controller
  // can be set up without any header and fgath itself has to notice that document 77 has none.
  FDMS fdms(messages, {}, [this](std::string_view n) { return variable(n); });
  fdms.fREADWH({&disc});
  // Without this difference from the memory value 3 there would be nothing to write and the
  // missing header would not be reported.
  disc.v = Value::numeric(9);
  auto r = marks.fgath(fdms, "va", "FA", 77, [this](std::string_view n) { return variable(n); });
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("va FA 77"), std::string::npos) << r.error().message;
  EXPECT_EQ(header(5)["disc"].number(), rt::Decimal(3));
}

}  // namespace
}  // namespace trans
