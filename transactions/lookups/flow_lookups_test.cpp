/*
 * Checks the lookup tables and the grey, load, scan and colour rules against small tables of
 * expected cases. The first tests call the C++ rules directly; the last one builds a real cursor
 * and evaluates the colour expressions over its rows, so that the text handed to the grids is
 * shown to agree with the C++ rules. A change to a limit or a colour therefore needs new
 * expectations in both places.
 */
#include "transactions/lookups/flow_lookups.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/session/session.h"

namespace trans {
namespace {

// The third name is given in upper case to show that the search ignores case.
TEST(FlowLookups, EachFlowNumberLookupKnowsItsPageBoxAndTitle) {
  struct Case {
    const char* name;
    int page, level;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{{"frmgkdfnr1", 1, 1, "OFERTE"},
                                         {"frmgkdfnr2", 1, 2, "COMENZI"},
                                         {"FRMGKDFNR3", 1, 3, "L.PREG"},
                                         {"frmgkdf2nr1", 2, 1, "OFERTE"},
                                         {"frmgkdf2nr2", 2, 2, "COMENZI"},
                                         {"frmgkdf3nr1", 3, 1, "REC.PRI"},
                                         {"frmgkdf3nr2", 3, 2, "RECEPTII"}}) {
    const FlowNumberLookup* l = flow_number_lookup(c.name);
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(l->page, c.page) << c.name;
    EXPECT_EQ(l->box_level, c.level) << c.name;
    EXPECT_EQ(l->title, c.title) << c.name;
  }
  EXPECT_EQ(flow_number_lookup("frmgkdfnr4"), nullptr);
}

// The limits are tried from both sides: on page 1 box 2 keeps level 2 normal and greys level 3,
// while box 2 of pages 2 and 3 already greys level 2.
TEST(FlowLookups, RowsAboveTheBoxLevelAreGreyAndTheBoxOfTheDocumentsLevelLoads) {
  const FlowNumberLookup& p1b2 = *flow_number_lookup("frmgkdfnr2");
  const FlowNumberLookup& p2b2 = *flow_number_lookup("frmgkdf2nr2");
  const FlowNumberLookup& p3b2 = *flow_number_lookup("frmgkdf3nr2");
  struct Case {
    const FlowNumberLookup* l;
    int row_level;
    bool grey;
  };
  for (const Case& c : std::vector<Case>{{&p1b2, 2, false},
                                         {&p1b2, 3, true},
                                         {&p2b2, 1, false},
                                         {&p2b2, 2, true},  // pages 2 and 3: above 1
                                         {&p3b2, 2, true},
                                         {&p3b2, 0, false}}) {
    EXPECT_EQ(flow_row_grey(*c.l, c.row_level), c.grey) << c.l->name << " " << c.row_level;
  }
  // On page 1 both conditions count: box 2 loads for a document of level 2, but not for level 3,
  // nor when the lookup is empty.
  EXPECT_TRUE(flow_close_loads(p1b2, 2, true));
  EXPECT_FALSE(flow_close_loads(p1b2, 3, true));
  EXPECT_FALSE(flow_close_loads(p1b2, 2, false));
  EXPECT_TRUE(flow_close_loads(p2b2, 5, true));  // page 2: whenever it has rows
  EXPECT_FALSE(flow_close_loads(p2b2, 2, false));
  EXPECT_TRUE(draft_row_grey(2));
  EXPECT_FALSE(draft_row_grey(1));
}

// Two kinds fall outside the simple pairing: "ti" lists the scans of "re" but has no window, and
// "to" falls to the default "va", also without one.
TEST(FlowLookups, TheScannerListFollowsTheKindAndLevel) {
  struct Case {
    const char* fetr;
    const char* type;
    const char* window;
  };
  for (const Case& c : std::vector<Case>{{"re", "re", "mscre"},
                                         {"ti", "re", ""},
                                         {"cc", "cc", "msccc"},
                                         {"va", "va", "mscva"},
                                         {"to", "va", ""}}) {
    EXPECT_EQ(setscantype(c.fetr), c.type) << c.fetr;
    // An empty expected window stands for nullopt.
    EXPECT_EQ(scanner_window(c.fetr).value_or(""), c.window) << c.fetr;
  }
  // Level 4 is the first one hidden, and the extended list shows it again.
  EXPECT_TRUE(scan_row_shown(3, false));
  EXPECT_FALSE(scan_row_shown(4, false));
  EXPECT_TRUE(scan_row_shown(4, true));
  // Level 1 alone would be green; the mark wins.
  EXPECT_EQ(scan_row_colour(1, true), 0xDE6F6F);
  EXPECT_EQ(scan_row_colour(1, false), 0x008000);
  EXPECT_EQ(scan_row_colour(2, false), 0x808080);
  EXPECT_EQ(scan_row_colour(0, false), std::nullopt);
}

TEST(FlowLookups, PageSixLookupsListTheSupplierOrdersAndExternalReceipts) {
  struct Case {
    const char* name;
    const char* fetr;
    const char* fldo;
    const char* title;
    bool shrinks;
  };
  for (const Case& c : std::vector<Case>{{"frmgkdf6nr1", "fc", "OF", "COMENZI FURNIZOR", true},
                                         {"frmgkdf6nr2", "fc", "CD", "COMENZI FURNIZOR", true},
                                         {"FRMGKDF6NR3", "rx", "FE", "REC-EXTERN", false}}) {
    const Page6Lookup* l = page6_lookup(c.name);
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(l->fetr, c.fetr);
    EXPECT_EQ(l->fldo, c.fldo);
    EXPECT_EQ(l->title, c.title);
    EXPECT_EQ(l->shrinks, c.shrinks);
    // Every ordering column is one of its columns.
    std::string_view orders = l->orders;
    // Takes one name off the front per turn; the last name has no comma after it, so the rest
    // becomes empty and the loop ends.
    while (!orders.empty()) {
      const size_t comma = orders.find(',');
      const std::string_view col = orders.substr(0, comma);
      // Both sides are wrapped in commas so that only a whole column name matches. Without them
      // "nrdo" would also be found inside "onrdo".
      EXPECT_NE(("," + std::string(l->columns) + ",").find("," + std::string(col) + ","),
                std::string::npos)
          << c.name << " " << col;
      orders = comma == std::string_view::npos ? std::string_view() : orders.substr(comma + 1);
    }
  }
  EXPECT_EQ(page6_lookup("frmgkdf6nr4"), nullptr);
}

// The colour expressions give, row by row of a lookup cursor, what the rules above say.
TEST(FlowLookups, TheColourExpressionsFollowTheRules) {
  rt::Session s;
  auto cur = s.create_cursor("lk", "level I, eby C(10)");
  ASSERT_TRUE(cur) << cur.error().message;
  // Levels 0 to 3 unmarked, then a marked row of level 1. Each expected list below has its five
  // colours in this order.
  for (auto [level, eby] : {std::pair{0, ""}, {1, ""}, {2, ""}, {3, ""}, {1, "ION"}}) {
    ASSERT_TRUE(s.insert_into(
        "lk", {{"level", rt::Value::integer(level)}, {"eby", rt::Value::character(eby)}}));
  }
  auto colours = [&](const std::string& rule) {
    std::vector<int> out;
    rt::WorkArea* a = s.area("lk");
    auto bound = a->bind(rule);
    EXPECT_TRUE(bound) << rule;
    // A fatal gtest assertion needs a function returning void, so the lambda reports the failure
    // and leaves by hand.
    if (!bound) return out;
    EXPECT_TRUE(a->go_top());
    while (!a->eof()) {
      auto v = bound->eval(s.settings());
      EXPECT_TRUE(v) << rule;
      // A failed evaluation adds -1, which is no expected colour, and keeps the later rows in
      // their places.
      out.push_back(v ? static_cast<int>(v->number().to_int64()) : -1);
      EXPECT_TRUE(a->skip(1));
    }
    return out;
  };
  // Red is the lowest byte here, so RGB(222,111,111) is 0x6F6FDE, while scan_row_colour packs the
  // same colour as 0xDE6F6F. The grey and the green read the same in both byte orders.
  const int grey = 0x808080, green = 0x008000, black = 0, red = 0x6F6FDE;  // RGB() is BGR
  // Box 2 of page 1 greys only level 3; box 2 of page 3, next, greys levels 2 and 3.
  EXPECT_EQ(colours(flow_colour_rule(*flow_number_lookup("frmgkdfnr2"))),
            (std::vector<int>{black, black, black, grey, black}));
  EXPECT_EQ(colours(flow_colour_rule(*flow_number_lookup("frmgkdf3nr2"))),
            (std::vector<int>{black, black, grey, grey, black}));
  EXPECT_EQ(colours(draft_colour_rule()), (std::vector<int>{black, black, grey, grey, black}));
  // The last row has level 1 like the second, yet comes out red because the expression tests `eby`
  // first.
  EXPECT_EQ(colours(scan_colour_rule()), (std::vector<int>{black, green, grey, grey, red}));
}

}  // namespace
}  // namespace trans
