/*
 * Exercises how kept properties travel between a PropertyRegistry, which holds the live values,
 * and an XML settings file. A UserSettings joins the two: keep() or autoload() fills its list of
 * names, check() brings stored values into the registry, and save() writes the listed ones out.
 * The usual order is to register the properties, keep their names, call check(), then compare the
 * registry, the problems() list and the bytes on disk. Messages meant for the user land in a
 * ScriptedMessages, so their exact text can be compared. The last test needs no disk and looks
 * only at which file name and folder each kind of settings gets.
 */
#include "lib/settings/usersettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_files.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

// Binary mode leaves line ends as they are, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the next statement reads the file.
void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

SettingsKey test_key() {
  std::array<unsigned char, 32> bytes{};
  // Gives 1, 8, 15 and so on up to 218 for the last byte, so nothing wraps and each call returns
  // the same key.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  return SettingsKey::of(bytes);
}

rt::Value num(const char* text) { return rt::Value::numeric(*rt::Decimal::parse(text)); }

// A window that keeps five properties, one of them a password.
void register_window(PropertyRegistry& w) {
  w.add("caption", rt::Value::character("Fisa"));
  w.add("rows", rt::Value::integer(15));
  w.add("ratio", num("1.50"));
  w.add("showall", rt::Value::logical(false));
  w.add_password("srvpass");
}

// Keeps the five names that register_window() adds. The order counts, because save() writes the
// settings in list order and a test below compares it.
void keep_all(UserSettings& s) {
  for (const char* n : {"caption", "rows", "ratio", "showall", "srvpass"}) s.keep(n);
}

class UserSettingsTest : public tst::TempDirTest {
 protected:
  // Names both the file and its folder, so neither the host's name nor the two empty members have
  // to supply them.
  SettingsPlace place(const std::string& file) { return {file, dir().string(), {}, {}}; }
  // Passed by address to each UserSettings that may seal or open a password; leaving it out, or
  // passing null, gives an object without a key.
  SettingsKey key = test_key();
  ScriptedMessages shown;
};

TEST_F(UserSettingsTest, ARoundTripGivesBackEveryKindAndKeepsThePasswordSealed) {
  PropertyRegistry w("stoc");
  register_window(w);
  UserSettings s(w, place("stoc.xml"), &key);
  keep_all(s);
  // Nothing has been written yet, so this check finds no file and wasloaded() stays false.
  s.check();
  EXPECT_FALSE(s.wasloaded());
  ASSERT_TRUE(w.set("caption", rt::Value::character("Fisa magazie")));
  ASSERT_TRUE(w.set("rows", rt::Value::integer(40)));
  // Three decimals where the registered value has two: reading back 2.125 shows that the scale
  // comes from the stored value and is not rounded to that of the default.
  ASSERT_TRUE(w.set("ratio", num("2.125")));
  ASSERT_TRUE(w.set("showall", rt::Value::logical(true)));
  ASSERT_TRUE(w.set("srvpass", rt::Value::character("Tainic#7")));
  ASSERT_TRUE(s.save(shown));
  EXPECT_EQ(shown.texts("msgbox"),
            std::vector<std::string>{"Configurarile s-au salvat in\n" + file("stoc.xml")});

  const std::string image = slurp(file("stoc.xml"));
  EXPECT_EQ(image.find("Tainic"), std::string::npos);
  // The sealed text directly follows the tag's closing bracket, so this finds a value that starts
  // with the sealing prefix.
  EXPECT_NE(image.find(">sb1:"), std::string::npos);

  // A fresh registry starts from the class values, so what it holds after check() can only have
  // come from the file.
  PropertyRegistry again("stoc");
  register_window(again);
  UserSettings t(again, place("stoc.xml"), &key);
  keep_all(t);
  t.check();
  ASSERT_TRUE(t.wasloaded());
  EXPECT_TRUE(t.problems().empty());
  EXPECT_EQ(again.text("caption"), "Fisa magazie");
  // The kind is checked apart from the number, since 40 could also come back as a decimal.
  EXPECT_EQ(again.get("rows").type(), rt::Type::Integer);
  EXPECT_EQ(again.get("rows").as_int(), 40);
  EXPECT_EQ(again.number("ratio").to_string(), "2.125");
  EXPECT_TRUE(again.logical("showall"));
  EXPECT_EQ(again.text("srvpass"), "Tainic#7");
  // The defaults are the class values, not the file's.
  EXPECT_EQ(again.default_of("rows")->as_int(), 15);
  // A password read from the file does not become its own default either.
  EXPECT_EQ(again.default_of("srvpass")->text(), "");
}

TEST_F(UserSettingsTest, APartialFileGivesWhatItHasAndUnknownNamesAreIgnored) {
  // Covers four situations at once: rows and ratio fit, extra is not registered, showall has the
  // wrong kind, and caption and srvpass are absent.
  put(file("w.xml"), settings_xml({{"rows", rt::Value::integer(20)},
                                   {"extra", rt::Value::character("old")},
                                   {"showall", rt::Value::character("yes")},
                                   {"ratio", num("3.5")}}));
  PropertyRegistry w("w");
  register_window(w);
  UserSettings s(w, place("w.xml"), &key);
  keep_all(s);
  s.check();
  ASSERT_TRUE(s.wasloaded());
  EXPECT_EQ(w.get("rows").as_int(), 20);
  EXPECT_EQ(w.number("ratio").to_string(), "3.5");
  EXPECT_EQ(w.text("caption"), "Fisa");  // not in the file: keeps its value
  EXPECT_FALSE(w.has("extra"));
  // A text does not replace a logical: the property keeps its kind and value, reported.
  EXPECT_FALSE(w.logical("showall"));
  // Exactly one problem: the unknown name and the absent ones are not reported, only the value of
  // the wrong kind.
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_NE(s.problems()[0].message.find("showall"), std::string::npos);
  EXPECT_NE(s.problems()[0].message.find("w.xml"), std::string::npos);

  // A second check does not move the defaults; todefault puts them back.
  ASSERT_TRUE(w.set("rows", rt::Value::integer(99)));
  // The file still says 20 and the window says 99, so a default taken again at this point would
  // make todefault() give one of those instead of 15.
  s.check();
  s.todefault();
  EXPECT_EQ(w.get("rows").as_int(), 15);

  // The next save holds exactly the kept names, in list order.
  ASSERT_TRUE(s.save(shown));
  // Reads the file without a registry, to see what is stored: extra is gone, while caption and
  // srvpass, absent before, are now written.
  rt::Result<SettingsRead> back = read_settings_file(file("w.xml"));
  ASSERT_TRUE(back);
  std::vector<std::string> names;
  for (const Setting& st : back->settings) names.push_back(st.name);
  EXPECT_EQ(names, (std::vector<std::string>{"caption", "rows", "ratio", "showall", "srvpass"}));
}

// Both objects keep the same five names, but each file holds just one of them, so any state shared
// between the objects would show up as a wrong value in the other window.
TEST_F(UserSettingsTest, EachObjectSeesOnlyItsOwnFilesNames) {
  put(file("a.xml"), settings_xml({{"rows", rt::Value::integer(1)}}));
  put(file("b.xml"), settings_xml({{"caption", rt::Value::character("din b")}}));
  PropertyRegistry first("a"), second("b");
  register_window(first);
  register_window(second);
  UserSettings a(first, place("a.xml"), &key), b(second, place("b.xml"), &key);
  keep_all(a);
  keep_all(b);
  a.check();
  b.check();
  EXPECT_EQ(first.get("rows").as_int(), 1);
  EXPECT_EQ(first.text("caption"), "Fisa");
  EXPECT_EQ(second.text("caption"), "din b");
  EXPECT_EQ(second.get("rows").as_int(), 15);
}

TEST_F(UserSettingsTest, AMissingOrDamagedFileKeepsTheValuesAndIsLeftAsItWas) {
  // Ends in the middle of a tag, so no complete setting can be read from it.
  const std::string damaged = "<SettingsFile><Settings><Setting Name=\"rows\"";
  put(file("bad.xml"), damaged);
  for (const char* name : {"bad.xml", "none.xml"}) {
    PropertyRegistry w("w");
    register_window(w);
    UserSettings s(w, place(name), &key);
    keep_all(s);
    s.check();
    EXPECT_FALSE(s.wasloaded()) << name;
    // Defaults have to be available even though no file was loaded.
    s.todefault();
    EXPECT_EQ(w.get("rows").as_int(), 15) << name;
    EXPECT_TRUE(shown.shown().empty());
  }
  EXPECT_EQ(slurp(file("bad.xml")), damaged);
  // check() by itself does not create a file.
  EXPECT_FALSE(fs::exists(file("none.xml")));
}

TEST_F(UserSettingsTest, APasswordIsNeverWrittenInTheClearNorTakenWhenItDoesNotOpen) {
  PropertyRegistry w("w");
  register_window(w);
  ASSERT_TRUE(w.set("srvpass", rt::Value::character("Tainic#7")));
  put(file("w.xml"), settings_xml({{"rows", rt::Value::integer(3)}}));
  const std::string before = slurp(file("w.xml"));
  // No key is given, so srvpass cannot be sealed. The whole save is refused rather than leaving
  // out that one name, and the earlier file stays byte for byte the same.
  UserSettings nokey(w, place("w.xml"));
  keep_all(nokey);
  EXPECT_FALSE(nokey.save(shown));
  EXPECT_EQ(shown.texts("msgbox"),
            std::vector<std::string>{"Nu s-a putut salva in\n" + file("w.xml")});
  EXPECT_EQ(slurp(file("w.xml")), before);
}

// A password as an older version (in the clear), this one, a damage or another key left it.
TEST_F(UserSettingsTest, AClearPasswordIsSealedOnFirstReadAndADamagedOneIsRefusedUnshown) {
  std::array<unsigned char, 32> other{};
  std::string cut = key.encrypt("Tainic#7");
  // Loses its last four characters: the start still looks like a sealed value, but it no longer
  // opens.
  cut.resize(cut.size() - 4);
  struct Case {
    std::string what, stored, want;
    // with_key says whether the reader has a key, rewritten whether check() changes the file, and
    // refused whether the stored password is rejected and reported. Only a clear password read
    // with a key causes a rewrite; without a key it is used and left as it is.
    bool with_key, rewritten, refused;
  };
  const std::vector<Case> cases = {
      {"clear", "Tainic#7", "Tainic#7", true, true, false},
      {"clear, no key", "Tainic#7", "Tainic#7", false, false, false},
      {"sealed", key.encrypt("Tainic#7"), "Tainic#7", true, false, false},
      {"another key", SettingsKey::of(other).encrypt("Tainic#7"), "vechi", true, false, true},
      {"cut short", cut, "vechi", true, false, true},
  };
  for (const Case& c : cases) {
    // The file also holds a name not kept: a rewrite keeps it, as only save() drops names.
    const std::string image = settings_xml({{"rows", rt::Value::integer(3)},
                                            {"srvpass", rt::Value::character(c.stored)},
                                            {"altul", rt::Value::character("x")}});
    put(file("w.xml"), image);
    PropertyRegistry r("w");
    register_window(r);
    // A value unlike both the class default and the stored password, so a refused read can be seen
    // to keep what the window already had.
    ASSERT_TRUE(r.set("srvpass", rt::Value::character("vechi")));
    UserSettings s(r, place("w.xml"), c.with_key ? &key : nullptr);
    keep_all(s);
    s.check();
    EXPECT_EQ(r.text("srvpass"), c.want) << c.what;
    // A refused password does not stop the other settings from being read.
    EXPECT_EQ(r.get("rows").as_int(), 3) << c.what;
    ASSERT_EQ(s.problems().size(), c.refused ? 1u : 0u) << c.what;
    if (c.refused) {
      const std::string& told = s.problems()[0].message;
      EXPECT_NE(told.find("parola srvpass nu se poate citi"), std::string::npos) << told;
      // The message names the property but must not repeat the stored text; its first twelve
      // characters are enough to detect that.
      EXPECT_EQ(told.find(c.stored.substr(0, 12)), std::string::npos) << c.what;
    }
    const std::string after = slurp(file("w.xml"));
    EXPECT_EQ(after != image, c.rewritten) << c.what;
    // The rest concerns the sealed rewrite, which only the first case reaches.
    if (!c.rewritten) continue;
    EXPECT_EQ(after.find("Tainic"), std::string::npos);
    auto back = read_settings_file(file("w.xml"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->settings.size(), 3u);
    EXPECT_EQ(back->settings[2].name, "altul");
    PropertyRegistry again("w");
    register_window(again);
    UserSettings t(again, place("w.xml"), &key);
    keep_all(t);
    t.check();
    EXPECT_EQ(again.text("srvpass"), "Tainic#7");
    EXPECT_EQ(slurp(file("w.xml")), after);  // sealed now: kept as it is
  }
}

TEST_F(UserSettingsTest, QuietSaveShowsNothingButAFailureIsAlwaysShown) {
  PropertyRegistry w("w");
  register_window(w);
  UserSettings ok(w, place("w.xml"), &key);
  keep_all(ok);
  ok.quiet = true;
  ASSERT_TRUE(ok.save(shown));
  EXPECT_TRUE(shown.shown().empty());
  // The folder does not exist, so the save has to fail; quiet silences the success message only.
  UserSettings bad(w, {"w.xml", file("nofolder"), {}, {}}, &key);
  keep_all(bad);
  bad.quiet = true;
  EXPECT_FALSE(bad.save(shown));
  ASSERT_EQ(shown.shown().size(), 1u);
  EXPECT_EQ(shown.shown()[0].title, "-!!!- ");
}

// A form named Form1 inside frms hands its settings to frms, while Form2 in the same container
// keeps its own. A given file name wins over the derived one, and a given folder wins over the
// fourth member: with both /firma and /u/ion set, pdfdlg goes to /firma/pdfdlg.xml.
TEST_F(UserSettingsTest, HostFileAndFolderFollowTheContainer) {
  PropertyRegistry frms("frms", "frms", nullptr, true);
  PropertyRegistry form1("Form1", "frm", &frms);
  PropertyRegistry other("Form2", "frm", &frms);
  PropertyRegistry dialog("pdfdlg");
  struct Case {
    PropertyRegistry* container;
    SettingsPlace place;
    PropertyRegistry* host;
    std::string full_name;
  };
  const std::vector<Case> cases = {
      {&form1, {{}, {}, "fisamag", "/u/ion"}, &frms, "/u/ion/fisamag.xml"},
      {&frms, {{}, {}, "fisamag", {}}, &frms, "fisamag.xml"},
      {&frms, {{}, {}, {}, {}}, &frms, "frms.xml"},
      {&other, {{}, {}, "fisamag", "/u/ion"}, &other, "/u/ion/Form2.xml"},
      {&dialog, {{}, "/firma", "fisamag", "/u/ion"}, &dialog, "/firma/pdfdlg.xml"},
      {&dialog, {"ps_pdfdlg.xml", {}, {}, "/u/ion"}, &dialog, "/u/ion/ps_pdfdlg.xml"},
  };
  for (const Case& c : cases) {
    UserSettings s(*c.container, c.place);
    EXPECT_EQ(&s.oh(), c.host) << c.full_name;
    EXPECT_EQ(s.full_name(), c.full_name);
  }
}

TEST_F(UserSettingsTest, BuiltInNamesJoinTheListAtCheck) {
  struct Case {
    std::string host, class_name, file;
    std::vector<std::string> added;
  };
  const std::vector<Case> cases = {
      {"cdet", "frm", "cdet.xml", {"stnofaza0", "stnofaza1", "faza2_lnivel", "tpalet_hnivel"}},
      {"COUT_DET", "frm", "x.xml", {"stnofaza0", "stnofaza1", "faza2_lnivel", "tpalet_hnivel"}},
      {"bv", "cstm", "bv_settings.xml", {"exepath"}},
      {"q1", "bvchild", "bv_q1.xml", {"cod", "set", "dbf"}},
      {"frms",
       "frms",
       "fisamag.xml",
       {"fullnm", "nstz", "demamode", "codartmode", "grupamode", "lopamode", "pg1mode", "showpg2",
        "pg2mode", "flt_mode", "artnr"}},
      {"w", "frm", "w.xml", {}},
  };
  for (const Case& c : cases) {
    // No properties are registered, so the built-in names join the list whether or not the host
    // has them.
    PropertyRegistry h(c.host, c.class_name);
    UserSettings s(h, place(c.file));
    s.keep("mine");
    s.check();
    s.check();  // a second check adds nothing twice
    // Names kept by the caller come first, followed by the built-in ones in their fixed order.
    std::vector<std::string> want = {"mine"};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(s.settings(), want) << c.host;
  }
}

TEST_F(UserSettingsTest, AConfigurationWindowEditsCopiesAndTakesDefaults) {
  PropertyRegistry w("w");
  register_window(w);
  UserSettings s(w, place("w.xml"), &key);
  // Keeps every property the registry holds, passwords included, hence the five names.
  s.autoload(w);
  EXPECT_EQ(s.settings().size(), 5u);
  s.check();
  ASSERT_TRUE(w.set("rows", rt::Value::integer(30)));

  PropertyRegistry form("cfg");
  // The form starts empty, so readprops() also creates the properties there; readprops_() does the
  // same under names with a trailing underscore, leaving the plain copies alone.
  s.readprops(form);
  EXPECT_EQ(form.get("rows").as_int(), 30);
  s.readprops_(form);
  EXPECT_EQ(form.get("rows_").as_int(), 30);
  ASSERT_TRUE(form.set("rows", rt::Value::integer(31)));
  s.writeprops(form);
  EXPECT_EQ(w.get("rows").as_int(), 31);
  // Defaults go into the form only; the window keeps 31 until writeprops() is called.
  s.readdefaults(form);
  EXPECT_EQ(form.get("rows").as_int(), 15);
  EXPECT_EQ(w.get("rows").as_int(), 31);
  // The edited copies are what save() writes when they are the source.
  ASSERT_TRUE(form.set("caption", rt::Value::character("din fereastra")));
  ASSERT_TRUE(s.save(shown, &form));
  rt::Result<SettingsRead> back = read_settings_file(file("w.xml"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->settings[0].value.text(), "din fereastra");
}

TEST_F(UserSettingsTest, AHandlerSeesTheStoredValuesDuringAnOpenCheck) {
  put(file("fisamag.xml"),
      settings_xml({{"pg1mode", rt::Value::integer(1)}, {"pg2mode", rt::Value::integer(4)}}));
  PropertyRegistry card("frms", "frms");
  card.add("pg1mode", rt::Value::integer(0));
  card.add("pg2mode", rt::Value::integer(0));
  UserSettings s(card, place("fisamag.xml"));
  // Three outcomes can be told apart: -1 if the handler never ran, -2 if it ran without stored
  // values, otherwise the stored pg2mode.
  int seen = -1;
  card.on_change = [&](const std::string& name) {
    if (name == "pg1mode") seen = s.stored("pg2mode") ? s.stored("pg2mode")->as_int() : -2;
  };
  s.check(true);
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(s.stored("pg2mode"), nullptr);  // only while the check runs
  // The handler runs again although pg1mode already equals the stored 1, and this time stored()
  // gives null, so seen goes from 4 to -2.
  s.check(false);
  EXPECT_EQ(seen, -2);
}

TEST(SettingsFiles, EachHostHasItsFileInTheFirmOrTheUsersFolder) {
  namespace f = settings_files;
  const std::string firm = "/firme/f1/", user = "/useri/ion";
  struct Case {
    SettingsPlace place;
    std::string file, folder;
  };
  // Folders come back exactly as given, trailing slash included. The transaction window lies in
  // the user's folder but carries the last part of the firm's path in its name, so /firme/f1/
  // gives comtranzf1.xml; it is also the only one of these places marked quiet.
  for (const Case& c : {Case{f::feature_flags(firm), "vzpeci.xml", firm},
                        Case{f::companion(firm), "bv_settings.xml", firm},
                        Case{f::companion_query(firm, "stoc"), "bv_stoc.xml", firm},
                        Case{f::print_settings(firm, "lstranz"), "ps_lstranz.xml", firm},
                        Case{f::structure_update(firm), "actstru.xml", firm},
                        Case{f::transaction_window(user, firm), "comtranzf1.xml", user},
                        Case{f::stock_card(user), "fisamag.xml", user},
                        Case{f::window(user, "cdet"), "cdet.xml", user}}) {
    EXPECT_EQ(c.place.xmlfile, c.file);
    EXPECT_EQ(c.place.xmlpath, c.folder) << c.file;
    EXPECT_EQ(c.place.quiet, c.file == "comtranzf1.xml");
  }
}

}  // namespace
}  // namespace lib
