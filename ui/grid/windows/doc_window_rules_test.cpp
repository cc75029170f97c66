/*
 * Checks the naming, title and placement rules of the document window on plain values, with no
 * window or session. The list test goes through in_comma_list(), so it also covers how the
 * left-out columns are matched.
 */
#include "ui/grid/windows/doc_window_rules.h"

#include <gtest/gtest.h>

#include "ui/grid/grid_widget/column_array.h"

namespace grid {
namespace {

TEST(DocWindowRules, EachKindHasItsViewAndTitleColumn) {
  struct Case {
    const char* fetr;
    const char* vname;  // empty: no view
    const char* efld;
  };
  const Case cases[] = {
      {"cc", "comanda_cli_", "denu"},
      {"co", "consum_", "denu"},
      {"to", "predare_", "la"},
      {"ti", "rec.interna_", "dela"},
      {"re", "receptie_", "denu"},
      {"ts", "transfer_", "la"},
      {"va", "vanzare_", "denu"},
      {"VA", "vanzare_", "denu"},
      {"rea", "receptie_", "denu"},
      {"fc", "", ""},
      {"", "", ""},
      {"v", "", ""},
  };
  // An empty vname in a row means that no view is expected. The last rows cover an unlisted kind,
  // an empty one and one that is too short.
  for (const Case& c : cases) {
    const auto v = doc_kind_view(c.fetr);
    if (*c.vname == '\0') {
      EXPECT_FALSE(v) << c.fetr;
      continue;
    }
    // Fatal on purpose, because the next lines dereference the optional.
    ASSERT_TRUE(v) << c.fetr;
    EXPECT_EQ(v->vname, c.vname) << c.fetr;
    EXPECT_EQ(v->efld, c.efld) << c.fetr;
  }
}

TEST(DocWindowRules, TheHeaderColumnsAndTheTitleColumnAreLeftOut) {
  const std::string list = doc_loop_list("dela");
  EXPECT_EQ(list, ",tipd,fetr,fldo,nrdo,data,tl,lp,surs,dest,dema1,dela");
  // "NRDO" must match although the list is in lower case.
  for (const char* left : {"tipd", "NRDO", "dema1", "dela"})
    EXPECT_TRUE(in_comma_list(list, left)) << left;
  // "la" is also the tail of "dela", so this fails if names are matched as substrings and not as
  // whole entries.
  for (const char* shown : {"cant", "artnr", "denu", "la"})
    EXPECT_FALSE(in_comma_list(list, shown)) << shown;
}

TEST(DocWindowRules, AliasKeyTitleAndCascade) {
  const DocRef doc{"va", "FA ", 12};
  EXPECT_EQ(doc_alias(doc), "vaFA12");
  EXPECT_EQ(doc_alias({"re", "N R", 7}), "reNR7");
  // Case in the kind and the trailing blank in the form do not make a different document.
  EXPECT_EQ(doc_key(doc), doc_key({"VA", "FA", 12}));
  EXPECT_NE(doc_key(doc), doc_key({"va", "FA", 13}));
  // Both documents would read "vaF11" without separators, so this pins the bars in the key.
  EXPECT_NE(doc_key({"va", "F", 11}), doc_key({"va", "F1", 1}));
  EXPECT_EQ(doc_title(doc, "V ", "03.02.2026", "Alfa SRL   "), "[FAV12]/03.02.2026 Alfa SRL");
  // Places 0 and 1 both stand at the origin; place 3 gives (3 - 1) x 22 = 44.
  const std::pair<int, int> places[] = {{0, 0}, {1, 0}, {2, 22}, {3, 44}};
  for (auto [fnr, px] : places) EXPECT_EQ(doc_cascade(fnr), px) << fnr;
}

}  // namespace
}  // namespace grid
