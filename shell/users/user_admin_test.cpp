/*
 * Runs UserAdmin and the logon-script functions against a real users.dbf in a temporary folder.
 * The fixture builds five users, opens the table shared and hands out a UserAdmin for a chosen
 * editor; the scripted messages record what was shown and supply the answers to questions.
 * Outcomes are checked by reading the rows back from the table, so a refusal must also leave the
 * stored row alone. Rebuilding the table replaces the open work area, so a UserAdmin is made anew
 * after it.
 */
#include "shell/users/user_admin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/session/session_slot.h"
#include "shell/users/employees.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// The last status-line message.
std::string last(const lib::ScriptedMessages& m) {
  // With nothing shown this gives an empty string, so a check on the start of the message fails
  // cleanly instead of reading the back of an empty vector.
  const auto all = m.texts("ww");
  return all.empty() ? std::string() : all.back();
}

using rt::Value;
namespace fs = std::filesystem;

// One user for make(). The password is given in plain text and hashed there; an empty one leaves
// the column blank instead of holding the hash of an empty password.
struct Row {
  const char* name;
  int level;
  const char* pw = "";
  const char* ugrup = "";
};

// The shared table, session and scripted messages. `users` points into `session` and is replaced
// by make(), so neither a reference to *users nor a UserAdmin built on it may be used past the
// next make().
class UserAdminTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // ADM and ADM2 share level 2 so that equals can be tested: a neighbour of the same level is
    // out of reach, while U3 and U5 lie below both.
    make({{"ROOT", 1, "R1"}, {"ADM", 2}, {"ADM2", 2}, {"U3", 3, "", "vanzari"}, {"U5", 5}});
  }

  // Replaces users.dbf with the given rows. A narrower `pw_width` imitates a table whose password
  // column cannot hold the hashed form. The ASSERT macros return from make() alone, not from the
  // test that called it.
  void make(const std::vector<Row>& rows, int pw_width = data::kStoredFormWidth) {
    // The old table must be closed before its file is removed and created again.
    session.close_all();
    fs::remove(file("users.dbf"));
    auto t = session.create_table(file("users.dbf"), {{"name", 'C', 10},
                                                      {"pw", 'C', pw_width},
                                                      {"level", 'N', 1},
                                                      {"usfont", 'C', 40},
                                                      {"ugrup", 'C', 30},
                                                      {"ppdir", 'C', 40},
                                                      {"protpath", 'C', 25}});
    ASSERT_TRUE(t);
    for (const Row& r : rows) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"name", Value::character(r.name)},
                                 {"pw", Value::character(r.pw[0] ? data::upwhash(r.pw) : "")},
                                 {"level", Value::numeric(rt::Decimal(r.level))},
                                 {"ugrup", Value::character(r.ugrup)}}));
    }
    session.close_all();
    // The table is opened again in shared mode, and this is the area that the tests and their
    // UserAdmin work on.
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = session.use(file("users.dbf"), o);
    ASSERT_TRUE(a);
    users = *a;
  }

  // `level` is the level at the opening of the window. It may differ from the one in the table,
  // which a test can change afterwards.
  UserAdmin admin(const char* name, int level) {
    return UserAdmin(app, session, messages, *users, Editor{name, level});
  }

  // Reads the whole table afresh, so it sees what was written and not what an object remembers.
  // Rows marked for deletion are found too, with their mark.
  UserRow stored(const char* name) {
    auto rows = read_users(*users);
    EXPECT_TRUE(rows);
    for (const UserRow& r : *rows) {
      if (r.name == name) return r;
    }
    // ASSERT macros need a void function, so a missing name is recorded as a failure and a default
    // row is returned.
    ADD_FAILURE() << name;
    return {};
  }

  int32_t recno_of(const char* name) { return stored(name).recno; }

  // An edit that changes nothing but the level: the other fields repeat the stored row and
  // pw_edited stays false. The employee fields stay empty until a test sets them.
  UserEdit edit_of(const char* name, int level) {
    const UserRow r = stored(name);
    UserEdit e;
    e.name = r.name;
    e.level = level;
    e.ugrup = r.ugrup;
    e.usfont = r.usfont;
    e.ppdir = r.ppdir;
    return e;
  }

  std::vector<std::string> names(const std::vector<UserRow>& rows) {
    std::vector<std::string> out;
    for (const UserRow& r : rows) out.push_back(r.name);
    return out;
  }

  App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  rt::WorkArea* users = nullptr;
};

// Who reaches which row, from the list, by a typed name and by a write.
TEST_F(UserAdminTest, AnEditorReachesHisOwnRowAndTheRowsBelowHimOnly) {
  struct Case {
    const char* editor;
    int level;
    const char* target;
    bool reach;
  };
  // A row is reached when it is the editor's own or has a greater level number: ADM (2) reaches U3
  // (3) and himself, but neither ROOT (1) nor ADM2 (2).
  const Case cases[] = {
      {"ROOT", 1, "ROOT", true},  {"ROOT", 1, "ADM", true},  {"ADM", 2, "ROOT", false},
      {"ADM", 2, "ADM", true},    {"ADM", 2, "ADM2", false}, {"ADM", 2, "U3", true},
      {"U3", 3, "ADM", false},    {"U3", 3, "U5", true},     {"U5", 5, "U3", false},
      {"NOBODY", 0, "U5", false},  // no level: the first start reaches nothing here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + "->" + c.target);
    UserAdmin a = admin(c.editor, c.level);
    const auto listed = names(a.reachable());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), c.target) != listed.end(), c.reach);
    EXPECT_EQ(a.namev(c.target).has_value(), c.reach);
    EXPECT_EQ(a.load(recno_of(c.target)).has_value(), c.reach);
    // Taken before the write, to prove that a refused edit left the row as it was.
    const UserRow before = stored(c.target);
    // Level 6 is a valid gift from each editor here who has a level, even to himself, so a refusal
    // of those editors comes from the reach of the row and not from the level typed.
    UserEdit e = edit_of(c.target, 6);
    e.ppdir = "ZZ";
    e.pw_edited = true;
    e.pw = e.pwc = "NOUA";
    messages.clear();
    const bool wrote = a.schimba(e);
    EXPECT_EQ(wrote, c.reach);
    const UserRow after = stored(c.target);
    if (!c.reach) {
      EXPECT_EQ(after.ppdir, before.ppdir);
      EXPECT_EQ(after.pw, before.pw);
      EXPECT_EQ(after.level, before.level);
      EXPECT_FALSE(messages.shown().empty());
    } else {
      EXPECT_EQ(after.ppdir, "ZZ");
      EXPECT_TRUE(data::upwok("NOUA", after.pw));
    }
    // After a successful edit the target stands at level 6 and is still reachable, as his own row
    // or as one below, so the mark must follow the same rule.
    EXPECT_EQ(a.mark_deleted(recno_of(c.target), true), c.reach);
    EXPECT_EQ(stored(c.target).deleted, c.reach);
    ASSERT_TRUE(users->recall(rt::Scope::all()));
    // The edit changed level, folder and password, so the next case starts from a rebuilt table.
    make({{"ROOT", 1, "R1"}, {"ADM", 2}, {"ADM2", 2}, {"U3", 3, "", "vanzari"}, {"U5", 5}});
  }
}

TEST_F(UserAdminTest, TheLevelGivenMustStayBelowTheEditor) {
  struct Case {
    const char* editor;
    int editor_level;
    const char* target;
    int level;
    bool ok;
  };
  // Own row: the number may stay or grow (ADM 2 to 2 or 4). Another's row: it must be greater, so
  // ADM may give U3 level 3 but not 2. Numbers outside 1 to 6 are refused even to root, as 0 and 7
  // show.
  const Case cases[] = {
      {"ADM", 2, "U3", 2, false},  // not his own equal
      {"ADM", 2, "U3", 1, false},   {"ADM", 2, "U3", 3, true},   {"ADM", 2, "ADM", 2, true},
      {"ADM", 2, "ADM", 4, true},  // lowering himself
      {"U3", 3, "U3", 2, false},   // raising himself
      {"ROOT", 1, "ADM", 1, false}, {"ROOT", 1, "U5", 7, false}, {"ROOT", 1, "U5", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + "->" + c.target + " " + std::to_string(c.level));
    UserAdmin a = admin(c.editor, c.editor_level);
    const int before = stored(c.target).level;
    messages.clear();
    // Starts on another box, so finding Level afterwards proves that schimba set it.
    LoginFocus focus = LoginFocus::Name;
    EXPECT_EQ(a.schimba(edit_of(c.target, c.level), &focus), c.ok);
    EXPECT_EQ(stored(c.target).level, c.ok ? c.level : before);
    if (!c.ok) {
      EXPECT_EQ(focus, LoginFocus::Level);
      EXPECT_EQ(last(messages).find(kWrongLevel), 0u) << last(messages);
    }
    make({{"ROOT", 1, "R1"}, {"ADM", 2}, {"ADM2", 2}, {"U3", 3, "", "vanzari"}, {"U5", 5}});
  }
}

TEST_F(UserAdminTest, TheEditorsLevelIsTheTablesNotTheSessionsVariable) {
  UserAdmin a = admin("ADM", 2);
  // Loading another row changes the session's ulevel; the editor stays.
  ASSERT_TRUE(a.namev("U5"));
  // namev loaded U5 into the session, so the session now says 5 while the editor is still ADM at
  // level 2.
  EXPECT_EQ(app.ulevel(), 5);
  EXPECT_FALSE(a.schimba(edit_of("ROOT", 3)));
  // A root lowers the administrator meanwhile: his window gives him no more than level 4.
  ASSERT_TRUE(users->go(recno_of("ADM")));
  // The table is changed behind the window's back; `a` was built with level 2 and must notice the
  // 4.
  ASSERT_TRUE(users->replace({{"level", Value::numeric(rt::Decimal(4))}}));
  EXPECT_EQ(a.editor().level, 4);
  // U3 has level 3, which is no longer below an editor of level 4. U5 at level 5 still is, and may
  // be given 6.
  EXPECT_FALSE(a.schimba(edit_of("U3", 4)));
  EXPECT_EQ(stored("U3").level, 3);
  EXPECT_TRUE(a.schimba(edit_of("U5", 6)));
  // His row removed: he reaches nothing.
  ASSERT_TRUE(users->go(recno_of("ADM")));
  // The row is marked, not physically removed, and that is enough to leave the editor without a
  // level.
  ASSERT_TRUE(users->delete_records());
  EXPECT_TRUE(a.reachable().empty());
  EXPECT_FALSE(a.schimba(edit_of("U5", 6)));
}

TEST_F(UserAdminTest, ThePasswordStaysUnlessABoxWasEdited) {
  UserAdmin a = admin("ROOT", 1);
  const std::string before = stored("ROOT").pw;
  UserEdit e = edit_of("ROOT", 1);
  // The boxes are empty here, but with pw_edited false that does not mean an empty password: the
  // stored hash must stay the same.
  ASSERT_TRUE(a.schimba(e));
  EXPECT_EQ(stored("ROOT").pw, before);
  // Different boxes: refused, nothing written, the password not in the message.
  e.pw_edited = true;
  e.pw = "SECRET1";
  e.pwc = "SECRET2";
  // A new folder goes along with the mismatched passwords, to show that the refusal covers the
  // whole row and not just the password.
  e.ppdir = "F1";
  LoginFocus focus = LoginFocus::Name;
  EXPECT_FALSE(a.schimba(e, &focus));
  EXPECT_EQ(focus, LoginFocus::Confirmation);
  EXPECT_EQ(stored("ROOT").pw, before);
  EXPECT_EQ(stored("ROOT").ppdir, "");
  for (const auto& s : messages.shown()) EXPECT_EQ(s.text.find("SECRET"), std::string::npos);
  // Blanks at the ends do not count; both emptied: no password.
  e.pwc = " SECRET1 ";
  ASSERT_TRUE(a.schimba(e));
  EXPECT_TRUE(data::upwok("SECRET1", stored("ROOT").pw));
  // With pw_edited still true, two empty boxes are a real change: the old password stops working
  // and the empty one is accepted.
  e.pw = e.pwc = "";
  ASSERT_TRUE(a.schimba(e));
  EXPECT_TRUE(data::upwok("", stored("ROOT").pw));
  EXPECT_FALSE(data::upwok("SECRET1", stored("ROOT").pw));
}

TEST_F(UserAdminTest, ANarrowPasswordColumnKeepsThePasswordAndWritesTheRest) {
  // Ten characters are too few for the hashed form.
  make({{"ROOT", 1}, {"U3", 3}}, 10);
  UserAdmin a = admin("ROOT", 1);
  UserEdit e = edit_of("U3", 4);
  e.pw_edited = true;
  e.pw = e.pwc = "NOUA";
  // The edit counts as written although the password was left out: the level goes from 3 to 4, the
  // password column stays blank and the message asks for the table structure to be updated.
  ASSERT_TRUE(a.schimba(e));
  EXPECT_EQ(stored("U3").level, 4);
  EXPECT_EQ(stored("U3").pw, "");
  EXPECT_NE(last(messages).find("Actualizare structuri la users.dbf"), std::string::npos);
  NewUser n;
  n.name = "NOU";
  n.level = 3;
  // Adding is stricter than editing: level 3 is allowed to root and no password is given, yet the
  // narrow column refuses the user and the table keeps its two rows.
  EXPECT_FALSE(a.adauga(n));
  EXPECT_EQ(read_users(*users)->size(), 2u);
}

TEST_F(UserAdminTest, OnlyRootAndAdministratorsWriteTheGroupAndOnlyRootTheEmployeeName) {
  ASSERT_TRUE(create_angajati(session, dir().string()));
  {
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    // The employees need an area of their own, since the users area stays in use through the loop.
    o.in = 0;
    auto emp = session.use(file("angajati.dbf"), o);
    ASSERT_TRUE(emp);
    // Two employees with the same data, so a write that strayed beyond the edited user's row would
    // show on U3.
    for (const char* u : {"U3", "U5"}) {
      ASSERT_TRUE((*emp)->append_blank());
      ASSERT_TRUE((*emp)->replace({{"uname", Value::character(u)},
                                   {"name", Value::character("Ion Pop")},
                                   {"cnp", Value::character("1")}}));
    }
  }
  struct Case {
    const char* editor;
    int level;
    bool group, identity, name;
  };
  const Case cases[] = {
      {"ROOT", 1, true, true, true}, {"ADM", 2, true, true, false}, {"U3", 3, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    UserAdmin a = admin(c.editor, c.level);
    // U5 is below the three editors and 6 is a level they may all give, so schimba succeeds each
    // time; columns an editor may not write are skipped without failing the edit.
    UserEdit e = edit_of("U5", 6);
    e.ugrup = std::string("G") + c.editor;
    e.cnp = "999";
    // The name differs per editor (NROOT, NADM, NU3), so a name left by an earlier case cannot
    // pass for a new write, and it needs no reset below.
    e.aname = std::string("N") + c.editor;
    ASSERT_TRUE(a.schimba(e));
    EXPECT_EQ(stored("U5").ugrup == e.ugrup, c.group);
    rt::WorkArea* emp = session.area("angajati");
    ASSERT_TRUE(emp);
    const Employee got = active_employee(*emp, "U5");
    EXPECT_EQ(got.cnp == "999", c.identity);
    EXPECT_EQ(got.name == e.aname, c.name);
    EXPECT_EQ(active_employee(*emp, "U3").cnp, "1");  // only the row of that user
    // The row is put back by hand because make() would close the employees area as well.
    ASSERT_TRUE(users->go(recno_of("U5")));
    ASSERT_TRUE(users->replace(
        {{"level", Value::numeric(rt::Decimal(5))}, {"ugrup", Value::character("")}}));
    ASSERT_TRUE(emp->replace({{"cnp", Value::character("1")}}, rt::Scope::all()));
  }
}

TEST_F(UserAdminTest, ANewUserIsBelowHisCreatorAndRootOnlyOnTheFirstInstallation) {
  struct Case {
    const char* creator;
    int level;
    bool first_installation;
    int new_level;
    bool added;
  };
  // The creator without a level is tried twice on an empty table: the empty table alone does not
  // permit a root, the first-installation flag does.
  const Case cases[] = {
      {"ADM", 2, false, 3, true},
      {"ADM", 2, false, 2, false},
      {"ADM", 2, false, 1, false},
      {"ROOT", 1, false, 1, false},
      {"ROOT", 1, false, 2, true},
      {"", 0, false, 1, false},  // an editor without a level is not the first installation
      {"", 0, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.creator) + " " + std::to_string(c.new_level));
    // Must come before admin(), which binds to the area that make() opens.
    if (c.level == 0) make({});
    UserAdmin a = admin(c.creator, c.level);
    NewUser n;
    n.name = "NOU";
    n.password = n.confirmation = "P1";
    n.level = c.new_level;
    n.ugrup = "G";
    EXPECT_EQ(a.adauga(n, c.first_installation), c.added);
    auto rows = read_users(*users);
    ASSERT_TRUE(rows);
    // stored() would fail the test for an absent name, and here absence is a valid outcome.
    const bool present =
        std::any_of(rows->begin(), rows->end(), [](const UserRow& r) { return r.name == "NOU"; });
    EXPECT_EQ(present, c.added);
    if (c.added) {
      EXPECT_EQ(stored("NOU").level, c.new_level);
      EXPECT_TRUE(data::upwok("P1", stored("NOU").pw));
    }
    make({{"ROOT", 1, "R1"}, {"ADM", 2}, {"ADM2", 2}, {"U3", 3, "", "vanzari"}, {"U5", 5}});
  }
  // A name that exists already.
  UserAdmin a = admin("ROOT", 1);
  NewUser n;
  // Blanks around the name do not make it a new one: it is compared trimmed with U3.
  n.name = " U3 ";
  n.level = 4;
  LoginFocus focus = LoginFocus::Level;
  EXPECT_FALSE(a.adauga(n, false, &focus));
  EXPECT_EQ(focus, LoginFocus::Name);
  EXPECT_EQ(last(messages).find(kNameExists), 0u);
}

TEST_F(UserAdminTest, TheGridsCellsAreWrittenByRootOnlyAndAPasswordIsStoredHashed) {
  UserAdmin adm = admin("ADM", 2);
  // U3 is within ADM's reach, yet cell writes are refused to him: this path asks for root and not
  // just for reach.
  EXPECT_FALSE(adm.write_cell(recno_of("U3"), "ppdir", "X"));
  EXPECT_FALSE(adm.write_cell(recno_of("ROOT"), "pw", "X"));
  EXPECT_EQ(stored("U3").ppdir, "");
  UserAdmin root = admin("ROOT", 1);
  ASSERT_TRUE(root.write_cell(recno_of("U3"), "ppdir", "F2"));
  EXPECT_EQ(stored("U3").ppdir, "F2");
  ASSERT_TRUE(root.write_cell(recno_of("U3"), "pw", "abc"));
  EXPECT_NE(stored("U3").pw, "abc");
  EXPECT_TRUE(data::upwok("abc", stored("U3").pw));
  // Below the range, above it, not a number, and empty: none of them may reach the level column.
  for (const char* bad : {"0", "7", "x", ""}) {
    EXPECT_FALSE(root.write_cell(recno_of("U3"), "level", bad)) << bad;
  }
  ASSERT_TRUE(root.write_cell(recno_of("U3"), "level", "4"));
  EXPECT_EQ(stored("U3").level, 4);
  // The table has five rows, so record 99 does not exist; the next check names a column that does
  // not exist.
  EXPECT_FALSE(root.write_cell(99, "ppdir", "X"));
  EXPECT_FALSE(root.write_cell(recno_of("U3"), "nosuch", "X"));
}

TEST_F(UserAdminTest, MarkedRowsGoOnlyAfterConfirmation) {
  {
    UserAdmin a = admin("ROOT", 1);
    ASSERT_TRUE(a.mark_deleted(recno_of("U3"), true));
    ASSERT_TRUE(a.mark_deleted(recno_of("U5"), true));
    // The answer is queued before the call that asks the question. No takes both marks off again.
    messages.answer(lib::kNo);
    a.close_grid();
    EXPECT_EQ(a.marked(), 0);
    EXPECT_EQ(messages.shown().back().title, "2 pozitii marcate la stergere");
    ASSERT_TRUE(a.mark_deleted(recno_of("U3"), true));
    // Yes on closing the grid keeps the mark but removes nothing yet; the row goes at finish(),
    // which asks once more.
    messages.answer(lib::kYes);
    a.close_grid();
    EXPECT_EQ(a.marked(), 1);
    messages.answer(lib::kYes);
    EXPECT_TRUE(a.finish());
  }
  // finish() closed the users area, so a separate session opens the file. Four records instead of
  // five show that U3 was physically removed and not just marked.
  rt::Session s;
  auto t = s.use(file("users.dbf"));
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)->reccount(), 4u);
  auto rows = read_users(**t);
  ASSERT_TRUE(rows);
  EXPECT_TRUE(
      std::none_of(rows->begin(), rows->end(), [](const UserRow& r) { return r.name == "U3"; }));
}

TEST_F(UserAdminTest, TheLogonScriptIsCopiedFromTheTemplateAndDeletedOnConfirmation) {
  const std::string tpl = file("logon_.bat");
  { std::ofstream(tpl) << "rem template\n"; }
  // The script lies in the user's own folder, which has to exist before the template can be copied
  // there.
  fs::create_directories(dir() / udir("U3"));
  const std::string script = logon_script_path(dir().string(), "U3");
  const Editor adm{"ADM", 2};
  EXPECT_FALSE(script_make(messages, Editor{"U3", 3}, script, tpl));  // not for a user
  EXPECT_TRUE(script_make(messages, adm, script, tpl));
  EXPECT_TRUE(messages.shown().empty());  // no question for a new script
  messages.answer(lib::kNo);
  // The result tells whether the script still exists: true after No, false after Yes.
  EXPECT_TRUE(script_del(messages, adm, script));
  EXPECT_EQ(messages.shown().back().title, "Se va sterge scriptul!");
  messages.answer(lib::kYes);
  EXPECT_FALSE(script_del(messages, adm, script));
}

}  // namespace
}  // namespace shell
