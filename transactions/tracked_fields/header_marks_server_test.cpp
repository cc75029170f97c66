// The stored side of the tracked header fields on the SQL back end: the value set from the
// server's query with its key bound, the schema from the catalogue, another station's change
// seen on the next check, and the changed fields written back and committed.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/tracked_fields/header_marks.h"

namespace trans {
namespace {

using rt::Value;

Value t(const char* s) { return Value::character(s); }

// Setting v directly acts as the user's typing. The same v also answers as the memory variable
// through the fixture's variable(), so the tracked memory value stays apart from it only because
// the controller keeps its own copy.
struct Box : TrackedControl {
  std::string name;
  Value v;
  Box(std::string n, Value value) : name(std::move(n)), v(std::move(value)) {}
  std::string bound() const override { return name; }
  bool is_textbox() const override { return true; }
  Value value() const override { return v; }
  void set_value(const Value& x) override { v = x; }
};

class MariaDbHeaderMarks : public ::testing::Test {
 protected:
  // The order matters: the firm must be installed before Vztru is created, link is built from
  // *vztru, and marks keeps a pointer to *link. All three are fixture members, so that pointer
  // holds for the whole test.
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(ServerLink{env, sqs, *vztru});
    marks.set_server(&*link);
    firm.header("va", "FA", 5);
    // disc and nota get the values the two boxes start with, so a first CHECK finds no difference;
    // flpl has no box and shows whether a write touches untracked fields.
    firm.exec("update fisdoc set disc = 3, nota = 'VECHE', flpl = 'OP' where nrdo = 5");
  }
  std::optional<Value> variable(std::string_view n) {
    for (Box* b : {&disc, &nota}) {
      if (b->name == n) return b->v;
    }
    return std::nullopt;
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  HeaderMarks marks{session};
  Box disc{"disc", Value::numeric(3)}, nota{"nota", t("VECHE")};
};

// Both documents carry number 5, so a query keyed on nrdo alone could return the AV row's disc of
// 8 instead of 3.
TEST_F(MariaDbHeaderMarks, TheValueSetComesFromTheServersRowOfItsKey) {
  firm.header("va", "AV", 5);  // the same number in another form
  firm.exec("update fisdoc set disc = 8 where fldo = 'AV'");
  FDM set("va", "FA", 5, "tv");
  set.INI("disc,nota,flpl");
  auto schema = marks.schema(set);
  ASSERT_TRUE(schema) << schema.error().message;
  EXPECT_EQ((*schema)[0].type, 'N');
  auto read = marks.read(set, {});
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_TRUE(*read);
  EXPECT_EQ(set.value("disc")->number(), rt::Decimal(3));
  // The blank after VECHE is expected because the value comes back padded to the field's width.
  EXPECT_EQ(set.value("nota")->text().substr(0, 6), "VECHE ");

  // A document without a header is a successful result holding false, unlike the refused field
  // name below, which is an error.
  FDM none("va", "FA", 6, "tv");
  none.INI("disc");
  auto missing = marks.read(none, {});
  ASSERT_TRUE(missing) << missing.error().message;
  EXPECT_FALSE(*missing);

  FDM hostile("va", "FA", 5, "tv");
  hostile.INI("disc,nota from fisdoc union select 1 --");
  auto refused = marks.read(hostile, {});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("union"), std::string::npos);
}

TEST_F(MariaDbHeaderMarks, AnotherStationsChangeShowsAndTheWindowsChangeIsWritten) {
  FDMS fdms(
      messages,
      [this](std::string_view n) -> std::optional<Value> {
        auto v = marks.stored("va", "FA", 5, n);
        EXPECT_TRUE(v) << v.error().message;
        // A failed read is reported by the EXPECT above and then passed on as nullopt, on which
        // CHECK keeps the stored value it had.
        return v ? *v : std::nullopt;
      },
      [this](std::string_view n) { return variable(n); });
  fdms.fREADWH({&disc, &nota});
  EXPECT_EQ(fdms.CHECK(), 0);
  firm.exec("update fisdoc set disc = 7 where nrdo = 5");  // another station
  EXPECT_EQ(fdms.fSHOW(), 1);
  // Stored 7, memory 3 and control 3 give abb: the window agrees with its memory and the header
  // alone has moved.
  EXPECT_EQ(fdms.ex()[0]->et(), FieldState::abb);

  // The control now differs from the memory value VECHE, which makes nota the one field fgath has
  // to write.
  nota.v = t("NOUA");
  auto wrote = marks.fgath(fdms, "va", "FA", 5, [this](std::string_view n) { return variable(n); });
  ASSERT_TRUE(wrote) << wrote.error().message;
  EXPECT_TRUE(*wrote);
  EXPECT_EQ(firm.one("select nota from fisdoc where nrdo = 5"), "NOUA");
  EXPECT_EQ(firm.one("select flpl from fisdoc where nrdo = 5"), "OP");
  // The other station's disc stays: the window did not change it.
  EXPECT_EQ(firm.one("select disc = 7 from fisdoc where nrdo = 5"), "1");
  // Memory is taken again from the boxes and the stored values are reread: nota is NOUA on all
  // sides, while disc is 3 in the window against 7 in the header.
  EXPECT_EQ(fdms.WRFISDOC(), 1);  // disc still shows the window's older value
  EXPECT_EQ(fdms.ch(), (std::vector<std::string>{"disc"}));

  // A fresh change is needed here, since fgath answers false rather than an error when the window
  // changed nothing.
  nota.v = t("ALTA");
  auto gone = marks.fgath(fdms, "va", "FA", 9, [this](std::string_view n) { return variable(n); });
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.error().message.find("va FA 9"), std::string::npos) << gone.error().message;
  EXPECT_EQ(firm.one("select nota from fisdoc where nrdo = 5"), "NOUA");
}

}  // namespace
}  // namespace trans
