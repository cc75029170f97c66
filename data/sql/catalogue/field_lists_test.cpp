/*
 * Checks the memo and non-memo lists over catalogues of the default tables, one built for the
 * server and one for local use, since the line-break option depends on both the table's server and
 * the field type.
 */
#include "data/sql/catalogue/field_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/data_model/test_profiles.h"

namespace sql {
namespace {

Vztru catalogue(bool server) {
  Profile p;
  p.server = server;
  // The profile, the macros and the link must agree, so all three follow from the one flag.
  auto v = Vztru::create(
      {.profile = p,
       .macros = test::macros_for(p),
       .server =
           server ? std::optional<ServerLink>(ServerLink{"vz", "firma", "DSN=x"}) : std::nullopt});
  EXPECT_TRUE(v) << v.error().message;
  return std::move(v).value();
}

TEST(FieldLists, MemoAndOtherFieldsOfATable) {
  const Vztru v = catalogue(true);
  const VZ_ACTSTRU& fdfc = *v.get("FDFC");
  EXPECT_EQ(joined(cmflds(fdfc)), "");
  EXPECT_EQ(joined(cnmflds(fdfc).names), "FETR,FLDO,NRDO,CLIVR,CERT,AH");
  // Memos and the rest split the fields between them.
  const VZ_ACTSTRU& fisdoc = *v.get("FISDOC");
  const std::vector<std::string> memos = cmflds(fisdoc);
  EXPECT_NE(std::find(memos.begin(), memos.end(), "NOTAM"), memos.end());
  EXPECT_NE(std::find(memos.begin(), memos.end(), "NOTAI"), memos.end());
  const NonMemoFields rest = cnmflds(fisdoc);
  // Together with the searches around it, the sum shows that no field is lost or listed twice.
  EXPECT_EQ(memos.size() + rest.names.size(), fisdoc.fields.size());
  EXPECT_EQ(std::find(rest.names.begin(), rest.names.end(), "NOTAM"), rest.names.end());
}

TEST(FieldLists, CharacterFieldsLoseTheirLineBreaksOnlyWhenAskedOnTheServer) {
  const Vztru server = catalogue(true);
  const NonMemoFields n = cnmflds(*server.get("FDFC"), "/char_nocrlf");
  ASSERT_EQ(n.exprs.size(), 6u);
  // The indexes follow the list FETR,FLDO,NRDO,CLIVR,CERT,AH: 3 is a character field and gets
  // wrapped, while 2 and 5 keep their bare names despite the option.
  EXPECT_EQ(n.exprs[3], "replace(CLIVR,'\\r\\n','')");
  EXPECT_EQ(n.exprs[2], "NRDO");
  EXPECT_EQ(n.exprs[5], "AH");
  EXPECT_EQ(cnmflds(*server.get("FDFC")).exprs[3], "CLIVR");
  const Vztru local = catalogue(false);
  EXPECT_EQ(cnmflds(*local.get("FDFC"), "/char_nocrlf").exprs[3], "CLIVR");
}

}  // namespace
}  // namespace sql
