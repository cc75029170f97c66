// The loop every fuzz program runs: inputs made from the target's seeds by the mutations of
// mutator.h, each fed to the target's reader, in a forked child watched by the parent.
//
// Isolation: before each input the child copies it into memory shared with the parent
// (mmap MAP_SHARED) and marks it running; after it, marks it done. The parent watches: a
// child that dies (a signal, a sanitizer report, an exit) or whose input runs past the
// timeout (it is sent SIGABRT, so a sanitizer build prints where it hung, then SIGKILL) has
// its input written out, and a new child goes on with the next input. An exception out of the
// reader, or a broken promise the reader's check reports (a file changed by a read-only
// open), is written out by the child itself. Each failure becomes a folder of the output
// folder: the input's files as the reader saw them and why.txt (program, kind, where, the
// sanitizer's report); `<program> --replay <folder>` runs it again in one process. At most
// a few folders are kept per distinct failure; all are counted.
//
// Determinism: input k of a run is the seed k unmutated for the first inputs, then a mutation
// drawn from Rng::for_input(seed, k), so the same --seed gives the same inputs in the same
// order whatever crashed before them.
//
// Options: --time SECONDS (budget, default 10), --timeout MS (per input, default 2000),
// --seed N (default 1), --out FOLDER (failures, default fuzz-failures), --runs N (stop after
// N inputs), --replay FOLDER|FILE. The program ends with one line: inputs run and failures,
// and exits 1 when there was any failure (2 on bad options).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input.h"

namespace fuzz {

struct Options {
  double seconds = 10;
  int timeout_ms = 2000;
  uint64_t seed = 1;
  std::filesystem::path out = "fuzz-failures";
  uint64_t runs = 0;  // 0: until the time is up
  std::filesystem::path replay;
};

// The options, or an error text.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

struct Target {
  std::string name;  // "dbf": the program is dbf_fuzz, failures are dbf-<kind>-<n>
  std::vector<Input> seeds;
  // Text inputs (expressions, statements, XML) are mutated as text with the dictionary's
  // tokens; others as binary files with the layout hints of their names.
  bool text = false;
  std::vector<std::string_view> dictionary;
  // Binary inputs: the files (by name suffix) mutations may change, a suffix listed twice
  // twice as often; empty: any of them alike.
  std::vector<std::string> mutable_suffixes;
  size_t max_size = 2u << 20;  // per file
  // Feeds one input to the reader. Its files are in `dir`, which is also the current folder
  // and holds nothing else. Returns the broken promise in words, or nullopt when the reader
  // kept its promises; it may also throw (an exception past a Result is a failure).
  std::function<std::optional<std::string>(const Input& in, const std::filesystem::path& dir)> run;
};

struct Summary {
  uint64_t inputs = 0;
  uint64_t failures = 0;
};

// Input k of a run with `seed`.
Input make_input(const Target& target, uint64_t seed, uint64_t k);

// The watched loop; `work` is a folder of the caller's for the child's files.
Summary fuzz(const Target& target, const Options& options, const std::filesystem::path& work);

// main() of a fuzz program: options, a scratch folder (in /dev/shm where there is one, else
// TARVEL_FUZZ_TMP or the temporary folder; `make` writes generated seeds there and returns the
// target), then the loop or the replay, and the closing line.
int run_main(int argc, char** argv,
             const std::function<Target(const std::filesystem::path& scratch)>& make);

// What a failure's report says first: the sanitizer's kind of error and the first frame of
// the project's code, from a child's output (exposed for its test).
std::string failure_signature(std::string_view log);

}  // namespace fuzz
