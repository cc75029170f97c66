/*
 * Runs a fuzz target in a forked child and watches it from the parent, so that a crash or a hang
 * costs one input and not the whole run. The child makes input k from the seed, copies its image
 * to shared memory, raises a running flag and calls the target. When the child dies, the parent
 * uses the flag and the image to tell which input was at fault, records it under a signature and
 * starts a new child at the next input. run_main ties this together: options, scratch folder,
 * seeds, then either a replay or the fuzzing loop.
 */
#include "fuzz/driver.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

#include "fuzz/formats.h"
#include "fuzz/mutator.h"
#include "fuzz/rng.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Turns on the explicit leak check at the child's end and leaves out the limit on address space,
// which the sanitizer's own reserved ranges would exceed at once.
#define TARVEL_FUZZ_ASAN 1

// Under the address sanitizer: a SIGABRT (an assertion, or the parent stopping a hung input)
// prints the stack, and an allocation no reader should ask for is a report, not a slow death.
// ASAN_OPTIONS in the environment still win.
extern "C" const char* __asan_default_options() {
  return "handle_abort=1:max_allocation_size_mb=1024:allocator_may_return_null=0";
}
#endif

// The stack goes to the child's log and from there into why.txt; failure_signature needs only the
// report's first line.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace fuzz {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The image lies right behind Shared in the mapping. An input whose image is larger is skipped in
// child_loop, not cut.
constexpr size_t kCapacity = 24u << 20;  // the largest input image the child can hand over
constexpr size_t kSignatures = 256;
constexpr uint32_t kFoldersPerSignature = 3;

// The texts are fixed arrays because two processes read them; a std::string would point into the
// heap of the one that wrote it.
struct Signature {
  uint64_t hash;
  uint32_t count;
  char kind[16];
  char text[240];
};

// What parent and child share. The child writes the input fields while it lives; the parent
// reads them, and writes them only before a child starts or after it has died.
struct Shared {
  // Index of the input to run next. It outlives the child, so a new child goes on where the last
  // one ended.
  std::atomic<uint64_t> next_input{0};
  std::atomic<uint64_t> runs{0};
  // Index of the input whose image is in data().
  std::atomic<uint64_t> current{0};
  // 1 from just before an input runs until it is done. If it is still 1 when the child is dead,
  // that input was under way.
  std::atomic<uint32_t> running{0};
  // Raised by the parent when the time is up; the child looks at it between inputs only.
  std::atomic<uint32_t> stop{0};
  std::atomic<uint64_t> failures{0};
  std::atomic<uint64_t> folders{0};
  uint64_t size = 0;
  uint32_t signature_count = 0;
  Signature signatures[kSignatures];
  // The mapping must be at least sizeof(Shared) + kCapacity bytes long, as fuzz() makes it.
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

// The cast to uint8_t matters: a plain char above 127 may be negative and would flip the upper
// bits of the hash as well.
uint64_t fnv(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return h;
}

// Cuts the text to cap - 1 characters and ends it with a zero; cap must be at least 1.
void copy_text(char* to, size_t cap, std::string_view from) {
  const size_t n = std::min(cap - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

std::string one_line(std::string_view s, size_t cap = 200) {
  std::string out;
  for (char c : s) {
    if (out.size() >= cap) break;
    out.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
  }
  return out;
}

// __cxa_demangle allocates its result with malloc, hence the deleter. A name it cannot read is
// returned as it came.
std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(name);
}

std::string signal_name(int sig) {
  const char* s = ::strsignal(sig);
  return fmt::format("signal {} ({})", sig, s ? s : "?");
}

// `s` with each number in it (decimal, hexadecimal, with a fraction or an exponent) as "N", so
// that failures differing only in the values their messages quote count as one.
std::string without_numbers(std::string_view s) {
  // For example "record 12 at 0x1f of -3.5" becomes "record N at N of N".
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const bool sign =
        s[i] == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]));
    // The signed forms come first so that the minus goes with the word. A letter on either side
    // rules a match out, so the "nan" in "finance" stays.
    for (std::string_view word : {"-nan", "nan", "-inf", "inf"}) {
      const size_t end = i + word.size();
      if (s.substr(i, word.size()) == word &&
          (i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1]))) &&
          (end >= s.size() || !std::isalpha(static_cast<unsigned char>(s[end])))) {
        i += word.size();
        out += 'N';
      }
    }
    // The word just replaced may have been the end of the text.
    if (i >= s.size()) break;
    if (sign) ++i;
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      // An exponent's sign belongs to the number: in "1e-5" the minus is taken because an "e"
      // stands before it. Reading s[i - 1] is in range, since the first character taken is a
      // digit.
      while (i < s.size() && (std::isxdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' ||
                              s[i] == 'x' || ((s[i] == '+' || s[i] == '-') && s[i - 1] == 'e')))
        ++i;
      out += 'N';
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Writes a failure's folder (unless its signature has enough of them) and counts it.
void record_failure(Shared& shm, const Target& t, const Options& o, std::string_view kind,
                    std::string_view signature, const Input* input, uint64_t k,
                    std::string_view details) {
  // Counted before the limits below, so repeats without a folder still show in the total.
  shm.failures.fetch_add(1);
  // A sanitizer's signature keeps its line numbers; a message's numbers are values.
  const std::string key =
      kind == "exception" || kind == "broken" ? without_numbers(signature) : std::string(signature);
  // The kind is part of the hash, so the same place reached by a crash and by a hang counts as two
  // failures.
  const uint64_t h = fnv(std::string(kind) + '\n' + key);
  Signature* sig = nullptr;
  for (uint32_t i = 0; i < shm.signature_count; ++i)
    if (shm.signatures[i].hash == h) sig = &shm.signatures[i];
  if (!sig && shm.signature_count < kSignatures) {
    sig = &shm.signatures[shm.signature_count++];
    sig->hash = h;
    sig->count = 0;
    copy_text(sig->kind, sizeof sig->kind, kind);
    copy_text(sig->text, sizeof sig->text, key);
  }
  // The first three failures of a signature pass and get a folder; from the fourth on only the
  // count grows.
  if (sig && ++sig->count > kFoldersPerSignature) return;
  // A death between inputs has no input to write, only its count and signature.
  if (!input) return;
  std::error_code ec;
  fs::path folder;
  do {  // a folder of an earlier run into the same place is kept
    // Gives names such as dbf-crash-001. The counter lives in shared memory, so numbers go on
    // rising across children, and each turn of the loop takes the next one.
    folder = o.out / fmt::format("{}-{}-{:03}", t.name, kind, shm.folders.fetch_add(1) + 1);
  } while (fs::exists(folder, ec));
  fs::create_directories(folder, ec);
  if (ec || !write_files(*input, folder)) return;
  const std::string why = fmt::format(
      "program: {}_fuzz\nkind: {}\nwhere: {}\nseed: {}\ninput: {}\nreplay: {}_fuzz --replay "
      "{}\n\n{}\n",
      t.name, kind, signature, o.seed, k, t.name, folder.string(), details);
  File note{"why.txt", why};
  write_files(Input{{note}}, folder);
}

// Empties the folder but keeps the folder itself, which is the child's working directory.
void clear_folder(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

// Never returns: it ends through _exit, so the child does not unwind into run_main, whose clean-up
// would delete the scratch folder the parent still uses.
[[noreturn]] void child_loop(const Target& t, const Options& o, Shared& shm,
                             const fs::path& child_dir) {
  // O_APPEND is needed for the truncation further down: later output then starts at the new end
  // instead of at the old offset behind a gap.
  const int log = ::open((child_dir / "child.log").c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (log >= 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
  }
  rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  // A file written past 512 MB stops the child through abort(), so that a sanitizer build
  // shows which write it was.
  rlimit file_size{512u << 20, 512u << 20};
  ::setrlimit(RLIMIT_FSIZE, &file_size);
  ::signal(SIGXFSZ, [](int) { std::abort(); });
#ifndef TARVEL_FUZZ_ASAN
  // Without the sanitizer's allocator, a runaway allocation ends as std::bad_alloc here.
  rlimit memory{8ull << 30, 8ull << 30};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  const fs::path dir = child_dir / "in";
  const fs::path tmp = child_dir / "tmp";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  // Relative paths a target writes to land in the input's folder, which is emptied before each
  // input. Exit code 3 reaches the parent as a death between inputs.
  if (::chdir(dir.c_str()) != 0) ::_exit(3);
  uint64_t since_truncate = 0;
  for (;;) {
    if (shm.stop.load()) break;
    const uint64_t k = shm.next_input.load();
    // runs counts from input 0, seeds included, and 0 means no limit.
    if (o.runs != 0 && k >= o.runs) break;
    const Input in = make_input(t, o.seed, k);
    const std::string image = serialize(in);
    // Skipped without counting as a run, but next_input must still move on or the loop would make
    // the same input for ever.
    if (image.size() > kCapacity) {
      shm.next_input.store(k + 1);
      continue;
    }
    // The order matters: image, size and index are in place before running goes up, so the parent
    // finds a complete input whenever it sees the flag on a dead child.
    std::memcpy(shm.data(), image.data(), image.size());
    shm.size = image.size();
    shm.current.store(k);
    shm.running.store(1);
    shm.runs.fetch_add(1);
    // Empties the log every 512 inputs, so that a chatty target cannot fill the scratch space
    // during a long run.
    if (log >= 0 && ++since_truncate % 512 == 0) {
      if (::ftruncate(log, 0) != 0) since_truncate = 0;
    }
    clear_folder(dir);
    clear_folder(tmp);
    if (write_files(in, dir)) {
      std::optional<std::string> broken;
      std::string kind = "broken";
      // An exception that leaves the target is a finding, not a death: it is recorded here and the
      // same child goes on.
      try {
        broken = t.run(in, dir);
      } catch (const std::exception& e) {
        kind = "exception";
        broken = demangled(typeid(e).name()) + ": " + e.what();
      } catch (...) {
        kind = "exception";
        broken = "an exception that is no std::exception";
      }
      if (broken) record_failure(shm, t, o, kind, one_line(*broken), &in, k, *broken);
    }
    shm.running.store(0);
    shm.next_input.store(k + 1);
  }
  // _exit neither flushes stdio nor runs exit handlers, so the output is flushed and the leak
  // check asked for by hand.
  std::fflush(nullptr);
#ifdef TARVEL_FUZZ_ASAN
  __lsan_do_leak_check();
#endif
  ::_exit(0);
}

// Returns at most 32768 bytes from the start of the last report, or the last 8192 bytes of a log
// without one; an unreadable log gives an empty text.
std::string read_log(const fs::path& file) {
  auto text = read_file(file);
  if (!text) return {};
  // The last sanitizer report, else the tail.
  size_t at = text->rfind("==ERROR: ");
  if (at == std::string::npos) at = text->rfind("runtime error: ");
  if (at != std::string::npos) {
    // Goes back to the start of the line, because a "runtime error" has its file and line number
    // in front of those words and failure_signature reads them.
    const size_t line = text->rfind('\n', at);
    at = line == std::string::npos ? 0 : line + 1;
  } else {
    at = text->size() > 8192 ? text->size() - 8192 : 0;
  }
  return text->substr(at, 32768);
}

// Polls every 2 ms. On false the child has not been reaped and the caller must still wait for it.
bool wait_exit(pid_t pid, int& status, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Matches anywhere in the line, so "/usr/include/" also drops frames of header templates and
// leaves the project's code that called them.
bool is_library_frame(std::string_view line) {
  static constexpr std::string_view kSkip[] = {
      "libasan",       "libubsan",        "liblsan",    "libsanitizer", "sanitizer_common",
      "__interceptor", "libc.so",         "libstdc++",  "libgcc",       "libm.so",
      "ld-linux",      "/usr/include/",   "/sysdeps/",  ".S:",          "pthread_kill",
      "raise.c",       "abort.c",         " in abort",  " in raise",    " in gsignal",
      "operator new",  "operator delete", "__cxa_",     "__libc_start", " in _start",
      "in malloc",     "in calloc",       "in realloc", "in free "};
  for (std::string_view s : kSkip)
    if (line.find(s) != std::string_view::npos) return true;
  return false;
}

// "func (file.cpp:123)" of a frame line "#3 0x... in func(args) /path/file.cpp:123:4".
std::string frame_text(std::string_view line) {
  // For "#3 0x1 in a::b(int) /p/x.cpp:12:4" the rest is "a::b(int) /p/x.cpp:12:4"; it splits at
  // the last blank, loses "(int)", the folders and the column, and gives "a::b (x.cpp:12)".
  const size_t in = line.find(" in ");
  if (in == std::string_view::npos) return std::string(line);
  std::string_view rest = line.substr(in + 4);
  std::string_view where;
  const size_t space = rest.rfind(' ');
  if (space != std::string_view::npos && rest.find(':', space) != std::string_view::npos) {
    where = rest.substr(space + 1);
    rest = rest.substr(0, space);
  }
  // The function name without its parameter list.
  int depth = 0;
  // A bracket inside template arguments does not cut the name, as depth is above 0 there. A name
  // holding "operator" keeps its parameters, because the brackets of operator() are part of the
  // name.
  size_t cut = rest.size();
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '<') ++depth;
    if (rest[i] == '>') --depth;
    if (rest[i] == '(' && depth == 0 && i > 0 &&
        rest.substr(0, i).find("operator") == std::string_view::npos) {
      cut = i;
      break;
    }
  }
  std::string out(rest.substr(0, cut));
  if (!where.empty()) {
    const size_t slash = where.rfind('/');
    std::string_view base = slash == std::string_view::npos ? where : where.substr(slash + 1);
    const size_t colon = base.find(':');
    const size_t colon2 = colon == std::string_view::npos ? colon : base.find(':', colon + 1);
    // Drops the column; a place with a single colon has none and stays whole.
    if (colon2 != std::string_view::npos) base = base.substr(0, colon2);
    out += fmt::format(" ({})", base);
  }
  return out;
}

}  // namespace

// Reduces a sanitizer's report to what went wrong and where, leaving out addresses and values so
// that equal failures compare equal. It returns an empty text when the log holds no report, which
// the parent also uses to tell a crashing child from a hanging one.
std::string failure_signature(std::string_view log) {
  std::string what;
  size_t from = std::string_view::npos;
  if (size_t at = log.rfind("==ERROR: "); at != std::string_view::npos) {
    from = at;
    // 9 is the length of "==ERROR: ". If no line end follows, find gives npos and the length runs
    // past the text, which substr cuts to the end.
    std::string_view line = log.substr(at + 9, log.find('\n', at) - at - 9);
    size_t cut = line.size();
    // Stops at the earliest of the three, so "AddressSanitizer: heap-use-after-free on address
    // 0x..." keeps only the part before " on ".
    for (std::string_view c : {" on ", " 0x", " ("}) cut = std::min(cut, line.find(c));
    what = std::string(line.substr(0, cut));
  } else if (size_t at = log.rfind("runtime error: "); at != std::string_view::npos) {
    from = at;
    const size_t start = log.rfind('\n', at);
    std::string_view where = log.substr(start == std::string_view::npos ? 0 : start + 1,
                                        at - (start == std::string_view::npos ? 0 : start + 1));
    const size_t slash = where.rfind('/');
    if (slash != std::string_view::npos) where = where.substr(slash + 1);
    const size_t c1 = where.find(':');
    const size_t c2 = c1 == std::string_view::npos ? c1 : where.find(':', c1 + 1);
    if (c2 != std::string_view::npos) where = where.substr(0, c2);
    // "/p/x.cpp:12:5: runtime error: signed integer overflow: 5 + 7" gives "runtime error: signed
    // integer overflow: (x.cpp:12)". The description ends at the first digit or quote, since the
    // values after it change from input to input.
    std::string_view desc = log.substr(at + 15, log.find('\n', at) - at - 15);
    const size_t digit = desc.find_first_of("0123456789'");
    if (digit != std::string_view::npos) desc = desc.substr(0, digit);
    while (!desc.empty() && (desc.back() == ' ' || desc.back() == ',')) desc.remove_suffix(1);
    return fmt::format("runtime error: {} ({})", desc, where);
  }
  if (from == std::string_view::npos) return {};
  // The project's frames of the report (the fuzz program's own apart); the first of them names
  // the place, except in a stack overflow, where the frame repeated most is the recursion.
  std::vector<std::string> frames, own;
  for (size_t pos = from; pos < log.size();) {
    // The last line may lack a line end; npos then becomes the size, pos passes it and the loop
    // ends.
    const size_t end = std::min(log.find('\n', pos), log.size());
    std::string_view line = log.substr(pos, end - pos);
    pos = end + 1;
    if (line.starts_with("SUMMARY:")) break;
    const size_t hash = line.find_first_not_of(' ');
    // Stack lines are those whose first character after the blanks is "#"; the rest of the report
    // is passed over.
    if (hash == std::string_view::npos || line[hash] != '#' || is_library_frame(line)) continue;
    const bool fuzz_frame = line.find("/fuzz/") != std::string_view::npos ||
                            line.find("fuzz::") != std::string_view::npos;
    (fuzz_frame ? own : frames).push_back(frame_text(line));
  }
  // With no project frame, the fuzz program's own frames name the place; without those either, the
  // kind of error stands alone.
  if (frames.empty()) frames = own;
  if (frames.empty()) return what;
  std::string where = frames.front();
  if (what.find("stack-overflow") != std::string::npos) {
    size_t best = 0;
    // With frames a, b, c, b, c, b the answer is b, counted three times, although a is on top. On
    // a tie the frame nearer the top wins.
    for (const std::string& f : frames) {
      const auto n = static_cast<size_t>(std::count(frames.begin(), frames.end(), f));
      if (n > best) {
        best = n;
        where = f;
      }
    }
  }
  return what + " in " + where;
}

// Takes both "--seed=5" and "--seed 5". Every option needs a value, so a last argument without one
// is refused before its name is looked at.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    const size_t eq = arg.find('=');
    std::string name(arg.substr(0, eq));
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      error = fmt::format("{} needs a value", arg);
      return std::nullopt;
    }
    auto number = [&](auto& out) {
      // The whole value must be a number: "10s" stops before the "s" and is refused.
      const auto r = std::from_chars(value.data(), value.data() + value.size(), out);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
        error = fmt::format("{}: not a number: {}", name, value);
        return false;
      }
      return true;
    };
    if (name == "--time") {
      if (!number(o.seconds)) return std::nullopt;
    } else if (name == "--timeout") {
      if (!number(o.timeout_ms) || o.timeout_ms <= 0) return std::nullopt;
    } else if (name == "--seed") {
      if (!number(o.seed)) return std::nullopt;
    } else if (name == "--runs") {
      if (!number(o.runs)) return std::nullopt;
    } else if (name == "--out") {
      o.out = std::string(value);
    } else if (name == "--replay") {
      o.replay = std::string(value);
    } else {
      error = fmt::format(
          "unknown option {}; options: --time SECONDS --timeout MS --seed N --out FOLDER "
          "--runs N --replay FOLDER|FILE",
          arg);
      return std::nullopt;
    }
  }
  return o;
}

// Depends only on the target, the seed and k, which is what lets a new child go on at any index.
// With 10 seeds, inputs 0 to 9 are the seeds unchanged and 10 is the first altered one. Changing
// the order of the draws from rng changes every altered input of a given seed.
Input make_input(const Target& t, uint64_t seed, uint64_t k) {
  if (k < t.seeds.size()) return t.seeds[k];
  Rng rng = Rng::for_input(seed, k);
  Input in = rng.pick(t.seeds);
  const Input& donor = rng.pick(t.seeds);
  if (t.text) {
    mutate_text(in.files.front().bytes, t.dictionary, donor.text(), t.max_size, rng);
    return in;
  }
  std::vector<size_t> candidates;
  if (t.mutable_suffixes.empty()) {
    for (size_t i = 0; i < in.files.size(); ++i) candidates.push_back(i);
  }
  // A suffix listed twice puts its file in twice and makes it twice as likely: ".cdx", ".cdx",
  // ".dbf" gives the index two chances in three.
  for (const std::string& s : t.mutable_suffixes)
    if (const File* f = in.find(s)) candidates.push_back(static_cast<size_t>(f - in.files.data()));
  if (candidates.empty()) return in;
  // One input in five is altered twice, possibly in the same file. The hints are worked out anew
  // in each round because the first may have moved the layout.
  const size_t rounds = rng.one_in(5) ? 2 : 1;
  for (size_t r = 0; r < rounds; ++r) {
    File& f = in.files[rng.pick(candidates)];
    const std::vector<Hint> hints = layout_hints(f.name, f.bytes);
    std::string_view donor_bytes;
    const size_t dot = f.name.rfind('.');
    // The donor's file of the same suffix lends its bytes; if it has none, the mutator gets an
    // empty donor.
    if (const File* d = donor.find(dot == std::string::npos ? f.name : f.name.substr(dot)))
      donor_bytes = d->bytes;
    mutate_bytes(f.bytes, hints, donor_bytes, t.max_size, rng);
  }
  return in;
}

// The parent's side. Each turn of the outer loop is the life of one child, and the inner loop
// watches it until it ends or has to be stopped.
Summary fuzz(const Target& t, const Options& options, const fs::path& work) {
  Options o = options;
  o.out = fs::absolute(o.out);  // the child works in a folder of its own
  const size_t bytes = sizeof(Shared) + kCapacity;
  // A shared anonymous mapping stays common to both processes after fork, so what the child wrote
  // is still there when it has died.
  void* mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) {
    std::fprintf(stderr, "%s_fuzz: cannot map shared memory\n", t.name.c_str());
    // One failure is reported so that the program ends with a nonzero code.
    return {0, 1};
  }
  Shared& shm = *new (mem) Shared();
  std::error_code ec;
  fs::create_directories(o.out, ec);
  const fs::path child_dir = work / "child";
  const auto timeout = std::chrono::milliseconds(o.timeout_ms);
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(o.seconds * 1000));
  bool budget_over = false;
  int idle_deaths = 0;
  while (!budget_over && !(o.runs != 0 && shm.next_input.load() >= o.runs)) {
    // A fresh folder for each child also means that the log read after a death holds only that
    // child's output.
    fs::remove_all(child_dir, ec);
    fs::create_directories(child_dir / "in", ec);
    fs::create_directories(child_dir / "tmp", ec);
    // A child that died in an input left the flag up; it must be down before the next one starts,
    // or its set-up would be timed as an input.
    shm.running.store(0);
    // Output still in the buffers would be copied by fork and written a second time when the child
    // flushes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      std::fprintf(stderr, "%s_fuzz: fork failed\n", t.name.c_str());
      shm.failures.fetch_add(1);
      break;
    }
    if (pid == 0) child_loop(t, o, shm, child_dir);

    int status = 0;
    bool hung = false;
    uint64_t seen = shm.runs.load();
    auto since = Clock::now();
    std::optional<Clock::time_point> stop_at;
    for (;;) {
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      const auto now = Clock::now();
      if (!budget_over && now >= deadline) {
        shm.stop.store(1);
        budget_over = true;
        stop_at = now;
      }
      const uint64_t runs = shm.runs.load();
      // A change in runs means a new input has begun, so the time allowed starts again.
      if (runs != seen) {
        seen = runs;
        since = now;
      }
      // Time between inputs is not held against the child, since the flag is down then.
      if (shm.running.load() && now - since > timeout) {
        // A child that is writing a sanitizer's report is crashing, not hanging: on a loaded
        // machine the report can take longer than the time an input has, so it may finish.
        if (!failure_signature(read_log(child_dir / "child.log")).empty() &&
            wait_exit(pid, status, std::chrono::seconds(30)))
          break;
        ::kill(pid, SIGABRT);
        // SIGABRT lets a sanitizer build print the stack of the hang into the log; SIGKILL follows
        // if the child is still there after 10 seconds.
        if (!wait_exit(pid, status, std::chrono::seconds(10))) {
          ::kill(pid, SIGKILL);
          ::waitpid(pid, &status, 0);
        }
        hung = true;
        break;
      }
      // For a child stuck outside an input, as in the leak check at its end: it has the input's
      // time plus 60 seconds from the moment the time was up.
      if (stop_at && !shm.running.load() && now - *stop_at > timeout + std::chrono::seconds(60)) {
        std::fprintf(stderr, "%s_fuzz: the child did not end after the time was up\n",
                     t.name.c_str());
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The child is dead by now on every path, so the shared fields no longer change.
    const bool was_running = shm.running.load() != 0;
    const uint64_t k = shm.current.load();
    std::optional<Input> input;
    if (was_running) input = deserialize(std::string_view(shm.data(), shm.size));
    // A clean end means the child ran out of inputs or was told to stop, so no new one is started.
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !was_running && !hung;
    if (clean) break;
    const std::string log = read_log(child_dir / "child.log");
    std::string signature = failure_signature(log);
    std::string kind = hung ? "hang" : was_running ? "crash" : "exit";
    // Without a report the way the process ended has to name the failure: the time limit, the
    // signal or the exit code.
    if (signature.empty()) {
      signature = hung                  ? fmt::format("no input ended within {} ms", o.timeout_ms)
                  : WIFSIGNALED(status) ? signal_name(WTERMSIG(status))
                                        : fmt::format("exit code {}", WEXITSTATUS(status));
    } else if (hung) {
      signature = "stopped: " + signature;
    }
    if (!was_running) {
      signature += " (between inputs: the set-up or the leak check at the end)";
    }
    record_failure(shm, t, o, kind, signature, input ? &*input : nullptr, k, log);
    std::fprintf(stderr, "%s_fuzz: %s at input %llu: %s\n", t.name.c_str(), kind.c_str(),
                 static_cast<unsigned long long>(k), signature.c_str());
    if (was_running) {
      // Steps over the input that killed the child; the next child would otherwise die on it
      // again.
      shm.next_input.store(k + 1);
      // Three deaths in a row outside an input end the run, as they point to the set-up and a new
      // child would meet the same trouble.
      idle_deaths = 0;
    } else if (++idle_deaths >= 3) {
      break;
    }
  }
  fs::remove_all(child_dir, ec);
  Summary s{shm.runs.load(), shm.failures.load()};
  for (uint32_t i = 0; i < shm.signature_count; ++i) {
    const Signature& sig = shm.signatures[i];
    std::fprintf(stderr, "%s_fuzz: %5u x %-9s %s\n", t.name.c_str(), sig.count, sig.kind, sig.text);
  }
  // Shared was built in the mapping with placement new, so its destructor is called by hand before
  // the memory goes.
  shm.~Shared();
  ::munmap(mem, bytes);
  return s;
}

namespace {

// Where the scratch folder goes: memory (/dev/shm) when the machine has it, as the readers'
// writers flush to disk after a pack or a rebuild and a disk would make every input wait;
// TARVEL_FUZZ_TMP names another place.
fs::path scratch_root() {
  // A variable set to an empty text counts as not set.
  if (const char* env = std::getenv("TARVEL_FUZZ_TMP"); env && *env) return env;
  if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// Runs one recorded folder, or one file, in this very process: a crash then ends the program
// itself and its report goes straight to the terminal. Returns 0 for no failure, 1 for a failure
// and 2 if the input could not be set up.
int replay(const Target& t, const Options& o, const fs::path& scratch) {
  std::optional<Input> in;
  std::error_code ec;
  if (fs::is_directory(o.replay, ec)) {
    in = read_folder(o.replay);
  } else if (auto bytes = read_file(o.replay)) {
    in = t.text ? text_input(std::move(*bytes))
                : Input{{File{o.replay.filename().string(), std::move(*bytes)}}};
  }
  if (!in) {
    std::fprintf(stderr, "%s_fuzz: cannot read %s\n", t.name.c_str(), o.replay.c_str());
    return 2;
  }
  const fs::path dir = scratch / "replay";
  fs::create_directories(dir, ec);
  if (!write_files(*in, dir) || ::chdir(dir.c_str()) != 0) return 2;
  std::optional<std::string> broken;
  try {
    broken = t.run(*in, dir);
  } catch (const std::exception& e) {
    broken = "exception " + demangled(typeid(e).name()) + ": " + e.what();
  }
  std::printf("%s_fuzz: replay of %s: %s\n", t.name.c_str(), o.replay.c_str(),
              broken ? broken->c_str() : "no failure");
  return broken ? 1 : 0;
}

}  // namespace

// Returns 0 when nothing failed, 1 when something did and 2 when the run could not start. The
// seeds are made before a replay too, so a target without seeds cannot replay either.
int run_main(int argc, char** argv,
             const std::function<Target(const std::filesystem::path& scratch)>& make) {
  std::string error;
  const std::optional<Options> o = parse_options(argc, argv, error);
  if (!o) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // mkdtemp writes the chosen name over the X's in this string, which is why it cannot be const.
  std::string templ = (scratch_root() / "tarvel-fuzz-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) {
    std::fprintf(stderr, "cannot create a temporary folder\n");
    return 2;
  }
  const fs::path scratch = templ;
  // Removes the scratch folder on every return below, a replay included.
  struct Remove {
    fs::path p;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } remove{scratch};
  std::error_code ec;
  fs::create_directories(scratch / "seeds", ec);
  const Target t = make(scratch / "seeds");
  if (t.seeds.empty()) {
    std::fprintf(stderr, "%s_fuzz: no seeds\n", t.name.c_str());
    return 2;
  }
  if (!o->replay.empty()) return replay(t, *o, scratch);
  const auto start = Clock::now();
  const Summary s = fuzz(t, *o, scratch / "work");
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "%s_fuzz: %llu inputs, %llu failures in %.0f s (%.0f inputs/s, %zu seeds, seed %llu)\n",
      t.name.c_str(), static_cast<unsigned long long>(s.inputs),
      static_cast<unsigned long long>(s.failures), secs,
      secs > 0 ? static_cast<double>(s.inputs) / secs : 0.0, t.seeds.size(),
      static_cast<unsigned long long>(o->seed));
  return s.failures != 0 ? 1 : 0;
}

}  // namespace fuzz
