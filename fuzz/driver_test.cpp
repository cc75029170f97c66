// The fuzz driver: failures of every kind are caught in the child, written out with their
// input and counted, and the loop goes on past them; inputs are the same for the same seed;
// a sanitizer's report is cut down to where the fault is.
#include "fuzz/driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

#include "fuzz/mutator.h"
#include "testing/temp_dir.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Each seed's text is also its script: `run` compares the whole text and acts out one outcome, so
// only an exact match fails. "ok", "ok again" and nearly any mutated text fall through to nullopt,
// the passing result.
Target scripted_target() {
  Target t;
  t.name = "scripted";
  t.text = true;
  for (const char* s : {"ok", "crash", "hang", "throw", "broken", "ok again", "slow crash"})
    t.seeds.push_back(text_input(s));
  t.run = [](const Input& in, const fs::path&) -> std::optional<std::string> {
    const std::string& s = in.text();
    if (s == "crash") ::raise(SIGSEGV);
    // Prints the first line of a sanitizer report, then stays alive for 900 ms, three times the
    // 300 ms timeout of the first test. That test expects the kind "crash", so a report already
    // begun must outweigh the passed deadline.
    if (s == "slow crash") {
      // A report begun that takes longer than an input's time to finish.
      std::fprintf(stderr, "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x0\n");
      std::fflush(stderr);
      std::this_thread::sleep_for(std::chrono::milliseconds(900));
      // Ends the process with no exception and no signal, and skips the exit handlers and static
      // destructors that the forked child shares with the test program.
      std::_Exit(1);
    }
    // Far past the timeout. If nothing stopped the child, this input would wake up and count as
    // passed.
    if (s == "hang") std::this_thread::sleep_for(std::chrono::seconds(30));
    if (s == "throw") throw std::runtime_error("thrown past a Result");
    if (s == "broken") return std::string("a promise was broken");
    return std::nullopt;
  };
  return t;
}

class FuzzDriverTest : public tst::TempDirTest {};

TEST_F(FuzzDriverTest, EachKindOfFailureIsWrittenOutWithItsInputAndTheLoopGoesOn) {
  Options o;
  // Must equal the number of seeds: an eighth input would be a mutation with no known outcome. Of
  // these seven, the two "ok" texts pass, which leaves the five failures expected below.
  o.runs = 7;  // the seeds only, unmutated
  // Large enough that `runs`, not the clock, ends the loop.
  o.seconds = 120;
  o.timeout_ms = 300;
  o.out = dir() / "out";
  const Summary s = fuzz(scripted_target(), o, dir() / "work");
  EXPECT_EQ(s.inputs, 7u) << "the inputs after a crash and a hang are run too";
  EXPECT_EQ(s.failures, 5u);

  std::map<std::string, std::string> found;  // the input written -> its kind
  for (const auto& e : fs::directory_iterator(o.out)) {
    const std::string name = e.path().filename().string();
    // "scripted-" is nine characters long, so the 9 changes with the target's name. For
    // "scripted-crash-2" the last dash is at 14, and 14 - 9 = 5 characters give "crash".
    const std::string kind = name.substr(9, name.rfind('-') - 9);  // scripted-<kind>-<n>
    auto input = read_file(e.path() / "input.txt");
    auto why = read_file(e.path() / "why.txt");
    ASSERT_TRUE(input && why) << name;
    EXPECT_NE(why->find("kind: " + kind), std::string::npos) << *why;
    // Two folders with the same input would collapse into one entry here; the count of failures
    // above is what notices an input reported twice.
    found[*input] = kind;
  }
  const std::map<std::string, std::string> expected = {{"crash", "crash"},
                                                       {"slow crash", "crash"},
                                                       {"hang", "hang"},
                                                       {"throw", "exception"},
                                                       {"broken", "broken"}};
  EXPECT_EQ(found, expected);
  EXPECT_FALSE(fs::exists(dir() / "work" / "child")) << "the child's folder is removed";
}

TEST_F(FuzzDriverTest, TheTimeBudgetEndsTheRun) {
  Target t = scripted_target();
  // With a single seed, input 0 is "ok" and every later one is mutated, so more than one input run
  // means mutations were reached. `runs` stays 0, which leaves the clock as the only end.
  t.seeds = {text_input("ok")};
  t.dictionary = {"ok", "x"};
  Options o;
  o.seconds = 0.5;
  o.out = dir() / "out";
  const auto start = std::chrono::steady_clock::now();
  const Summary s = fuzz(t, o, dir() / "work");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_GT(s.inputs, 1u);
  EXPECT_EQ(s.failures, 0u);
}

TEST(FuzzInputs, TheSameSeedGivesTheSameInputs) {
  // `run` stays empty, since making inputs must not need the reader.
  Target t;
  t.name = "bytes";
  t.seeds = {Input{{File{"t.dbf", std::string(600, 'a')}, File{"t.fpt", std::string(900, 'b')}}}};
  for (uint64_t k = 0; k < 300; ++k) {
    const std::string a = serialize(make_input(t, 7, k));
    EXPECT_EQ(a, serialize(make_input(t, 7, k))) << k;
    if (k == 0) {
      EXPECT_EQ(a, serialize(t.seeds[0])) << "the seeds come first, unmutated";
    }
  }
  int differ = 0;
  // Starts at 1 because input 0 is the unmutated seed whatever the run's seed. Of the 49 pairs
  // more than 40 must differ, which leaves room for a few mutations that happen to agree.
  for (uint64_t k = 1; k < 50; ++k)
    differ += serialize(make_input(t, 7, k)) != serialize(make_input(t, 8, k));
  EXPECT_GT(differ, 40);
}

TEST(FuzzInputs, MutationsKeepToTheSizeLimit) {
  Rng rng(3);
  const std::vector<std::string_view> dictionary = {"UPPER(", ")", "'x'", "1e308"};
  for (int i = 0; i < 2000; ++i) {
    // Both strings are rebuilt each round, so the limit is tested on a single mutation and growth
    // does not add up. The 700 bytes below may gain at most 300.
    std::string text = "UPPER(name) + 'abc'";
    mutate_text(text, dictionary, "LEN(x) > 3", 4096, rng);
    ASSERT_LE(text.size(), 4096u);
    std::string bytes(700, '\x01');
    mutate_bytes(bytes, {{4, 4, false, false}, {8, 2, true, false}, {12, 10, false, true}}, "donor",
                 1000, rng);
    ASSERT_LE(bytes.size(), 1000u);
  }
}

TEST(FuzzSignatures, NameTheFaultAndTheFirstFrameOfOurCode) {
  // A signature is the kind of error, the function without its arguments, and the file's base name
  // with its line; the column is dropped. Frames of the sanitizer's own sources, such as memcpy
  // and operator new, are passed over. The shift error has no frames, so its place comes from the
  // start of the line, and the text stops before the 40. For the stack overflow the expected frame
  // is `ev`, found in three of the five frames, not the topmost `Value` constructor.
  struct Case {
    const char* log;
    const char* signature;
  } cases[] = {
      {"noise\n==12==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020 at pc 0x1\n"
       "READ of size 4 at 0x6020 thread T0\n"
       "    #0 0x7f01 in __interceptor_memcpy ../../src/libsanitizer/sanitizer_common/x.inc:827\n"
       "    #1 0x5501 in rt::dbf::Table::read(unsigned int, rt::dbf::Record&) const "
       "../runtime/dbf/table.cpp:321:7\n"
       "    #2 0x5502 in fuzz::exercise_table(fuzz::Input const&) ../fuzz/table_checks.cpp:40\n",
       "AddressSanitizer: heap-buffer-overflow in rt::dbf::Table::read (table.cpp:321)"},
      {"../runtime/cdx/node.cpp:88:12: runtime error: shift exponent 40 is too large for 32-bit "
       "type 'unsigned int'\n",
       "runtime error: shift exponent (node.cpp:88)"},
      {"==7==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak of 24 byte(s)\n"
       "    #0 0x7f in operator new(unsigned long) "
       "../../src/libsanitizer/asan/asan_new_delete.cpp:95\n"
       "    #1 0x55 in rt::mem::decode(std::basic_string_view<char>) "
       "/w/runtime/mem/mem_file.cpp:12\n",
       "LeakSanitizer: detected memory leaks in rt::mem::decode (mem_file.cpp:12)"},
      {"==9==ERROR: AddressSanitizer: stack-overflow on address 0x7ffc (pc 0x1 bp 0x2 sp 0x3 T0)\n"
       "    #0 0x55 in rt::Value::Value(rt::Value const&) ../runtime/value/value.h:44\n"
       "    #1 0x56 in ev ../runtime/expr/expression.cpp:371\n"
       "    #2 0x57 in unary ../runtime/expr/parser.cpp:90\n"
       "    #3 0x58 in ev ../runtime/expr/expression.cpp:371\n"
       "    #4 0x59 in ev ../runtime/expr/expression.cpp:371\n"
       "SUMMARY: AddressSanitizer: stack-overflow ../runtime/value/value.h:44\n",
       "AddressSanitizer: stack-overflow in ev (expression.cpp:371)"},
      {"plain output without a report\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_signature(c.log), c.signature) << c.log;
}

}  // namespace
}  // namespace fuzz
