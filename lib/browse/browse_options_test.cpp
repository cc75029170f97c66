/*
 * Checks the option parser from both sides: accepted texts must set the expected members, and
 * refused texts must give the right error number and change nothing. Both tests run a table of
 * cases, each on fresh properties and traced by its option text.
 */
#include "lib/browse/browse_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace lib {
namespace {

// Each case carries its own check function, since the cases look at different members; every text
// here has to be accepted.
TEST(BrowseOptionsTest, ListsAndAssignmentsSetTheirProperties) {
  struct Case {
    const char* options;
    std::function<void(const BrowseProps&)> check;
  };
  const Case cases[] = {
      {"(denu,codf)|<,codf,>",
       [](const BrowseProps& p) {
         EXPECT_EQ(p.fld_list, "denu,codf");
         // The outer commas are kept: the parser stores the list text as it stands and leaves
         // splitting to the code that reads it.
         EXPECT_EQ(p.valid_list, ",codf,");
       }},
      {"[artnr,tl,lp]", [](const BrowseProps& p) { EXPECT_EQ(p.leave_out, "artnr,tl,lp"); }},
      {".shrink=.t.|.fullwidth=.f.",
       [](const BrowseProps& p) {
         EXPECT_TRUE(p.shrink);
         EXPECT_FALSE(p.fullwidth);
       }},
      {"fld_list=',a,b,'", [](const BrowseProps& p) { EXPECT_EQ(p.fld_list, ",a,b,"); }},
      {" .MROW = 300 | .mcol=-12 | .Title=\"Reduceri\" ",
       [](const BrowseProps& p) {
         // Blanks around the bar, the name and the value are dropped, and the property name is
         // matched without regard to case.
         EXPECT_EQ(p.mrow, 300);
         EXPECT_EQ(p.mcol, -12);
         EXPECT_EQ(p.title, "Reduceri");
       }},
      {".dfc=[iif(cant<0,255,0)]|.hlght_color=65280",
       [](const BrowseProps& p) {
         EXPECT_EQ(p.dfc, "iif(cant<0,255,0)");
         // 65280 is 255 * 256, full green with no red or blue.
         EXPECT_EQ(p.hlght_color, browse_rgb(0, 255, 0));
       }},
      {".valid_color=RGB( 1, 2 ,3)|.hlght_color=rgb(255,255,255)",
       [](const BrowseProps& p) {
         // Blanks inside rgb() are allowed; the sum is 1 + 512 + 196608 = 197121.
         EXPECT_EQ(p.valid_color, 1 + 2 * 256 + 3 * 65536);
         EXPECT_EQ(p.hlght_color, 0xFFFFFF);
       }},
      {"(a)|(b)|.title='x'|.title='y'",
       [](const BrowseProps& p) {
         // A repeated list replaces the earlier one and is not joined to it.
         EXPECT_EQ(p.fld_list, "b");
         EXPECT_EQ(p.title, "y");
       }},
      {"", [](const BrowseProps& p) { EXPECT_EQ(p.fld_list, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    BrowseProps p;
    rt::Status s = apply_browse_options(c.options, p);
    ASSERT_TRUE(s) << s.error().message;
    c.check(p);
  }
}

// Text from the caller is read as constants only: nothing but the listed properties can be
// reached, and nothing is evaluated.
TEST(BrowseOptionsTest, WhatIsNotALiteralAssignmentOfAKnownPropertyIsRefused) {
  struct Case {
    const char* options;
    int number;
  };
  // The number tells how far a part got: an unknown name fails first, then a value that cannot be
  // read as a constant is a syntax error, and a readable constant the member cannot hold is a type
  // mismatch.
  const Case cases[] = {
      {".noclose=.t.", kBrowsePropertyNotFound},
      {"valid_list=',a,'", kBrowsePropertyNotFound},  // only fld_list goes without the point
      {".shrink=.t.|.parent.visible=.f.", kBrowsePropertyNotFound},
      {".title=sys(2003)", rt::err::kSyntax},
      {".mrow=10+5", rt::err::kSyntax},
      {".hlght_color=rgb(256,0,0)", rt::err::kSyntax},
      {".hlght_color=rgb(1,2)", rt::err::kSyntax},
      {".hlght_color=rgb(1,2,3,4)", rt::err::kSyntax},
      {".hlght_color=rgb(a,2,3)", rt::err::kSyntax},
      {".title=rgb(1,2,3)", rt::err::kDataTypeMismatch},
      {".dfc='a'+'b'", rt::err::kSyntax},
      {".title='it''s'", rt::err::kSyntax},
      {".title='a|b'", rt::err::kSyntax},  // the text is split at every bar
      {"quit", rt::err::kSyntax},
      {"(denu,codf", rt::err::kSyntax},
      {".shrink=1", rt::err::kDataTypeMismatch},
      {".mrow='10'", rt::err::kDataTypeMismatch},
      {".mrow=10.5", rt::err::kDataTypeMismatch},
      {".mrow=99999999999999999999", rt::err::kDataTypeMismatch},
      {".title=.t.", rt::err::kDataTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    BrowseProps p;
    // A value other than the default shows that a refusal keeps what was there and does not reset
    // it.
    p.title = "kept";
    rt::Status s = apply_browse_options(c.options, p);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().number, c.number);
    EXPECT_NE(s.error().message.find("in optiunile ferestrei: "), std::string::npos);
    EXPECT_EQ(p.title, "kept");
    EXPECT_FALSE(p.shrink);  // an earlier good part is not applied either
  }
}

}  // namespace
}  // namespace lib
