/*
 * Runs the code lists, the defaults and the key bindings against real tables in a temporary
 * directory, with a scripted list window in place of the user. The fixture writes both code tables
 * and then opens the cursor `mine`; a test that finds MINE selected after a call knows that the
 * caller's work area came back. Calls go through `d_`, which refers to `v_` and `screen_`, so a
 * test sets these two, makes the call and reads the results from the same objects. The defaults
 * depend on CodeVars alone and are tested without the fixture.
 */
#include "data/documents/document_codes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

// The list window of a test: leaves the list on the row of `choose` (or where it stands).
class Screen : public CodeScreen {
 public:
  // Needs the cursor `alias` to be open. The code under the row pointer is noted before the locate
  // moves it, so `opened_on` tells where the caller had placed the list, not what was chosen.
  void list(rt::Session& session, std::string_view alias, std::string_view title) override {
    titles.push_back(std::string(title));
    rt::WorkArea* a = session.area(alias);
    opened_on = std::string(rt::trim_blanks(a->value(size_t{0})->text()));
    if (!choose.empty()) (void)a->locate(fmt::format("trim({}) == '{}'", a->field(0), choose));
  }
  void refresh() override { ++refreshed; }
  void bind(std::string action) override { keys_ = std::move(action); }
  std::string keys() const override { return keys_; }
  std::string window() const override { return win; }

  std::vector<std::string> titles;
  std::string opened_on;
  std::string choose;
  std::string win = "wtrva";
  int refreshed = 0;
  // A recognisable start value: a plain pick-list call must put it back when it ends.
  std::string keys_ = "before";
};

class DocumentCodesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folders_.set(FolderRole::vzroot, dir().string());
    // The rows cover the four pairs of vanz and cump: both (INT), sale only (FCT), purchase only
    // (RCP) and none (NUL, which belongs in neither list). INT/int and FCT/fct differ only in
    // case, so a lookup that ignored case would load the wrong name.
    table("codcv", "dencv",
          {{"INT", "Intern", 1, 1},
           {"int", "Intern TVA incasare", 1, 1},
           {"FCT", "Factura", 1, 0},
           {"fct", "Factura TVA incasare", 1, 0},
           {"RCP", "Receptie", 0, 1},
           {"NUL", "Niciuna", 0, 0}});
    table("codem", "denem", {{"OBS", "Obisnuit", 1, 1}, {"X01", "Special", 0, 1}});
    // Created last, so that it is the selected area when a test starts.
    ASSERT_TRUE(s_.create_cursor("mine", "x N(1)"));
  }
  struct Row {
    const char* code;
    const char* name;
    int vanz, cump;
  };
  // `t` serves as file name, key field and tag name. The table is closed at the end, so the code
  // under test has to open it itself. A failed ASSERT leaves only this helper; SetUp goes on.
  void table(const char* t, const char* name, std::initializer_list<Row> rows) {
    auto a = s_.create_table(
        file(std::string(t) + ".dbf"),
        {{t, 'C', 3}, {name, 'C', 30}, {"descr", 'C', 40}, {"vanz", 'N', 1}, {"cump", 'N', 1}});
    ASSERT_TRUE(a);
    for (const Row& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{t, Value::character(r.code)},
                                 {name, Value::character(r.name)},
                                 {"vanz", Value::numeric(r.vanz)},
                                 {"cump", Value::numeric(r.cump)}}));
    }
    rt::cdx::TagSpec tag;
    tag.expression = t;
    tag.tag = t;
    ASSERT_TRUE((*a)->index_on(tag));
    ASSERT_TRUE(s_.close(t));
  }
  // Reads the first field of each row in the cursor's own order. A missing cursor gives an empty
  // list. The walk moves the row pointer to the end, so a test that needs a certain row must
  // locate it afterwards.
  std::vector<std::string> cursor_codes(const char* alias) {
    std::vector<std::string> out;
    rt::WorkArea* a = s_.area(alias);
    if (!a || !a->go_top()) return out;
    while (!a->eof()) {
      out.push_back(std::string(rt::trim_blanks(a->value(size_t{0})->text())));
      if (!a->skip(1)) break;
    }
    return out;
  }

  rt::Session s_;
  FolderRoles folders_;
  lib::ScriptedMessages m_;
  // Members are initialised in the order of declaration: the openers take the three objects above,
  // and `d_` refers to the four members it is given, so it stays last.
  TableOpeners openers_{s_, folders_, m_};
  CodeVars v_;
  Screen screen_;
  DocumentCodes d_{s_, openers_, v_, screen_};
};

TEST(DocumentTypeDefault, VatOnCollectionDecidesBetweenIntAndINT) {
  struct Case {
    int tvainc;
    const char* fetr;
    std::optional<std::string> fldo;
    std::optional<int> cstva, fstva;
    const char* code;
  };
  // The client's flag `cstva` counts for sales, the supplier's `fstva` for purchases. `{}` is an
  // absent flag and differs from 0: for a sale on form FA with tvainc 1, absent gives int but 0
  // gives INT. A supplier's flag of 1 gives int even with tvainc 0.
  const Case cases[] = {
      {1, "va", "FA", 1, {}, "int"},
      {1, "va", "FA", 0, {}, "INT"},           // a client outside VAT on collection
      {1, "va", "FA", {}, {}, "int"},          // no client flag: counts as not set
      {1, "va", "BO", 1, {}, "INT"},           // cash-register receipt
      {1, "re", std::nullopt, {}, {}, "int"},  // no form
      {0, "re", "FA", {}, 1, "int"},           // a supplier on VAT on collection
      {0, "re", "FA", {}, 0, "INT"},
      {0, "va", "FA", 1, {}, "INT"},
  };
  for (const Case& c : cases) {
    CodeVars v;
    v.tvainc = c.tvainc;
    v.fetr = c.fetr;
    v.fldo = c.fldo;
    v.cstva = c.cstva;
    v.fstva = c.fstva;
    EXPECT_EQ(intx(v), c.code) << c.tvainc << c.fetr << c.fldo.value_or("-");
    EXPECT_EQ(v.stvai, std::string(c.code) == "int" ? 1 : 0);
  }
  CodeVars v;
  v.fetr = "ti";
  EXPECT_EQ(cdmx(v), "  ");
  v.fetr = "vr";
  EXPECT_EQ(cdmx(v), "OBS");
  EXPECT_EQ(codcvla(1, 0), "VANZ");
  EXPECT_EQ(codcvla(0, 1), "CUMP");
  EXPECT_EQ(codcvla(1, 1), "V/C");
  EXPECT_EQ(codcvla(0, 0), " - ");
}

TEST_F(DocumentCodesTest, TheSaleListOfAFirmWithoutVatOnCollectionHoldsCapitalCodesOnly) {
  ASSERT_TRUE(kbri(d_, "txtCodcv15"));
  EXPECT_EQ(s_.alias(), "CODCV_") << "the lookup form's record source";
  EXPECT_EQ(cursor_codes("codcv_"), (std::vector<std::string>{"FCT", "INT"}));
  // The cursor of the first call is still open here, so the second call has to fill it anew. The
  // expected order puts capitals before lower-case codes.
  v_.tvainc = 1;
  ASSERT_TRUE(kbri(d_, "txtCodcv15"));
  EXPECT_EQ(cursor_codes("codcv_"), (std::vector<std::string>{"FCT", "INT", "fct", "int"}));
  ASSERT_TRUE(kbri(d_, "txtCodcvre"));
  EXPECT_EQ(cursor_codes("codcv_"), (std::vector<std::string>{"INT", "RCP", "int"}));
  ASSERT_TRUE(kbri(d_, "TBKCODEMR"));  // any case for the issued codes
  EXPECT_EQ(cursor_codes("codem_"), (std::vector<std::string>{"OBS", "X01"}));
  // Without this the alias would still be that of a pick-list cursor, and an ignored name could
  // not be told from a matched one.
  ASSERT_TRUE(s_.select("mine"));
  ASSERT_TRUE(kbri(d_, "TXTCODCV15"));  // the document-type names keep their case
  EXPECT_EQ(s_.alias(), "MINE");
}

// Follows the order of a lookup form: kbri builds the cursor and leaves it selected, kbre takes
// the row the pointer stands on, kbrs refreshes the screen. kbre alone must not refresh, hence the
// count of 0 between the two.
TEST_F(DocumentCodesTest, TheLookupFormClosingOnARowTakesIt) {
  v_.tvainc = 1;
  ASSERT_TRUE(kbri(d_, "txtCodcv15"));
  ASSERT_TRUE(s_.area("codcv_")->locate("codcv == 'int'"));
  ASSERT_TRUE(kbre(d_, "Frmgkccv"));
  EXPECT_EQ(v_.codcv, "int");
  EXPECT_EQ(rt::trim_blanks(v_.dencv), "Intern TVA incasare");
  EXPECT_EQ(v_.stvai, 1);
  EXPECT_EQ(screen_.refreshed, 0);
  ASSERT_TRUE(kbrs(d_, "Frmgkccv"));
  EXPECT_EQ(screen_.refreshed, 1);
  ASSERT_TRUE(kbre(d_, "frmgkccv"));  // no such form: ignored
  EXPECT_EQ(v_.codcv, "int");
}

TEST_F(DocumentCodesTest, APlainCallLoadsAKnownCodeOrShowsTheList) {
  v_.codcv = "FCT";
  ASSERT_TRUE(codcvch(d_, "v", "FCT"));
  EXPECT_TRUE(screen_.titles.empty());
  EXPECT_EQ(rt::trim_blanks(v_.dencv), "Factura");
  EXPECT_EQ(v_.stvai, 0);

  v_.tvainc = 1;
  screen_.choose = "fct";
  // "none" is no code, so the list opens although `codcv` still holds the known code FCT.
  ASSERT_TRUE(codcvch(d_, "v", "none"));
  EXPECT_EQ(screen_.titles, std::vector<std::string>{"Tip document"});
  EXPECT_EQ(screen_.opened_on, "int") << "a firm with VAT on collection starts on int";
  EXPECT_EQ(v_.codcv, "fct");
  EXPECT_EQ(v_.stvai, 0);
  EXPECT_FALSE(s_.used("codcv_"));
  EXPECT_EQ(screen_.keys(), "before") << "the key bindings come back";
  EXPECT_EQ(s_.alias(), "MINE");

  screen_.choose = "X01";
  ASSERT_TRUE(codemch(d_, "r", "none"));
  EXPECT_EQ(screen_.titles.back(), "Cod emis");
  EXPECT_EQ(v_.codem, "X01");
}

// A valid code is loaded before each unknown one; otherwise blanked and kept values would look the
// same.
TEST_F(DocumentCodesTest, UnknownCodesBlankTheTypeAndKeepTheIssuedCode) {
  v_.fetr = "va";
  v_.tvainc = 1;
  v_.fldo = "FA";
  ASSERT_TRUE(setcodcv(d_, ""));
  EXPECT_EQ(v_.codcv, "int");
  ASSERT_TRUE(setcodcv(d_, "ZZZ"));
  EXPECT_EQ(v_.codcv, "");
  EXPECT_EQ(v_.dencv, "");
  ASSERT_TRUE(setcodem(d_, ""));
  EXPECT_EQ(v_.codem, "OBS");
  ASSERT_TRUE(setcodem(d_, "ZZZ"));
  EXPECT_EQ(v_.codem, "OBS");
  EXPECT_EQ(rt::trim_blanks(v_.denem), "Obisnuit");
  EXPECT_EQ(s_.alias(), "MINE");
}

TEST_F(DocumentCodesTest, TheCodeFieldsBindTheirListPerWindow) {
  struct Case {
    const char* window;
    const char* codcv;
    const char* codem;
  };
  const Case cases[] = {{"wtrre", "codcvch r none", "codemch r none"},
                        {"wtrva", "codcvch v none", "codemch v none"},
                        {"wconf", "codcvch_", "unchanged"}};
  for (const Case& c : cases) {
    screen_.win = c.window;
    EXPECT_TRUE(codcvwh(d_));
    EXPECT_EQ(screen_.keys(), c.codcv);
    // Replaces what codcvwh has just bound. In wconf codemwh binds nothing, and only this marker
    // makes that visible.
    screen_.bind("unchanged");
    EXPECT_TRUE(codemwh(d_));
    EXPECT_EQ(screen_.keys(), c.codem);
  }
  screen_.win = "wtrva";
  v_.codcv = "FCT";
  // FCT is a sale code of the table. The same call with Enter gives true in wtrva and false in
  // wconf, so the window decides where the focus goes.
  EXPECT_TRUE(codcvv(d_, "v", true).value());
  EXPECT_EQ(screen_.keys(), "");
  screen_.win = "wconf";
  EXPECT_FALSE(codcvv(d_, "v", true).value());
}

}  // namespace
}  // namespace data
