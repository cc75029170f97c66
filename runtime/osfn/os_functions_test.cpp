#include "runtime/osfn/os_functions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/os/environment.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Answers unknown functions from a registry, as the session layer does.
class RegistryResolver : public test::MapResolver {
 public:
  explicit RegistryResolver(const FunctionRegistry& r) : registry_(r) {}
  std::optional<Result<Value>> call(const ExternalCall& call) override {
    if (auto r = registry_.call(call)) return r;
    return MapResolver::call(call);
  }

 private:
  const FunctionRegistry& registry_;
};

class OsFunctionsTest : public tst::TempDirTest {
 protected:
  OsFunctionsTest() : resolver(registry) {
    fns.register_in(registry);
    fns.drives().set('F', dir().string());
  }
  void put(const std::string& rel, const std::string& bytes = "x") {
    fs::create_directories((dir() / rel).parent_path());
    std::ofstream(dir() / rel, std::ios::binary) << bytes;
  }
  void stamp(const std::string& rel, int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const timespec t{std::mktime(&tm), 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, file(rel).c_str(), times, 0), 0);
  }
  // The value as "type:display", or "error N".
  std::string eval(const std::string& text) {
    auto r = evaluate(text, resolver, settings);
    if (!r) return "error " + std::to_string(r.error().number);
    return std::string(1, r->vartype()) + ":" + r->display(settings);
  }
  void check(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [text, want] : cases) EXPECT_EQ(eval(text), want) << text;
  }

  Settings settings;
  FunctionRegistry registry;
  OsFunctions fns;
  RegistryResolver resolver;
};

TEST_F(OsFunctionsTest, FileFunctionsAnswerThroughExpressions) {
  put("Date/TRAN.DBF", "12345");
  put("note.txt", "line1\r\nline2");
  stamp("Date/TRAN.DBF", 2024, 3, 9, 7, 5, 30);
  check({
      {R"(FILE("f:\date\tran.dbf"))", "L:.T."},
      {R"(FILE("F:\DATE\TRAN.DBF   "))", "L:.T."},
      {R"(FILE("f:\date"))", "L:.F."},
      {R"(FILE("f:\date\none.dbf"))", "L:.F."},
      {R"(DIRECTORY("f:\DATE"))", "L:.T."},
      {R"(DIRE("f:\none"))", "L:.F."},
      {R"(FDATE("f:\date\tran.dbf"))", "D:09.03.2024"},
      {R"(FTIME("f:\date\tran.dbf"))", "C:07:05:30"},
      {R"(HOUR(FDATE("f:\date\tran.dbf", 1)) * 100 + MINUTE(FDATE("f:\date\tran.dbf", 1)))",
       "N:705"},
      {R"(FDATE("f:\date\none.dbf"))", "error 1"},
      {R"(FTIM("f:\none.dbf"))", "error 1"},
      {R"(FILETOSTR("f:\NOTE.TXT") == "line1" + CHR(13) + CHR(10) + "line2")", "L:.T."},
      {R"(FILETOSTR("f:\none.txt"))", "error 1"},
      {R"(STRTOFILE("abc", "f:\Out.txt"))", "N:3"},
      {R"(STRTOFILE("de", "f:\OUT.TXT", .T.))", "N:2"},
      {R"(STRTOFILE("f", "f:\out.txt", 1))", "N:1"},
      {R"(FILETOSTR("f:\out.txt"))", "C:abcdef"},
      {R"(STRTOFILE("g", "f:\out.txt", 0) + LEN(FILETOSTR("f:\out.txt")))", "N:2"},
      {R"(STRTOFILE("g", "f:\out.txt", 4))", "error 11"},
      {R"(FILE(1))", "error 11"},
      {R"(FILE())", "error 11"},
      {R"(VARTYPE(FILE(.NULL.)))", "C:X"},
      {R"(FULLPATH("f:\date\..\x.txt"))", "C:" + dir().string() + "/x.txt"},
  });
  EXPECT_TRUE(fs::exists(dir() / "out.txt"));  // a new file is named in lower case
}

TEST_F(OsFunctionsTest, NamesCrossToTheFileSystemInUtf8) {
  // ţ and ă in the firm's code page (Windows-1250) and in UTF-8; ț is the comma-below letter.
  const std::string t = "\376", T = "\336", a = "\343", A = "\303";
  const std::string t8 = "\305\243", a8 = "\304\203", tcomma8 = "\310\233";
  put(tcomma8 + "ar" + a8 + ".txt");
  put(t8 + "ara.txt");
  check({
      {"FILE('f:\\" + t + "ar" + a + ".txt')", "L:.F."},  // ţ and ț are two letters
      {"FILE('f:\\" + T + "ARA.TXT')", "L:.T."},
      {"ADIR(a, 'f:\\*.txt')", "N:2"},
      {"a[1, 1] == '" + T + "ARA.TXT'", "L:.T."},
      // The comma-below letter, which the code page lacks, reads as its cedilla twin.
      {"a[2, 1] == '" + T + "AR" + A + ".TXT'", "L:.T."},
      // The upper-case names ADIR gives open the files they came from.
      {"FILE('f:\\' + a[1, 1])", "L:.T."},
  });
  ::setenv("TARVEL_OSFN_TEST", (t8 + "ar" + a8).c_str(), 1);
  EXPECT_EQ(eval("GETENV('tarvel_osfn_test') == '" + t + "ar" + a + "'"), "L:.T.");
  ::unsetenv("TARVEL_OSFN_TEST");
}

TEST_F(OsFunctionsTest, AdirFillsRowsOfNameSizeDateTimeAndAttributes) {
  put("Date/TRAN.DBF", "12345");
  put("Date/tran.fpt", "");
  put("Date/slot1/a.txt");
  stamp("Date/TRAN.DBF", 2024, 3, 9, 7, 5, 30);
  resolver.arrays["keep"] = Array(1);
  resolver.arrays["keep"].at(1) = Value::character("old");
  check({
      {R"(ADIR(a, "f:\date\*.*"))", "N:2"},
      {R"(a[1, 1] + "|" + STR(a[1, 2], 3) + "|" + DTOC(a[1, 3]) + "|" + a[1, 4] + "|" + a[1, 5])",
       "C:TRAN.DBF|  5|09.03.2024|07:05:30|A...."},
      {R"(ALEN(a, 1) * 10 + ALEN(a, 2))", "N:25"},
      {R"(a[2, 1])", "C:TRAN.FPT"},
      {R"(ADIR(a, "f:\date\", "D", 1))", "N:5"},
      {R"(a[3, 1] + a[3, 5] + a[4, 1])", "C:slot1....DTRAN.DBF"},
      {R"(ADIR(keep, "f:\date\*.zip"))", "N:0"},
      {R"(keep[1])", "C:old"},
      {R"(ADIR("a", "*.*"))", "error 11"},
  });
}

TEST_F(OsFunctionsTest, LowLevelFunctionsGiveHandlesAndThePlatformsFailures) {
  resolver.vars["h"] = Value::numeric(Decimal(0));
  auto h = evaluate(R"(FCREATE("f:\ll.txt"))", resolver, settings);
  ASSERT_TRUE(h);
  ASSERT_GT(h->as_int(), 0);
  resolver.vars["h"] = *h;
  check({
      {"FPUTS(h, 'abc')", "N:5"},
      {"FWRITE(h, 'xyz', 2)", "N:2"},
      {"FSEEK(h, 0, 2)", "N:7"},
      {"FSEEK(h, 0)", "N:0"},
      {"FEOF(h)", "L:.F."},
      {"FGETS(h)", "C:abc"},
      {"FREAD(h, 10)", "C:xy"},
      {"FEOF(h)", "L:.T."},
      {"FCLOSE(h)", "L:.T."},
      {"FCLOSE(h)", "L:.F."},
      {"FSEEK(h, 0)", "N:-1"},
      {"FREAD(h, 1)", "C:"},
      {R"(FOPEN("f:\none.txt"))", "N:-1"},
      {R"(FOPEN("f:\LL.TXT", 12) > 0)", "L:.T."},
      {"FGETS(2)", "C:"},
      {"VARTYPE(FOPEN(.NULL.))", "C:X"},
      {"FOPEN(1)", "error 11"},
      {"FREAD(1)", "error 11"},
  });
  EXPECT_EQ(fns.files().open_count(), 1u);
}

TEST_F(OsFunctionsTest, EnvironmentFunctions) {
  fns.set_program_file([](int level) { return level == 0 ? "mag1.prg" : "main.prg"; });
  tst::TempDir elsewhere;
  os::FolderRestore back;
  ASSERT_TRUE(os::change_folder(elsewhere.path().string()));
  const std::string here = os::current_folder();
  check({
      {"SYS(0)", "C:" + os::machine_and_user()},
      {"SYS(2023)", "C:" + os::temp_folder()},
      {"SYS(16)", "C:mag1.prg"},
      {"SYS(16, 1)", "C:main.prg"},
      {"SYS(1)", "error 11"},
      {"CURDIR()", "C:" + here + "/"},
      {"CURD()", "C:" + here + "/"},
      {R"(FULLPATH("b.dbf"))", "C:" + here + "/b.dbf"},
      {R"(GETENV("no_such_variable_here"))", "C:"},
  });
}

}  // namespace
}  // namespace rt
