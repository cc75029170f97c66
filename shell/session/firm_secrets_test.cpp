/*
 * Runs the sealing against a real vzini.dbf in a temporary folder, once where it succeeds and once
 * where it must leave the table alone. The fixture's helpers write and read the table through
 * short-lived sessions of their own, so the checks see what is on disk and not what the session
 * under test holds.
 */
#include "shell/session/firm_secrets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

constexpr const char* kCs = "DSN=firma;UID=ion;PWD=s3cret;DATABASE=firma;";

class FirmSecretsTest : public tst::TempDirTest {
 protected:
  void settings(int cs_width, const std::string& cs, const std::string& mpath) {
    rt::Session s;
    auto a = s.create_table(file("vzini.dbf"),
                            {{"firma", 'C', 20}, {"cs", 'C', cs_width}, {"mpath", 'C', 60}});
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("vzini", {{"firma", Value::character("Alfa")},
                                        {"cs", Value::character(cs)},
                                        {"mpath", Value::character(mpath)}}));
  }
  std::string field(const char* name) {
    rt::Session s;
    auto a = s.use(file("vzini.dbf"));
    EXPECT_TRUE(a);
    if (!a) return {};
    return std::string(rt::trim_blanks((*a)->value(name)->text()));
  }
  // The raw file is compared, so a password left anywhere in it is found, not just one in the
  // current record.
  std::string bytes() {
    std::ifstream in(file("vzini.dbf"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  lib::SecretStore secrets{lib::SettingsKey::of({9}), "tarvel.key"};
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(FirmSecretsTest, ClearStringsAreSealedOnFirstReadInColumnsWidenedForThem) {
  // The clear string has 44 characters and fits C(60); its sealed form does not, so this also runs
  // the widening.
  settings(60, kCs, kCs);
  ASSERT_TRUE(seal_firm_connections(session, messages, dir().string(), secrets));
  EXPECT_EQ(bytes().find("s3cret"), std::string::npos);
  for (const char* column : {"cs", "mpath"}) {
    auto opened = secrets.reveal_connection(field(column));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->plain, kCs) << column;
    // Shows that the value read back was stored sealed and not merely equal to the original.
    EXPECT_FALSE(opened->was_clear);
  }
  // The widening must keep the data of the other columns.
  EXPECT_EQ(field("firma"), "Alfa");
  // Sealed once: a second start writes nothing.
  const std::string before = bytes();
  ASSERT_TRUE(seal_firm_connections(session, messages, dir().string(), secrets));
  EXPECT_EQ(bytes(), before);
  EXPECT_TRUE(session.aused().empty());
}

TEST_F(FirmSecretsTest, WhatCannotBeSealedNowStaysAsItWas) {
  struct Case {
    const char* what;
    bool held;  // another station has the table open
    bool keyed;
    bool fails;
  };
  const Case cases[] = {
      {"table held by another station", true, true, true},
      {"no key", false, false, false},
  };
  for (const Case& c : cases) {
    // Makes the table anew for each case, with only `cs` filled.
    settings(60, kCs, "");
    const std::string before = bytes();
    std::unique_ptr<rt::dbf::Table> other;
    if (c.held)
      other = std::move(rt::dbf::Table::open(file("vzini.dbf"), rt::dbf::OpenMode::Shared).value());
    const lib::SecretStore none = lib::SecretStore::without_key("tarvel.key", {});
    rt::Status st =
        seal_firm_connections(session, messages, dir().string(), c.keyed ? secrets : none);
    EXPECT_EQ(!st, c.fails) << c.what;
    if (!st) {
      // `cs` comes first in the column list and is too narrow, so it is the column the error
      // names.
      EXPECT_NE(st.error().message.find("vzini.dbf.cs"), std::string::npos) << st.error().message;
      EXPECT_EQ(st.error().message.find("s3cret"), std::string::npos);
    }
    // Released before the file is read back and before the next round creates the table again.
    other.reset();
    EXPECT_EQ(bytes(), before) << c.what;
    EXPECT_EQ(field("cs"), kCs) << c.what;
  }
}

}  // namespace
}  // namespace shell
