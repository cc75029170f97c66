/*
 * Tests the password gate and the write-through on local tables, with no server helper. Each test
 * starts from a shared table of three rows and a firm table of two, in separate folders. A test
 * changes the firm row first, then calls the writer as the picker would after an edit. The shared
 * file is read back by a second session as a string of T and F, one letter per row in record
 * order.
 */
#include "data/kind_rules/kind_table_edit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/table_opening/folder_roles.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::Value;

struct Row {
  const char* cdetr;
  const char* cdotr;
  const char* tipd;
  bool vldat, vlbloc, tampon, astazi, initial;
};

// The three key fields are 3, 2 and 1 wide, so a cc key has six positions, with the kind "va"
// padded by one blank.
const std::vector<rt::dbf::FieldSpec> kFields = {
    {"cdetr", 'C', 3},  {"cdotr", 'C', 2},  {"tipd", 'C', 1},   {"vldat", 'L', 1},
    {"vlbloc", 'L', 1}, {"tampon", 'L', 1}, {"astazi", 'L', 1}, {"initial", 'L', 1}};

class KindTableEdits : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string root = dir().string() + "/";
    for (const char* d : {"date", "firma"}) fs::create_directories(root + d);
    folders_.set(FolderRole::dpath, root + "date");
    folders_.set(FolderRole::ppath, root + "firma");
    shared_ = root + "date/fetr_.dbf";
    {
      // This session ends with the block, so it no longer has the shared file open when the
      // writers open it through session_.
      rt::Session s;
      make(s, shared_,
           {{"va", "FA", "A", true, false, false, false, false},
            {"va", "AV", "A", true, true, false, false, false},
            {"re", "NI", "A", false, false, false, false, true}});
    }
    // va/FA/A has a twin in the shared table. va/BF/A has none and serves the test of the missing
    // twin.
    make(session_, root + "firma/fetr.dbf",
         {{"va", "FA", "A", true, false, false, false, false},
          {"va", "BF", "A", false, false, false, false, false}});
  }

  void make(rt::Session& s, const std::string& path, const std::vector<Row>& rows) {
    auto a = s.create_table(path, kFields);
    ASSERT_TRUE(a);
    const std::string alias = (*a)->alias();
    for (const Row& r : rows)
      ASSERT_TRUE(s.insert_into(alias, {{"cdetr", Value::character(r.cdetr)},
                                        {"cdotr", Value::character(r.cdotr)},
                                        {"tipd", Value::character(r.tipd)},
                                        {"vldat", Value::logical(r.vldat)},
                                        {"vlbloc", Value::logical(r.vlbloc)},
                                        {"tampon", Value::logical(r.tampon)},
                                        {"astazi", Value::logical(r.astazi)},
                                        {"initial", Value::logical(r.initial)}}));
    // Tag cc carries the expression by which ftfldv seeks, so both tables are indexed alike.
    rt::cdx::TagSpec cc;
    cc.expression = "cdetr+cdotr+tipd";
    cc.tag = "cc";
    ASSERT_TRUE((*a)->index_on(cc));
  }

  // The logical `field` of every row of the shared copy, read by a session of its own.
  std::string shared_column(const char* field) {
    rt::Session s;
    auto a = s.use(shared_);
    // EXPECT is used here because the ASSERT macros need a function returning void.
    EXPECT_TRUE(a);
    std::string out;
    for (int32_t n = 1; n <= static_cast<int32_t>((*a)->reccount()); ++n) {
      EXPECT_TRUE((*a)->go(n));
      out += (*a)->value(std::string_view(field))->logical() ? 'T' : 'F';
    }
    return out;
  }

  // Leaves the firm copy on the changed row, which is the row ftfldv then reads. It works through
  // the area pointer and does not select the area.
  void set_firm(int32_t recno, const char* field, bool v) {
    rt::WorkArea* f = session_.area("fetr");
    ASSERT_TRUE(f->go(recno));
    ASSERT_TRUE(f->replace({{field, Value::logical(v)}}));
  }

  FolderRoles folders_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  TableOpeners openers_{session_, folders_, messages_};
  // The server member keeps its null default, so server_update returns at once.
  KindTableEdit edit_{session_, messages_, openers_};
  std::string shared_;
};

TEST_F(KindTableEdits, TheSwitchColumnsOpenOnlyAfterThePasswordAndEnterStopsClosing) {
  KeyBindings keys{{"ENTER", "close"}, {"CTRL+ENTER", "eekeres"}};
  OperationPasswords pw;
  bool allow = false;
  // allow is captured by reference, so changing it later turns the same policy from refusal to
  // consent.
  pw.plcy_pw = [&](const PwCall&) { return allow; };
  EXPECT_FALSE(ftfldwh(edit_));
  EXPECT_FALSE(eekeres(edit_, pw, "tarvelw", keys));
  EXPECT_FALSE(ftfldwh(edit_));
  // A refused password must leave the Enter binding in place.
  EXPECT_EQ(keys.count("ENTER"), 1u);
  allow = true;
  EXPECT_TRUE(eekeres(edit_, pw, "tarvelw", keys));
  EXPECT_TRUE(ftfldwh(edit_));
  EXPECT_EQ(keys.count("ENTER"), 0u);
}

TEST_F(KindTableEdits, AnEditedSwitchIsWrittenThroughToItsTwinOnly) {
  // An unrelated cursor is selected, so the check after the edit can tell whether the selection
  // came back.
  ASSERT_TRUE(session_.create_cursor("caller", "x N(1)"));
  const int caller = session_.selected();
  set_firm(1, "tampon", true);
  ASSERT_TRUE(ftfldv(edit_, "tampon"));
  EXPECT_EQ(session_.selected(), caller);
  EXPECT_EQ(shared_column("tampon"), "TFF");
  set_firm(1, "vldat", false);
  // The upper-case name checks that the column is lowered before it is compared.
  ASSERT_TRUE(ftfldv(edit_, "VLDAT"));
  EXPECT_EQ(shared_column("vldat"), "FTF");
  EXPECT_TRUE(session_.used("fetr_")) << "the shared copy stays open for the next edit";
  EXPECT_TRUE(messages_.texts("ww").empty() ||
              messages_.texts("ww")[0].find("Nu se pot") == std::string::npos);
}

TEST_F(KindTableEdits, InitialStaysInTheFirmCopy) {
  set_firm(1, "initial", true);
  ASSERT_TRUE(ftfldv(edit_, "initial"));
  // This is the starting content: the T belongs to the third row, and the first stays F although
  // its firm twin is now true.
  EXPECT_EQ(shared_column("initial"), "FFT");
  EXPECT_TRUE(session_.area("fetr")->value("initial")->logical());
}

TEST_F(KindTableEdits, AFormWithoutATwinIsReportedAndKeepsItsNewValueInTheFirmCopy) {
  set_firm(2, "astazi", true);
  ASSERT_TRUE(ftfldv(edit_, "astazi"));
  EXPECT_EQ(shared_column("astazi"), "FFF");
  bool shown = false;
  for (const auto& t : messages_.texts("ww"))
    if (t.find("Nu se pot actualiza schimbarile pe server..") != std::string::npos) shown = true;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(session_.area("fetr")->value("astazi")->logical());
}

TEST_F(KindTableEdits, TheFirmWideSwitchReachesEveryUnlockedRow) {
  ASSERT_TRUE(wrvldat(edit_, false));
  // The column starts as TTF. Row 1 turns false, the locked row 2 keeps its T, and row 3 was
  // already false.
  EXPECT_EQ(shared_column("vldat"), "FTF");
  EXPECT_FALSE(session_.used("fetr_"));
  // The first call closed fetr_, so this one also shows that it is opened again.
  ASSERT_TRUE(wrvldat(edit_, true));
  EXPECT_EQ(shared_column("vldat"), "TTT");
}

}  // namespace
}  // namespace data
