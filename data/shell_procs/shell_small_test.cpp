/*
 * Exercises the small shell helpers directly, with temporary files for the whole-file functions
 * and recorded messages for their failures. Each test builds its own settings, array or call
 * chain, so none depends on another.
 */
#include "data/shell_procs/shell_small.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

TEST(ShellSmall, RootsAndDrives) {
  EXPECT_EQ(svzroot("C:\\TARVEL\\FIRMA\\DATE\\"), "C:\\TARVEL\\");
  EXPECT_EQ(svzroot("/srv/tarvel/firma/date/"), "/srv/tarvel/");
  // Two separators are fewer than the three needed.
  EXPECT_EQ(svzroot("C:\\DATE\\"), "");
  EXPECT_TRUE(server("C:\\A\\DATE\\", "c:\\A\\"));
  EXPECT_FALSE(server("D:\\A\\DATE\\", "C:\\A\\"));
  EXPECT_FALSE(server("", "C:\\"));
  // The names differ between machines, so just the "#" between them is checked.
  EXPECT_NE(sys0().find('#'), std::string::npos);
}

TEST(ShellSmall, WholeFilesAndTheirMessage) {
  tst::TempDir d;
  lib::ScriptedMessages m;
  const std::string f = d.file("a.txt");
  std::string big(70000, 'x');
  // The marked byte beyond the middle of a 70000 byte text would expose a read that is cut short
  // or repeats a block.
  big[65535] = 'y';
  std::ofstream(f, std::ios::binary) << big;
  EXPECT_EQ(file2str(m, f), big);
  // Written over the start; the rest stays.
  EXPECT_TRUE(str2file(m, "abc", f));
  EXPECT_EQ(rt::os::read_whole(f)->substr(0, 5), "abcxx");
  EXPECT_EQ(rt::os::read_whole(f)->size(), 70000u);
  EXPECT_TRUE(m.shown().empty());
  EXPECT_EQ(file2str(m, d.file("lipsa.txt")), "");
  EXPECT_FALSE(str2file(m, "abc", d.file("lipsa.txt")));
  // A failed write must not create the missing file.
  EXPECT_FALSE(rt::os::file_exists(d.file("lipsa.txt")));
  const auto shown = m.texts("ww");
  // One message comes from the failed read and one from the failed write.
  ASSERT_EQ(shown.size(), 2u) << shown[0];
  EXPECT_EQ(shown[0],
            d.file("lipsa.txt") + ", eroare la deschidere.." + std::string(lib::kPressAKey));
}

TEST(ShellSmall, SettingsSavedAndRestored) {
  rt::Settings s;
  ssep(s, "ro");
  EXPECT_EQ(s.separator, ' ');
  EXPECT_EQ(s.point, ',');
  ssep(s, "");
  EXPECT_EQ(s.point, '.');
  EXPECT_EQ(s.separator, ',');
  EXPECT_EQ(*saveset(s, "exact"), "OFF");
  EXPECT_EQ(*restset(s, "EXACT", "On"), "ON");
  EXPECT_TRUE(s.exact);
  EXPECT_EQ(*restset(s, "exact", "off"), "OFF");
  // Any value other than "on" switches the setting off; it is not an error.
  EXPECT_EQ(*restset(s, "deleted", "x"), "OFF");
  EXPECT_FALSE(saveset(s, "talk").is_ok());
}

TEST(ShellSmall, PushAndPopVariables) {
  rt::Array a(3);
  ASSERT_TRUE(pushvars(a, {rt::Value::numeric(1), rt::Value::character("b")}));
  EXPECT_EQ(a.at(2).text(), "b");
  // Four values do not fit an array of three, so the call is refused before storing.
  EXPECT_FALSE(pushvars(a, {rt::Value::numeric(1), rt::Value::numeric(2), rt::Value::numeric(3),
                            rt::Value::numeric(4)}));
  std::vector<std::string> got;
  ASSERT_TRUE(popvars(a, "x, y", [&](std::string_view n, const rt::Value& v) {
    got.push_back(std::string(n) + "=" + (v.is_text() ? v.text() : "n"));
  }));
  // The blank after the comma is trimmed from the second name, and "n" stands for the numeric
  // value.
  EXPECT_EQ(got, (std::vector<std::string>{"x=n", "y=b"}));
  // The fourth name asks for an element past the third, which ends in an error.
  EXPECT_FALSE(popvars(a, "x,y,z,w", [](std::string_view, const rt::Value&) {}));
}

TEST(ShellSmall, KallstackJoinsTheChainUpToTheCaller) {
  lib::CallChain chain;
  lib::CallChain::Frame a(chain, "tw");
  lib::CallChain::Frame b(chain, "comtranz");
  lib::CallChain::Frame c(chain, "inrdo");
  // Three frames are alive at this point; the innermost, "inrdo", counts as the asking routine and
  // is left out.
  EXPECT_EQ(kallstack(chain), "tw-comtranz");
  EXPECT_TRUE(kill13());
  EXPECT_FALSE(noenter());
}

}  // namespace
}  // namespace data
