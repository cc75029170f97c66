// The header field kinds' rules: partner VAT, the note width and the editor's result through
// the scripted messages, the document type's VAT mark, the total and information boxes, and
// the green tax added from the information box over real document tables.
#include "transactions/header/header_field_rules.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// Takes the parse as successful, so it must be given well-formed numbers only. Starting from text
// avoids the rounding of a binary double.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

TEST(HeaderFieldRules, PartnerVatTakesZeroOneOrTwo) {
  // 1.5 lies between two accepted values and shows that the number is not cut to an integer before
  // the comparison.
  struct Case {
    const char* v;
    bool ok;
  } cases[] = {{"0", true},   {"1", true},    {"2", true}, {"3", false},
               {"-1", false}, {"1.5", false}, {"9", false}};
  for (const Case& c : cases) EXPECT_EQ(partva_valid(dec(c.v)), c.ok) << c.v;
  EXPECT_EQ(kPartvaError, "0,1 sau 2");
}

TEST(HeaderFieldRules, ShortNoteIsCutAtSixtyNineWithTheMessage) {
  // 69 is the longest text that passes and 70 the shortest that is cut; 0 covers the empty note.
  struct Case {
    size_t typed;
    size_t kept;
    bool message;
  } cases[] = {{68, 68, false}, {69, 69, false}, {70, 69, true}, {200, 69, true}, {0, 0, false}};
  for (const Case& c : cases) {
    lib::ScriptedMessages m;
    std::string text;
    // The letters run a to z in turn, so the comparison notices a cut at the wrong end and not
    // just a wrong length. A cut note ends in 'q', since its last index is 68 and 68 % 26 is 16.
    for (size_t i = 0; i < c.typed; ++i) text += char('a' + i % 26);
    // cut_note changes its argument in place, so the typed text is copied first.
    const std::string before = text;
    EXPECT_EQ(cut_note(text, m), c.message) << c.typed;
    EXPECT_EQ(text, before.substr(0, c.kept)) << c.typed;
    if (c.message) {
      ASSERT_EQ(m.shown().size(), 1u);
      EXPECT_EQ(m.shown()[0].kind, "ww");
      EXPECT_EQ(m.shown()[0].text, "Max 69 caractere");
      EXPECT_DOUBLE_EQ(m.shown()[0].seconds, 0.6);
    } else {
      EXPECT_TRUE(m.shown().empty()) << c.typed;
    }
  }
}

TEST(HeaderFieldRules, EditorTextBecomesOneLineWithoutTrailingBlanks) {
  // The first case ends in blanks followed by a break, and both must go. Blanks at the start are
  // kept, and a text made of breaks alone ends up empty.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"livrare\r\nurgenta  \r\n", "livrare urgenta"},
      {"a\nb\rc", "a b c"},
      {"  inceput pastrat", "  inceput pastrat"},
      {"\r\n\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(enter2space_trim(c.in), c.out) << c.in;
}

TEST(HeaderFieldRules, EditorResultWritesTheHeaderOutsideCorrectionOnly) {
  // The content number decides whether the text is cleaned and `kor` whether it is written; the
  // rows vary the two separately. Contents 1 and 2 keep their breaks and trailing blanks.
  struct Case {
    const char* what;
    size_t content;
    bool kor;
    const char* text;
    const char* stored;
    int writes;
  } cases[] = {
      {"short note, new", 0, false, "marfa\r\nfragila   ", "marfa fragila", 1},
      {"short note, correction", 0, true, "marfa\r\nfragila   ", "marfa fragila", 0},
      {"long note keeps its lines", 1, false, "r1\r\nr2  ", "r1\r\nr2  ", 1},
      {"second text", 2, true, "pe factura\r\n", "pe factura\r\n", 0},
  };
  for (const Case& c : cases) {
    State s;
    s.doc.kor = c.kor;
    lib::ScriptedMessages m;
    int writes = 0;
    // The callback counts its calls in place of a real header write, which makes a write during
    // correction visible.
    ASSERT_TRUE(take_note_from_editor(s, c.content, c.text, m, [&] {
      ++writes;
      return rt::Status();
    })) << c.what;
    EXPECT_EQ(cedb1_text(s.doc, c.content), c.stored) << c.what;
    EXPECT_EQ(writes, c.writes) << c.what;
  }
  // The editor's short note passes the same cut as the box.
  State s;
  lib::ScriptedMessages m;
  // 60 letters, one blank for the CR LF and 20 more letters make 81 characters; the cut at 69
  // leaves 60 + 1 + 8. Cutting before the break was replaced would leave only 7 of the last
  // letter.
  const std::string long_text = std::string(60, 'x') + "\r\n" + std::string(20, 'y');
  // The empty callback also shows that the note is stored, and success returned, when there is
  // nothing to write with.
  ASSERT_TRUE(take_note_from_editor(s, 0, long_text, m, {}));
  EXPECT_EQ(s.doc.nota, std::string(60, 'x') + " " + std::string(8, 'y'));
  EXPECT_EQ(m.texts("ww"), std::vector<std::string>{"Max 69 caractere"});
  // A failed write is told to the caller.
  State f;
  // The callback is called only outside correction, so this also relies on a fresh State having
  // `kor` false.
  EXPECT_FALSE(take_note_from_editor(f, 0, "x", m, [] { return rt::Status(rt::Error(1, "x")); }));
}

TEST(HeaderFieldRules, ThreeContentsTagsColoursAndCaptions) {
  EXPECT_EQ(cedb1_tag(0, 2), "NOTA");
  EXPECT_EQ(cedb1_tag(1, 3), "MEMO");
  EXPECT_EQ(cedb1_tag(2, 8), "   TXT2");
  EXPECT_EQ(cedb1_caption(0, 2), "NOTA (sir de 69 caractere)");
  EXPECT_EQ(cedb1_caption(1, 11), "MEMO (text)");
  EXPECT_EQ(cedb1_caption(2, 2), "TXT2 (text;-de obicei apare pe factura-)");
  // The caption is built from the tag, so the three blanks of page 8 lead it as well.
  EXPECT_EQ(cedb1_caption(0, 8), "   NOTA (sir de 69 caractere)");
  EXPECT_FALSE(cedb1_contents()[0].colour);
  EXPECT_EQ(cedb1_contents()[1].colour, (std::array<int, 3>{144, 44, 0}));
  EXPECT_EQ(cedb1_contents()[2].colour, (std::array<int, 3>{22, 22, 222}));
  EXPECT_EQ(cedb1_next(0), 1u);
  EXPECT_EQ(cedb1_next(1), 2u);
  // The step wraps round: (2 + 1) % 3 is 0, back to the short note.
  EXPECT_EQ(cedb1_next(2), 0u);
}

TEST(HeaderFieldRules, OnlyLowerCaseIntMarksVatOnCollection) {
  // "INT" and "Int" differ from the marking code in case alone and "in" is only its beginning; all
  // three must clear the mark.
  struct Case {
    const char* code;
    int stvai;
  } cases[] = {{"int", 1}, {"INT", 0}, {"Int", 0}, {"ext", 0}, {"in", 0}, {"", 0}};
  for (const Case& c : cases) {
    Document d;
    d.stvai = rt::Decimal(c.stvai == 1 ? 0 : 1);  // the pick sets it either way
    take_codcv(d, c.code, "REGIM");
    EXPECT_EQ(d.stvai, rt::Decimal(c.stvai)) << c.code;
    EXPECT_EQ(d.codcv, c.code);
  }
  Document d;
  // The name is stored with its trailing blanks, and codcv_name_box leaves them out when it builds
  // the text.
  take_codcv(d, "int", "TVA LA INCASARE  ");
  EXPECT_EQ(codcv_name_box(d), "(TVA LA INCASARE)");
  take_codem(d, "E1 ", "EMIS");
  // The code is kept exactly as picked, its trailing blank included.
  EXPECT_EQ(d.codem, "E1 ");
  EXPECT_EQ(d.denem, "EMIS");
}

TEST(HeaderFieldRules, TotalBoxByVariantAndPage) {
  Document d;
  // The amounts are chosen so that each result tells its source: 125.00 is vtfac, 80.50 is vtbco
  // and 119.12 is 100.10 + 19.02.
  d.vtftva = dec("100.10");
  d.vttva = dec("19.02");
  d.vtfac = dec("125.00");
  d.vtbco = dec("80.50");
  // Pages 7 and 10 appear with "av" to show that they ignore it, while page 11 follows it like
  // page 2.
  struct Case {
    int page;
    const char* variant;
    const char* total;
  } cases[] = {{2, "av", "125.00"}, {2, "a", "119.12"},   {1, "", "119.12"},   {7, "av", "80.50"},
               {7, "", "80.50"},    {10, "av", "119.12"}, {11, "av", "125.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(header_total(d, c.page, c.variant), dec(c.total)) << c.page << c.variant;
  // The text fills the 13 positions of the mask: one blank before 12 characters here, nine blanks
  // before "0.00" below. The third decimal of .891 is not shown.
  EXPECT_EQ(total_text(dec("1234567.891")), " 1,234,567.89");
  EXPECT_EQ(total_text(dec("0")), "         0.00");
}

TEST(HeaderFieldRules, InformationBoxTextColourBoldAndTooltip) {
  // The first two rows set a discount beside the green tax, and the tax must win, in the second
  // even over the bold of an included discount. `enabled` has no column because it is expected to
  // equal `green`.
  struct Case {
    const char* what;
    const char* tverde;
    const char* disc;
    const char* disci;
    bool dsc_i;
    const char* text;
    bool green, bold;
    const char* tooltip;
  } cases[] = {
      {"green tax", "3.5", "5", "0", false, "CVerde:   3.50", true, false,
       "dublu click: pune taxa"},
      {"green tax over an included discount", "1", "0", "4", true, "CVerde:   1.00", true, false,
       "dublu click: pune taxa"},
      {"discount at printing", "0", "5", "0", false, "Disc:5%", false, false,
       "trebuie aplicat la listare"},
      {"included discount", "0", "0", "7.5", true, "Disc:7.5%", false, true,
       "va fi inclus in pret"},
      {"nothing", "0", "0", "0", false, "", false, false, ""},
  };
  for (const Case& c : cases) {
    State s;
    s.line.tverde = dec(c.tverde);
    s.doc.disc = dec(c.disc);
    s.doc.disci = dec(c.disci);
    const InfoBox b = info_box(s, c.dsc_i);
    EXPECT_EQ(b.text, c.text) << c.what;
    EXPECT_EQ(b.green, c.green) << c.what;
    EXPECT_EQ(b.enabled, c.green) << c.what;
    EXPECT_EQ(b.bold, c.bold) << c.what;
    EXPECT_EQ(b.tooltip, c.tooltip) << c.what;
  }
}

TEST(HeaderFieldRules, PartnerBoxesTakeCapitals) {
  // Digits and blanks pass through unchanged.
  EXPECT_EQ(partner_text("alfa srl 2"), "ALFA SRL 2");
}

TEST(HeaderFieldRules, BalanceBoxesShowTheirHeaderValues) {
  Document d;
  // Only the balance and the due date are filled; the other amounts stay at their initial zero, so
  // their boxes count as empty.
  d.t_sold = dec("10");
  d.uscadent = *rt::Date::from_dtos("20261220");
  // Three outcomes are told apart: bound and filled, bound and empty, and not bound at all, which
  // is nullopt and not true. The mixed spellings show that case does not matter.
  struct Case {
    const char* box;
    std::optional<bool> empty;
  } cases[] = {{"TbsSold", false},          {"tbsuscad", false},         {"TbsTdoc", true},
               {"TbsInca", true},           {"TbsNtrsfrt", true},        {"TbsSoldl", true},
               {"TblbUscad", std::nullopt}, {"TblbSoldl", std::nullopt}, {"other", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(balance_box_empty(d, c.box), c.empty) << c.box;
}

// Sets up one document with a single line of 2 pieces at 10, held in real tables in a temporary
// directory.
class GreenTaxClick : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must be made before the session can open them. A fatal failure inside a helper
    // returns from that helper only, so the macro is needed to end SetUp as well.
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dir.path().string()));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dir.path().string()));
    ASSERT_TRUE(session.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                             {"fldo", rt::Value::character("FA")},
                                             {"nrdo", rt::Value::numeric(1)},
                                             {"no", rt::Value::integer(1)},
                                             {"cant", rt::Value::numeric(dec("2"))},
                                             {"prva", rt::Value::numeric(dec("10"))},
                                             {"tva", rt::Value::numeric(19)}}));
    // Repeats the fetr, fldo and nrdo of the inserted row, so that the state and the table speak
    // of the same document.
    state.doc.fetr = "va";
    state.doc.fldo = "FA";
    state.doc.nrdo = rt::Decimal(1);
  }
  // Lets the test pick the outcome of punetaxa: the tax is expected to be added with `open` true
  // and not with false.
  struct Tax : GreenTax {
    bool open = false;
    bool summary_open() const override { return open; }
  };
  // The order of these members matters. `totals` is built from `session` and `state`, so it
  // follows them, and as destruction runs backwards the directory outlives the session that has
  // its tables open.
  tst::TempDir dir;
  rt::Session session;
  State state;
  Totals totals{session, state};
};

TEST_F(GreenTaxClick, RecomputesAndRefreshesOnlyWhenTheTaxWasAdded) {
  // The pass without the tax comes first, while the tables are still as SetUp left them.
  for (bool open : {false, true}) {
    // Cleared in each pass, so that a total found at the end can come only from that pass.
    state.doc.vtftva = rt::Decimal();
    Tax tax;
    tax.open = open;
    int rereads = 0, refreshes = 0;
    auto r = info_box_double_click(
        totals, tax,
        [&] {
          ++rereads;
          return rt::Status();
        },
        [&] { ++refreshes; });
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, open);
    EXPECT_EQ(rereads, open ? 1 : 0);
    EXPECT_EQ(refreshes, open ? 1 : 0);
    // The line's 2 x 10 gives 20.00 once calcvt has run. With nothing added the cleared 0 must
    // remain, which shows that the totals were not recomputed.
    EXPECT_EQ(state.doc.vtftva, open ? dec("20.00") : rt::Decimal()) << open;
  }
}

}  // namespace
}  // namespace trans
