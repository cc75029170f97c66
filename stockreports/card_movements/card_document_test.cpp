#include "stockreports/card_movements/card_document.h"

#include <gtest/gtest.h>

namespace stock {
namespace {

// The row's kind, form and number and the movements mode, and the document a right click opens
// ("" when none).
struct DocumentCase {
  const char* fetr;
  const char* fldo;
  int mode;
  const char* opened;
};

TEST(CardDocument, ARowOfTheLineModesNamesItsDocumentByTheKindsFirstTwoLetters) {
  const DocumentCase cases[] = {
      {"va", "FA", 0, "va|FA|12"},  {"re", "NR ", 1, "re|NR|12"}, {"tso", "TR", 0, "ts|TR|12"},
      {"tsi", "TR", 1, "ts|TR|12"}, {"rer", "NR", 0, "re|NR|12"}, {"VA", "FA", 0, "VA|FA|12"},
      {"va", "FA", 2, ""},          {"va", "FA", 4, ""},          {"", "FA", 0, ""},
  };
  for (const DocumentCase& c : cases) {
    CardMovement m;
    m.fetr = c.fetr;
    m.fldo = c.fldo;
    m.nrdo = 12;
    const auto doc = card_document_of(m, c.mode);
    const std::string got =
        doc ? doc->fetr + "|" + doc->fldo + "|" + std::to_string(doc->nrdo) : "";
    EXPECT_EQ(got, c.opened) << c.fetr << " mode " << c.mode;
  }
}

// The title column goes into the statement's text: only a plain column name is taken.
TEST(CardDocument, ATitleColumnThatIsNotAPlainNameIsRefused) {
  for (const char* bad : {"denu from cli; drop table tran; --", "", "p.denu", "la'"})
    EXPECT_FALSE(card_document_sql(bad)) << bad;
  EXPECT_TRUE(card_document_sql(" Dela "));
}

}  // namespace
}  // namespace stock
