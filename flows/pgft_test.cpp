/*
 * Tests the path from a click on the import button to the finished work table. Button plays the
 * header page's button: a click runs a real ImportSource and, if that yields a result, calls what
 * PGFINIT bound. The fixture supplies the result's name through the child's dbf property and the
 * delivery term through page 3's tran object. The tests cover a good import and its repetition,
 * results that lack a column, and a run that produces nothing.
 */
#include "flows/pgft.h"

#include <gtest/gtest.h>

#include "flows/import_source.h"
#include "flows/pgtrd.h"
#include "flows/test_companion.h"
#include "flows/test_pages.h"

namespace flows {
namespace {

namespace fs = std::filesystem;

// Header page 8's "IMPORT" button: its own check is the import source's run; what is bound
// to it runs after that check passed.
class Button : public ImportButton {
 public:
  Button(ImportSource& source, shell::BvChild& child) : source_(source), child_(child) {}
  std::string dbf() const override { return child_.dbf(); }
  void bind_verif(std::function<void(ImportButton&)> after) override { after_ = std::move(after); }
  void click() {
    order.push_back("verif");
    // A null answer from run means there is no result, so the bound function is not called.
    if (source_.run(child_) != nullptr && after_) after_(*this);
  }
  std::vector<std::string> order;

 private:
  ImportSource& source_;
  shell::BvChild& child_;
  std::function<void(ImportButton&)> after_;
};

// One row of the work table as text, so that whole tables compare with a single EXPECT_EQ. The
// columns hstoc and cmin are left out.
struct TrautRow {
  std::string dema, cath, cant, palet, cpalet, denumire, cantit, tlivr, pftva, stoc, codart, artnr;
  bool operator==(const TrautRow&) const = default;
};

class PgftTest : public test::CompanionFixture {
 protected:
  // The base SetUp runs first because bv comes from it. Pg3Init must precede the last line, since
  // it adds the tran object that receives the delivery term.
  void SetUp() override {
    CompanionFixture::SetUp();
    shell::BvChild& c = bv->add_child("pgftr_fc");
    c.props().set("dbf", rt::Value::character("relrez"));
    child = &c;
    pgtrd.set_frames(&frames);
    pgtrd.Pg3Init(page3);
    page3.object("tran").set("tlivr", rt::Value::date(*rt::Date::from_ymd(2027, 2, 15)));
  }
  // The term is fetched when make_traut asks for it, not when the settings are made. Without a
  // tran object the null date given here ends up as an empty date in the rows.
  ImportFcSettings settings() {
    return {session_folder(), [this] {
              DbFields* tran = page_object(*pgtrd.page3(), "tran");
              return tran ? tran->get("tlivr") : rt::Value::null(rt::Type::Date);
            }};
  }
  std::vector<TrautRow> traut() {
    std::vector<TrautRow> out;
    rt::WorkArea* w = session.area("traut");
    if (w == nullptr) return out;
    auto count = w->table().refresh_count();
    for (uint32_t r = 1; count && r <= *count; ++r) {
      rt::dbf::Record rec;
      if (!w->table().read(r, rec) || rec.deleted()) continue;
      auto cell = [&](const char* name) {
        rt::Value v = *w->table().value(rec, *w->table().field_index(name));
        // Drops the padding of character fields. For an all-blank value find_last_not_of gives
        // npos, and npos + 1 wraps to 0, which yields an empty string.
        if (v.is_text()) return v.text().substr(0, v.text().find_last_not_of(' ') + 1);
        if (v.type() == rt::Type::Date) return v.date().dtos();
        return v.number().to_string();
      };
      out.push_back({cell("dema"), cell("cath"), cell("cant"), cell("palet"), cell("cpalet"),
                     cell("denumire"), cell("cantit"), cell("tlivr"), cell("pftva"), cell("stoc"),
                     cell("codart"), cell("artnr")});
    }
    return out;
  }
  shell::BvChild* child = nullptr;
  trans::State state;
  PGTRD pgtrd{session, state};
  test::FakeLinePage page3{"fc"};
  test::FakeFrames frames;
};

// PIULITA falls out for its quantity of 0. make_traut does not look at artnr, so SAIBA (0) and CUI
// (none) must already be dropped from the result it reads. In cantit, 5 with 3 decimals is
// right-aligned to 10 positions, hence five blanks before 5.000.
TEST_F(PgftTest, TheImportedOrderedRowsBecomeTrautWithPageThreesDeliveryTerm) {
  fixture({{"SURUB", "M8", "5", 1001},
           {"PIULITA", "M8", "0", 1002},
           {"SAIBA", "", "3", 0},
           {"CUI", "3X", "2", std::nullopt},
           {"DIBLU", "", "1.5", 1005}});
  install_writing("relrez");
  ImportSource source(session, shown, *bv, autoitx, wait, {session_folder(), "ion"});
  Button button(source, *child);
  PGFT pgft(session, shown, settings());
  pgft.PGFINIT(button);
  // Selects an area unrelated to the import, so that the check after the click can tell whether it
  // was restored.
  ASSERT_TRUE(session.select(5));
  button.click();
  EXPECT_EQ(pgft.importfc.dbf, "relrez");
  EXPECT_EQ(pgft.importfc.ft, "fc");
  EXPECT_EQ(traut(),
            (std::vector<TrautRow>{{"SURUB", "M8", "5.000", "40", "1", "SURUB M8", "     5.000",
                                    "20270215", "0.00000", "10.000", "C1", "1001"},
                                   {"DIBLU", "", "1.500", "40", "5", "DIBLU", "     1.500",
                                    "20270215", "0.00000", "50.000", "C5", "1005"}}));
  EXPECT_EQ(session.selected(), 5) << "the selected work area is kept";
  EXPECT_EQ(session.area("traut")->dbf(), session_folder() + "/traut.dbf");

  // A second import replaces traut.
  fixture({{"CUI", "3X", "4", 1004}});
  // The work table is still open from the first click, so this one goes through closing and
  // deleting it. A single row afterwards shows that nothing was appended to the old two.
  button.click();
  ASSERT_EQ(traut().size(), 1u);
  EXPECT_EQ(traut()[0].artnr, "1004");
}

TEST_F(PgftTest, AResultMissingAColumnMakesNoTrautAndSaysWhich) {
  for (const char* column : {"comanda", "xpalet", "codart", "hstoc"}) {
    fixture({{"SURUB", "M8", "5", 1001}}, column);
    // Messages and the work table of the previous round are cleared, so that the checks below see
    // just what this column's round leaves behind.
    shown.clear();
    if (session.used("traut")) (void)session.close("traut");
    fs::remove(session_folder() + "/traut.dbf");
    install_writing("relrez");
    ImportSource source(session, shown, *bv, autoitx, wait, {session_folder(), "ion"});
    Button button(source, *child);
    PGFT pgft(session, shown, settings());
    pgft.PGFINIT(button);
    button.click();
    EXPECT_FALSE(fs::exists(session_folder() + "/traut.dbf")) << column;
    ASSERT_FALSE(shown.texts("ww").empty()) << column;
    // The blank after the name makes the match exact: a longer column name beginning the same way
    // would not pass.
    EXPECT_NE(shown.texts("ww").back().find(std::string("coloana ") + column + " "),
              std::string::npos)
        << shown.texts("ww").back();
  }
}

// The installed script ends without writing a result, so VERIF is not reached and dbf keeps its
// initial value. The user still gets exactly one message box.
TEST_F(PgftTest, AFailedRunDoesNotReachTheImport) {
  install("exit 0");
  ImportSource source(session, shown, *bv, autoitx, wait, {session_folder(), "ion"});
  Button button(source, *child);
  PGFT pgft(session, shown, settings());
  pgft.PGFINIT(button);
  button.click();
  EXPECT_EQ(pgft.importfc.dbf, "");
  EXPECT_FALSE(session.used("traut"));
  EXPECT_EQ(shown.texts("msgbox").size(), 1u);
}

}  // namespace
}  // namespace flows
