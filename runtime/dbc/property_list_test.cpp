#include "runtime/dbc/property_list.h"

#include <gtest/gtest.h>

namespace rt::dbc {
namespace {

// The property memo of table "types" in the peer container.
const std::string kTypesTable(
    "\x08\x00\x00\x00\x01\x00\x02\x01"
    "\x11\x00\x00\x00\x01\x00\x01types.dbf\x00"
    "\x0f\x00\x00\x00\x01\x00\x14type_id\x00",
    40);

TEST(PropertyList, ReadsAndWritesThePlatformBytes) {
  auto p = PropertyList::decode(kTypesTable, "types");
  ASSERT_TRUE(p.is_ok()) << p.error().message;
  EXPECT_EQ(p->flag(prop::kClass), true);
  EXPECT_EQ(p->text(prop::kPath), "types.dbf");
  EXPECT_EQ(p->text(prop::kPrimaryKey), "type_id");
  EXPECT_FALSE(p->has(prop::kSql));
  EXPECT_EQ(p->encode(), kTypesTable);

  PropertyList built;
  built.set_flag(prop::kClass, true);
  built.set_text(prop::kPath, "types.dbf");
  built.set_text(prop::kPrimaryKey, "type_id");
  EXPECT_EQ(built.encode(), kTypesTable);
}

TEST(PropertyList, NumbersAreFourBytesMostSignificantFirst) {
  const std::string version("\x0b\x00\x00\x00\x01\x00\x18\x00\x00\x00\x0a", 11);
  auto p = PropertyList::decode(version, "Database");
  ASSERT_TRUE(p.is_ok());
  EXPECT_EQ(p->number(prop::kVersion), 10);
  PropertyList q;
  q.set_number(prop::kVersion, 10);
  EXPECT_EQ(q.encode(), version);
  q.set_number(prop::kVersion, 11);  // replaces, keeps one
  EXPECT_EQ(q.encode().size(), version.size());
}

TEST(PropertyList, DamagedListsNameTheObject) {
  const std::string cases[] = {
      std::string("\x08\x00\x00", 3),                      // header cut
      std::string("\x09\x00\x00\x00\x01\x00\x02\x01", 8),  // runs past the end
      std::string("\x03\x00\x00\x00\x01\x00\x02\x01", 8),  // shorter than its header
      kTypesTable + std::string("\x20\x00\x00\x00\x01\x00", 6),
  };
  for (const std::string& c : cases) {
    auto p = PropertyList::decode(c, "x.dbc, object 6 (Table types)");
    ASSERT_FALSE(p.is_ok()) << c.size();
    EXPECT_EQ(p.error().number, err::kTableDamaged);
    EXPECT_NE(p.error().message.find("object 6 (Table types)"), std::string::npos);
  }
}

}  // namespace
}  // namespace rt::dbc
