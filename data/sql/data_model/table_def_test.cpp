/*
 * Exercises the step from a table definition plus a Profile to concrete text: holds decides which
 * switched parts apply, cstru joins the field groups and fills in their placeholders, and tags_of
 * expands the key macros. The definitions are small ones built in place, so a change to the real
 * tables does not touch these cases.
 */
#include "data/sql/data_model/table_def.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

// Stands in for the key-macro lookup handed to tags_of. The empty result marks a name as unknown,
// which the last test relies on when it asks for nk and k.
std::string macro(std::string_view name) {
  if (name == "tk") return "fetr+fldo+str(nrdo,7)";
  if (name == "tnk") return "ffn";
  if (name == "tk_pl") return "fetr+flpl+str(nrpl,7)";
  return {};
}

TEST(TableDef, SwitchesDecidePresence) {
  Profile ia;
  ia.variant = "IA";
  Profile lifo;
  lifo.dges = "lifo";
  Profile other;
  other.dges = "XYZ";
  Profile server;
  server.server = true;
  struct Row {
    When when;
    const Profile& profile;
    bool expected;
  } rows[] = {
      {When::always, other, true},   {When::server, server, true},
      {When::server, other, false},  {When::local, server, false},
      {When::variant_ia, ia, true},  {When::variant_ia, other, false},
      {When::variant_ik, ia, false}, {When::fifo, Profile{}, true},
      {When::fifo, lifo, false},     {When::lifo, lifo, true},
      {When::fifo, other, false},    {When::lifo, other, false},
  };
  // The fifo rows show that a default Profile counts as fifo, while XYZ is neither fifo nor lifo.
  for (const Row& r : rows) {
    EXPECT_EQ(holds(r.when, r.profile), r.expected) << int(r.when);
  }
}

TEST(TableDef, FieldListFollowsTheProfile) {
  const TableDef t{.name = "t",
                   .fields = {{"fetr C({kind}), prun N({prun}), lot C({lotwi})"},
                              {"prvp N(14.4)", When::variant_ia},
                              {"user C(10)", When::tranuser}}};
  Profile p;
  EXPECT_EQ(cstru(t, p), "fetr C(3), prun N(14.4), lot C(8)");
  p.server = true;
  p.bravon = true;
  p.lotwi = 10;
  // Lower case here and IA in the test above: both switch variant_ia on.
  p.variant = "ia";
  p.tranuser = true;
  EXPECT_EQ(cstru(t, p), "fetr C(2), prun N(18.8), lot C(10), prvp N(14.4), user C(10)");
}

TEST(TableDef, TagsTakeTheKeyMacros) {
  const TableDef t{.name = "fisdoc",
                   .tags = {{"&tnk", "&tk+str(No,4)", "", true},
                            {"ffnpl", "&tk_pl"},
                            {"sdrn", "sdrn", "", false, false, false, When::mobilscan}}};
  // The sdrn tag needs mobilscan, which a default Profile leaves off, so two of the three tags
  // remain.
  auto tags = tags_of(t, Profile{}, macro);
  ASSERT_TRUE(tags) << tags.error().message;
  ASSERT_EQ(tags->size(), 2u);
  EXPECT_EQ((*tags)[0].name, "ffn");
  EXPECT_EQ((*tags)[0].expr, "fetr+fldo+str(nrdo,7)+str(No,4)");
  EXPECT_TRUE((*tags)[0].primary);
  EXPECT_EQ((*tags)[1].expr, "fetr+flpl+str(nrpl,7)");
}

TEST(TableDef, AnUnknownMacroIsAnErrorNamingIt) {
  const TableDef t{.name = "stoc", .tags = {{"&nk", "&k"}}};
  auto tags = tags_of(t, Profile{}, macro);
  ASSERT_FALSE(tags);
  EXPECT_NE(tags.error().message.find("stoc"), std::string::npos);
  EXPECT_NE(tags.error().message.find("&nk"), std::string::npos);
}

}  // namespace
}  // namespace sql
