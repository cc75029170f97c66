/*
 * Checks the pricing, rounding and enabling rules on values built in memory, then the storage of
 * options, layout pictures and offer text. Prices run as a table of cases that share a small
 * currency lookup. The storage tests write into a temporary folder, a local table or a test server
 * and read the result back. Several of them read by another way than the writer's own counterpart,
 * such as the layout loader, the table itself or plain SQL, to see what was really stored.
 */
#include "stockreports/stock_list/price_offer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data/sql/routines/test_server_firm.h"
#include "data/table_opening/table_sets_fixture.h"
#include "output/report_layout.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

namespace fs = std::filesystem;

// Dereferences the parse result unchecked, so it is meant for literals known to be valid numbers.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Turns a failed read into a text starting with "? ", so the error message appears in the failed
// comparison.
std::string stored(const std::string& dpath, rt::odbc::Connection* server) {
  auto r = read_offer_text(dpath, server);
  return r ? *r : "? " + r.error().message;
}

TEST(OfferPrices, EachWayOfPricing) {
  // EUR: rate 4.9738, step 0.01; USD: rate 4.5, no step. "XXX" is not in the table.
  const CurrencyLookup currencies = [](std::string_view code) -> std::optional<OfferCurrency> {
    if (code == "EUR") return OfferCurrency{dec("4.9738"), dec("0.01")};
    if (code == "USD") return OfferCurrency{dec("4.5"), dec("0")};
    return std::nullopt;
  };
  // ft, ct and vta are the expected results of oppft, oppct and opvta. The two prices are compared
  // as numbers, so "100" also matches a result carrying 4 decimals.
  struct Case {
    const char* name;
    OfferOptions o;
    OfferRow r;
    const char* ft;
    const char* ct;
    const char* vta;
  };
  // tip and pv keep their defaults, which puts these cases on the sale prices.
  auto sale = [](int npret, int gpr, int nvar) {
    OfferOptions o;
    o.npret = npret;
    o.gpr = gpr;
    o.nvar = nvar;
    return o;
  };
  auto markup = [](const char* proc, const char* step) {
    OfferOptions o;
    o.tip = 2;
    // Also turns pv off, and that is what sends oppft to the management price.
    set_pg(o, true);
    o.proc = dec(proc);
    o.sroun = dec(step);
    return o;
  };
  // Has no currency code, so nothing is converted even with "lei": 121 / 1.21 = 100, and 100 *
  // 1.21 is 121 again.
  OfferRow retail;
  retail.pcua = dec("121");
  retail.tva = 21;
  // Group 0 gives 10 * 4.9738 = 49.738, rounded to 49.74, and with 19% VAT 59.1906, hence 59.
  // Group 1 gives 3 * 4.5 = 13.5 and 16.065, hence 16.
  OfferRow group;
  group.prva = dec("10");
  group.vvta = "EUR";
  group.prv1 = dec("3");
  group.v1vta = "USD";
  group.tva = 19;
  // Without a code "valuta" has nothing to show and falls back to "lei"; 10 * 1.21 = 12.1 prints
  // as 12.
  OfferRow plain;
  plain.prva = dec("10");
  plain.tva = 21;
  // tva stays unset, so the price with VAT is 7.25 rounded to 7.
  OfferRow unknown;
  unknown.prva = dec("7.25");
  unknown.vvta = "XXX";
  // The sale price of 99 EUR must not show up in any markup case. From prun, 10 * 1.15 = 11.5, and
  // with VAT 13.915, hence 14; at step 5 the price is 10, and with VAT 12.1, hence 12.
  OfferRow managed;
  managed.prun = dec("10");
  managed.tva = 21;
  managed.prva = dec("99");
  managed.vvta = "EUR";
  const Case cases[] = {
      {"retail 121 without currency at 21%", sale(1, 0, 1), retail, "100", "121", "lei"},
      {"group 0 in EUR to lei at step 0.01", sale(2, 0, 1), group, "49.74", "59", "lei"},
      {"group 1 in USD to lei, no step", sale(2, 1, 1), group, "13.5", "16", "lei"},
      {"group 0 in valuta stays in EUR", sale(2, 0, 2), group, "10", "12", "EUR"},
      {"group 1 in valuta stays in USD", sale(2, 1, 2), group, "3", "4", "USD"},
      {"valuta without a currency code", sale(2, 0, 2), plain, "10", "12", "lei"},
      {"a currency the table lacks keeps the price", sale(2, 0, 1), unknown, "7.25", "7", "lei"},
      {"markup 15% at step 0.5", markup("15", "0.5"), managed, "11.5", "14", "lei"},
      {"markup 15% at step 5: nearest multiple", markup("15", "5"), managed, "10", "12", "lei"},
      {"markup 15% at step 20: below one step", markup("15", "20"), managed, "11.5", "14", "lei"},
      {"markup 15% without a step", markup("15", "0"), managed, "11.5", "14", "lei"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(oppft(c.o, c.r, currencies), dec(c.ft)) << c.name;
    EXPECT_EQ(oppct(c.o, c.r, currencies), dec(c.ct)) << c.name;
    EXPECT_EQ(opvta(c.o, c.r), c.vta) << c.name;
  }
}

TEST(OfferPrices, TheTextOnlyWhenTicked) {
  OfferOptions o;
  EXPECT_EQ(optxt(o, "Preturi valabile 30 zile   "), "");
  o.txt = 1;
  EXPECT_EQ(optxt(o, "Preturi valabile 30 zile   "), "Preturi valabile 30 zile");
}

// 11.25 lies halfway between 11 and 11.5 and goes up, while 11.24 falls to 11. A zero step still
// rounds to 4 decimals, so 4.99999 becomes 5. The negative half, -12.5 at step 5, goes away from
// zero to -15.
TEST(OfferRounding, HalvesUpwardAndBelowOneStepUnchanged) {
  const struct {
    const char *value, *step, *want;
  } cases[] = {
      {"11.25", "0.5", "11.5"},   {"11.24", "0.5", "11"},     {"12.5", "5", "15"},
      {"4.99999", "0", "5.0000"}, {"3.3", "5", "3.3"},        {"49.7380", "0.01", "49.74"},
      {"-12.5", "5", "-15"},      {"1.23456", "0", "1.2346"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(offer_round(dec(c.value), dec(c.step)), dec(c.want)) << c.value << " / " << c.step;
}

TEST(OfferChecks, NumberFormatAndPriceGroup) {
  const struct {
    const char* format;
    bool accepted;
  } formats[] = {{"", true},          {"  ", true},       {"999.99", true}, {"9,999.99", true},
                 {" 99999.9 ", true}, {"999.9a", false},  {"99-9", false},  {"9 9", true},
                 {"$999", false},     {"999.99 X", false}};
  for (const auto& f : formats) {
    const auto refusal = number_format_refusal(f.format);
    // A refusal is present exactly when the format is not accepted, hence the negation.
    EXPECT_EQ(!refusal, f.accepted) << "'" << f.format << "'";
    if (refusal) {
      EXPECT_EQ(*refusal, "Sunt admise numai \"9\" \".\" sau \",\"");
    }
  }
  // Both ends of the range belong to it.
  EXPECT_FALSE(price_group_refusal(0));
  EXPECT_FALSE(price_group_refusal(1));
  EXPECT_EQ(price_group_refusal(2).value_or(""), "intre 0 si 1");
  EXPECT_EQ(price_group_refusal(-1).value_or(""), "intre 0 si 1");
}

TEST(OfferEnabling, ListTypeAndPriceSource) {
  // NMNCL: the markup price is off whatever the options held.
  OfferOptions o;
  // The options start out contradicting the list type, so the test shows that apply_list_type
  // corrects them and does not merely keep a valid pair.
  o.tip = 1;
  o.pv = 0;
  o.pg = 1;
  apply_list_type(o);
  EXPECT_EQ(o.pv, 1);
  EXPECT_EQ(o.pg, 0);
  OfferEnabled e = offer_enabled(o);
  EXPECT_FALSE(e.pv || e.pg || e.sroun || e.proc || e.svar);
  EXPECT_TRUE(e.npret && e.nvar && e.gpr);
  o.npret = 1;
  EXPECT_FALSE(offer_enabled(o).gpr) << "p_cuam disables the price group";

  // STOC with pretG: the markup boxes on, the sale-price choices off.
  o.tip = 2;
  set_pg(o, true);
  EXPECT_EQ(o.pv, 0);
  e = offer_enabled(o);
  EXPECT_TRUE(e.pv && e.pg && e.sroun && e.proc && e.svar);
  EXPECT_FALSE(e.npret || e.nvar || e.gpr);
  // pretV again: the other way round.
  set_pv(o, true);
  EXPECT_EQ(o.pg, 0);
  // npret is still 1 from the earlier step and would keep the price group disabled.
  o.npret = 2;
  e = offer_enabled(o);
  EXPECT_TRUE(e.pv && e.pg && e.npret && e.nvar && e.gpr);
  EXPECT_FALSE(e.sroun || e.proc || e.svar);
  EXPECT_FALSE(e.text);
  o.txt = 1;
  EXPECT_TRUE(offer_enabled(o).text);
}

class OfferFiles : public tst::TempDirTest {};

TEST_F(OfferFiles, OptionsKeepTheirValuesInTheFirmFolder) {
  const std::string ppath = dir().string() + "/";
  EXPECT_FALSE(offer_options_exist(ppath));
  // Loading without a file succeeds and gives the defaults; it is not an error.
  auto none = load_offer_options(ppath);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->tip, 1);
  EXPECT_EQ(none->npret, 2);
  EXPECT_EQ(none->nvar, 1);
  // The values set from here on differ from the defaults, so an option lost in saving or loading
  // would be noticed.
  OfferOptions o;
  o.tip = 2;
  set_pg(o, true);
  o.svar = 3;
  o.sroun = dec("0.5");
  o.proc = dec("15.25");
  o.txt = 1;
  o.brw = 1;
  o.fmat = "9,999.99";
  ASSERT_TRUE(save_offer_options(ppath, o));
  EXPECT_TRUE(fs::exists(dir() / "wofp.mem"));
  auto back = load_offer_options(ppath);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(back->tip, 2);
  EXPECT_EQ(back->pv, 0);
  EXPECT_EQ(back->pg, 1);
  EXPECT_EQ(back->svar, 3);
  EXPECT_EQ(back->sroun, dec("0.5"));
  EXPECT_EQ(back->proc, dec("15.25"));
  EXPECT_EQ(back->txt, 1);
  EXPECT_EQ(back->brw, 1);
  EXPECT_EQ(back->fmat, "9,999.99");
}

TEST_F(OfferFiles, TheFormatBecomesThePictureOfBothPriceFields) {
  // The report folder of the lists is made when a firm has none yet.
  const fs::path at = dir() / "_issqs";
  const std::string folder = at.string() + "/";
  // The folder does not exist yet, so this call has to create it and start from the shipped
  // layout. The blanks around the format must not reach the picture.
  ASSERT_TRUE(write_offer_pictures(folder, " 9,999.99 "));
  // Maps each field's expression to its picture, reading the file anew at every call. Fields
  // sharing an expression would overwrite each other here.
  auto pictures = [&] {
    std::map<std::string, std::string> out;
    auto l = output::ReportLayout::load(at / "ofp.rlx");
    EXPECT_TRUE(l) << l.error().message;
    // The lambda returns a value, where the ASSERT macros cannot be used, so it leaves by hand
    // after the failed expectation.
    if (!l) return out;
    for (const output::Band& b : l->bands())
      for (const output::LayoutObject& ob : b.objects)
        if (ob.kind == output::ObjectKind::Field) out[ob.expr] = ob.picture;
    return out;
  };
  auto p = pictures();
  EXPECT_EQ(p["oppft()"], "9,999.99");
  EXPECT_EQ(p["oppct()"], "9,999.99");
  EXPECT_EQ(p["opvta()"], "");
  // An empty format clears both.
  ASSERT_TRUE(write_offer_pictures(folder, ""));
  p = pictures();
  EXPECT_EQ(p["oppft()"], "");
  EXPECT_EQ(p["oppct()"], "");
  // Only the layout stays in the folder: no temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(at)) files += e.is_regular_file() ? 1 : 0;
  // One file is right after two writes: each temporary file has become the layout through its
  // rename.
  EXPECT_EQ(files, 1);
}

TEST_F(OfferFiles, AFirmsOwnLayoutKeepsItsOtherFields) {
  // This layout has no field for "oppct()", so the call must also succeed when one of the two
  // expressions is not found. The third field only contains "oppft()" within a longer expression.
  const std::string own = R"X(<report platform="WINDOWS"><band type="detail" height="1600">
    <field x="0" y="0" w="9000" h="1500" expr="dema"/>
    <field x="9000" y="0" w="9000" h="1500" expr="oppft()" type="n" picture="99.9"/>
    <field x="18000" y="0" w="9000" h="1500" expr="oppft()*2" type="n" picture="99.9"/>
  </band></report>)X";
  // The unnamed stream is destroyed at the end of the statement, so the file is complete before
  // the next call reads it.
  std::ofstream(dir() / "ofp.rlx") << own;
  ASSERT_TRUE(write_offer_pictures(dir().string(), "999.9999"));
  auto l = output::ReportLayout::load(dir() / "ofp.rlx");
  ASSERT_TRUE(l);
  const auto& objects = l->bands().at(0).objects;
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[1].picture, "999.9999");
  EXPECT_EQ(objects[2].picture, "99.9") << "only the exact expression takes the format";
}

// The firm of the data model with its header record.
class OfferTextLocal : public tst::TempDirTest {
 protected:
  // Builds a local firm and gives it one header record. idata is filled beside the text so that a
  // test can see whether writing the text disturbs another field.
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    dpath_ = root_ + "date/";
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    ASSERT_TRUE(s.use(dpath_ + "intrfac.dbf", o));
    ASSERT_TRUE(
        s.insert_into("intrfac", {{"idata", rt::Value::date(*rt::Date::from_ymd(2026, 1, 31))},
                                  {"ofptxt", rt::Value::character("Vechiul text")}}));
  }
  std::string root_, dpath_;
  sql::Profile profile_;
};

TEST_F(OfferTextLocal, WrittenIntoTheHeaderKeepingItsOtherFields) {
  auto before = read_offer_text(dpath_, nullptr);
  ASSERT_TRUE(before) << before.error().message;
  EXPECT_EQ(*before, "Vechiul text");
  ASSERT_TRUE(write_offer_text(dpath_, nullptr, "Oferta valabila 30 de zile"));
  EXPECT_EQ(stored(dpath_, nullptr), "Oferta valabila 30 de zile");
  // Opened directly, because read_offer_text shows the text alone and the other fields have to be
  // checked too.
  auto t = rt::dbf::Table::open(dpath_ + "intrfac.dbf", rt::dbf::OpenMode::ReadOnly);
  ASSERT_TRUE(t);
  rt::dbf::Record rec;
  ASSERT_TRUE((*t)->read(1, rec));
  EXPECT_EQ((*t)->value(rec, *(*t)->field_index("idata"))->date(),
            *rt::Date::from_ymd(2026, 1, 31));
  // Still one record: the text was changed in place and not appended.
  EXPECT_EQ((*t)->record_count(), 1u);
  // A text longer than the field is cut to its width.
  ASSERT_TRUE(write_offer_text(dpath_, nullptr, std::string(130, 'x')));
  // 130 characters were written and the first 100 come back.
  EXPECT_EQ(stored(dpath_, nullptr), std::string(100, 'x'));
}

TEST_F(OfferTextLocal, ALockedHeaderIsNotWrittenOver) {
  // A second open handle plays the part of another station that holds the record.
  auto other = rt::dbf::Table::open(dpath_ + "intrfac.dbf", rt::dbf::OpenMode::Shared);
  ASSERT_TRUE(other);
  ASSERT_TRUE((*other)->lock_record(1));
  // The lock is not released meanwhile, so the write has to give up with an error before it
  // changes the record.
  EXPECT_FALSE(write_offer_text(dpath_, nullptr, "Alt text"));
  (*other)->unlock_record(1);
  // Read after the release: the old text shows that the refused write left nothing behind.
  EXPECT_EQ(stored(dpath_, nullptr), "Vechiul text");
}

class MariaDbOfferText : public ::testing::Test {
 protected:
  sql::test::ServerFirm firm_{sql::test::server_profile(), false, false};
};

TEST_F(MariaDbOfferText, CommittedIntoTheFirmsRow) {
  // Only the fields the offer reads; the others take their blanks.
  firm_.exec("set sql_mode = ''");
  firm_.exec("insert into intrfac (idata, ofptxt) values ('2026-01-31', 'Vechiul text')");
  // The data folder may be empty here, since with a connection the path is not used.
  EXPECT_EQ(stored("", &firm_.connection()), "Vechiul text");
  ASSERT_TRUE(write_offer_text("", &firm_.connection(), "Oferta valabila 30 de zile"));
  // Committed: the connection is back in automatic mode with the row changed.
  EXPECT_EQ(firm_.one("select ofptxt from intrfac"), "Oferta valabila 30 de zile");
  // The update names ofptxt alone, so the date in the same row must be unchanged.
  EXPECT_EQ(firm_.one("select cast(idata as char) from intrfac"), "2026-01-31");
  firm_.exec("delete from intrfac");
  // With no row left the count is 0, and the write must report an error instead of an update that
  // reached nothing.
  EXPECT_FALSE(write_offer_text("", &firm_.connection(), "x"));
}

}  // namespace
}  // namespace stock
