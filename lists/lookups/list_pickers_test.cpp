// The pickers of the older list dialogs on the list documents' partners: what each browse is
// asked, what a choice writes, that a browse left without a choice takes nothing, that the
// supplier picker under another window takes the current supplier without a browse, and that
// the selected area, the table's order and the refresh interval come back.
#include "lists/lookups/list_pickers.h"

#include <gtest/gtest.h>

#include "lists/lc/test_list_documents.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

class ListPickersTest : public tst::TempDirTest {
 protected:
  // Builds the standard documents, opens them in the session and adds the places and dealer codes
  // that the pickers look up.
  void SetUp() override {
    const std::string folder = dir().string();
    test::write_local_documents(test::ListDocuments::standard(), folder);
    // A fatal assertion inside a helper ends only that helper, so the fixture has to ask before it
    // goes on with half-built tables.
    ASSERT_FALSE(HasFatalFailure());
    test::open_local_documents(s, folder);
    ASSERT_FALSE(HasFatalFailure());
    for (auto [lp, name] : {std::pair{3, "MAGAZIN 3"}, {5, "DEPOZIT 5"}})
      ASSERT_TRUE(s.insert_into(
          "lopa", {{"lp", rt::Value::numeric(lp)}, {"lopa", rt::Value::character(name)}}));
    // The client dealers, by their dealer place code.
    rt::WorkArea* cli = s.area("cli");
    // The dealer codes 41 and 42 differ from the client codes 1 and 2, so a test can tell which of
    // the two columns reached dest.
    for (auto [codi, dcod] : {std::pair{1, 41}, {2, 42}}) {
      ASSERT_TRUE(cli->locate("codi = " + std::to_string(codi)));
      ASSERT_TRUE(
          cli->replace({{"dcod", rt::Value::numeric(dcod)}, {"deal", rt::Value::logical(true)}}));
    }
    // Stands in for the window: it notes the request, the refresh interval and the row it opens
    // on, then acts on choose. No value leaves without a choice, an empty text accepts the opening
    // row, and another text is a condition that moves to the chosen row.
    p.browse = [this](const PickerBrowse& b) {
      asked.push_back(b);
      refresh_during = s.settings().refresh_seconds;
      rt::WorkArea* a = s.current();
      seen = a && !a->eof() ? lib_text(a) : std::string();
      if (!choose) return false;
      if (!choose->empty()) (void)a->locate(*choose);
      return true;
    };
    p.top_window = [this] { return top; };
    p.refresh = [this] { ++refreshes; };
  }

  // Tries the name column of suppliers and clients first, then that of the places, so one helper
  // reads the opening row of each picker's table. Padding blanks at the end are cut off.
  static std::string lib_text(rt::WorkArea* a) {
    for (const char* f : {"denu", "lopa"}) {
      auto v = a->value(f);
      if (v && v->is_text()) {
        std::string t = v->text();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
      }
    }
    return {};
  }

  rt::Session s;
  ListPickerVars v;
  // Holds references to s and v, so it has to stay declared after them.
  ListPickers p{s, v};
  std::vector<PickerBrowse> asked;
  std::string top, seen;
  std::optional<std::string> choose = std::string();  // nullopt: leave without a choice
  // The -1 shows that no browse has run, which 0 could not, since 0 is the value expected during a
  // browse.
  int refresh_during = -1, refreshes = 0;
};

// The typed "alt" opens the browse on ALT FURNIZOR and the choice then moves to code 1. The name
// and code written must therefore come from the row after the browse, not from the seek.
TEST_F(ListPickersTest, TheSupplierPickerUnderTheReceiptsTotalBrowsesFromTheName) {
  top = "rectot";
  v.furn = "alt";
  choose = "codi = 1";
  p.fksoabl();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Furnizori");
  EXPECT_EQ(asked[0].wb, "rectot");
  EXPECT_EQ(asked[0].preference, "bkifdn");
  EXPECT_EQ(asked[0].lbuf, 30u);
  EXPECT_EQ(seen, "ALT FURNIZOR") << "the browse opens on the typed name, in upper case";
  EXPECT_EQ(v.furn, "FURNIZOR UNU");
  EXPECT_EQ(v.surs, 1);
  EXPECT_EQ(refreshes, 1);
}

// The default choice accepts the opening row, so "FURN" alone has to lead to FURNIZOR UNU. The
// empty furn shows that the other window's variable is not touched.
TEST_F(ListPickersTest, TheSupplierPickerUnderTheInternalReceiptsTotalWritesTheExternalName) {
  top = "wtotti";
  v.lopae = "FURN";
  p.fksoabl();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].preference, "bkfudn1");
  EXPECT_EQ(asked[0].wb, "wtotti");
  EXPECT_EQ(v.lopae, "FURNIZOR UNU");
  EXPECT_EQ(v.surs, 1);
  EXPECT_TRUE(v.furn.empty());
}

// The table is put on supplier 2 by hand; its code arrives in surs while no name is written.
TEST_F(ListPickersTest, TheSupplierPickerUnderAnotherWindowTakesTheCurrentSupplier) {
  top = "totrecan";
  ASSERT_TRUE(s.area("fur")->locate("codi = 2"));
  p.fksoabl();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(v.surs, 2);
  EXPECT_TRUE(v.furn.empty());
}

TEST_F(ListPickersTest, PlacesAndDealersOfTheTransfersDialog) {
  struct Case {
    void (ListPickers::*picker)();
    std::string typed;
    std::string choose;
    // The request the picker should make; its last member is the start text, empty for places and
    // the text as typed for dealers.
    PickerBrowse browse;
    std::string seen, lopad;
    int dest;
  };
  const Case cases[] = {
      {&ListPickers::ltsksoabl,
       "mag",
       "",
       {"Loc_pas_dest", "wtotts", "bkildntst", 0, ""},
       "MAGAZIN 3",
       "MAGAZIN 3",
       3},
      {&ListPickers::ltsksoabl,
       "mag",
       "lp = 5",
       {"Loc_pas_dest", "wtotts", "bkildntst", 0, ""},
       "MAGAZIN 3",
       "DEPOZIT 5",
       5},
      {&ListPickers::dbksoabl,
       "beta",
       "",
       {"Dealeri", "wtotts", "bkibdn", 23, "beta"},
       "BETA COM",
       "BETA COM",
       42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " " + c.choose);
    asked.clear();
    // Cleared for each case, so that a name or code left by the case before cannot satisfy the
    // checks.
    v = {};
    v.lopad = c.typed;
    choose = c.choose;
    (p.*c.picker)();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, c.browse.title);
    EXPECT_EQ(asked[0].wb, c.browse.wb);
    EXPECT_EQ(asked[0].preference, c.browse.preference);
    EXPECT_EQ(asked[0].lbuf, c.browse.lbuf);
    EXPECT_EQ(asked[0].start, c.browse.start);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(v.lopad, c.lopad);
    EXPECT_EQ(v.dest, c.dest);
  }
}

// Runs the three pickers in turn with the browse refusing; three requests and no refresh show that
// each one got as far as its browse and stopped there.
TEST_F(ListPickersTest, ABrowseLeftWithoutAChoiceTakesNothing) {
  choose = std::nullopt;
  v.lopad = "MAG";
  p.ltsksoabl();
  p.dbksoabl();
  top = "rectot";
  v.furn = "ALT";
  p.fksoabl();
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(v.lopad, "MAG");
  EXPECT_EQ(v.dest, 0);
  EXPECT_EQ(v.furn, "ALT");
  EXPECT_EQ(v.surs, 0);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(ListPickersTest, TheAreaTheOrderAndTheRefreshIntervalComeBack) {
  s.settings().refresh_seconds = 7;
  ASSERT_TRUE(s.area("fur")->set_order("codi"));
  ASSERT_TRUE(s.area("cli")->set_order(""));
  // The area selected here is none of the three tables the pickers search, so finding it selected
  // at the end means the pickers gave it back.
  ASSERT_TRUE(s.select("fisdoc"));
  const int selected = s.selected();
  top = "rectot";
  p.fksoabl();
  EXPECT_EQ(refresh_during, 0);
  p.dbksoabl();
  p.ltsksoabl();
  EXPECT_EQ(s.settings().refresh_seconds, 7);
  EXPECT_EQ(s.selected(), selected);
  // The order set as "codi" reads back in upper case.
  EXPECT_EQ(s.area("fur")->order(), "CODI");
  EXPECT_EQ(s.area("cli")->order(), "");
}

// The list's kind flags make the field helpers bind the module's pickers: a changed field
// runs its picker when it is left.
TEST_F(ListPickersTest, TheFieldHelpersBindThePickersWhileAListRuns) {
  // One field code with its window, the typed text and, as a member pointer, the variable in which
  // the picker leaves its result.
  struct Case {
    const char* code;
    const char* window;
    const char* field;
    const char* typed;
    std::string ListPickerVars::*written;
    const char* result;
  };
  const Case cases[] = {
      {"fu", "rectot", "furn", "alt", &ListPickerVars::furn, "ALT FURNIZOR"},
      {"ts", "wtotts", "lopad", "dep", &ListPickerVars::lopad, "DEPOZIT 5"},
      {"dbe", "vanztot", "lopad", "cli", &ListPickerVars::lopad, "CLIENT ALFA SRL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    v = {};
    top = c.window;
    data::FieldContext ctx;
    ctx.program = "tarvelw";
    ctx.top_window = c.window;
    ctx.flags = data::KindFlags::all();
    // The field is empty on entry and filled before it is left, which makes it a changed field for
    // the helpers.
    ctx.fields[c.field] = rt::Value::character("");
    ASSERT_TRUE(data::kfwh(ctx, c.code));
    EXPECT_FALSE(ctx.keys.empty()) << "the keys are bound";
    ctx.fields[c.field] = rt::Value::character(c.typed);
    // The picker reads the dialog's variables and not the helper's context, so the typed text has
    // to stand in both.
    v.*c.written = c.typed;
    const bool ran =
        data::kfv(ctx, c.code, [this](const data::PickerCall& call) { return p.run(call); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(v.*c.written, c.result);
  }
  // A name outside the three is refused, and the caller learns it from the false result.
  EXPECT_FALSE(p.run({"lksoabl"}));
}

}  // namespace
}  // namespace lists
