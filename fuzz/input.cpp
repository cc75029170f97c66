/*
 * Carries inputs between three forms: named files in memory, one flat image, and plain files in a
 * folder. `serialize` and `deserialize` must agree on the image layout: a file count, then for
 * each file its name and its bytes, each preceded by a length. `write_files` puts the files in a
 * folder, `changed_file` compares them with memory afterwards, and `read_folder` rebuilds an input
 * from such a folder. Failures come back as `false` or `nullopt`.
 */
#include "fuzz/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace fuzz {

namespace {

bool ends_with_nocase(std::string_view s, std::string_view suffix) {
  // Needed before the subtraction below, which would otherwise step before the start of `s`.
  if (suffix.size() > s.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// Least significant byte first, whatever the machine's own order; `get_u32` reads the same order.
void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Consumes the four bytes only on success; a short view is left untouched.
bool get_u32(std::string_view& in, uint32_t& v) {
  if (in.size() < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i)
    v |= uint32_t{static_cast<uint8_t>(in[static_cast<size_t>(i)])} << (8 * i);
  in.remove_prefix(4);
  return true;
}

constexpr std::string_view kNotes = "why.txt";

}  // namespace

size_t Input::total_size() const {
  size_t n = 0;
  for (const File& f : files) n += f.bytes.size();
  return n;
}

File* Input::find(std::string_view suffix) {
  for (File& f : files)
    if (ends_with_nocase(f.name, suffix)) return &f;
  return nullptr;
}

const File* Input::find(std::string_view suffix) const {
  return const_cast<Input*>(this)->find(suffix);
}

Input text_input(std::string text) { return Input{{File{"input.txt", std::move(text)}}}; }

// A one-text input holding `n` takes 4 + 4 + 9 + 4 + 1 = 22 bytes, the 9 being the name
// `input.txt`.
std::string serialize(const Input& in) {
  std::string out;
  out.reserve(in.total_size() + 16 * in.files.size() + 4);
  put_u32(out, static_cast<uint32_t>(in.files.size()));
  for (const File& f : in.files) {
    put_u32(out, static_cast<uint32_t>(f.name.size()));
    out += f.name;
    put_u32(out, static_cast<uint32_t>(f.bytes.size()));
    out += f.bytes;
  }
  return out;
}

std::optional<Input> deserialize(std::string_view image) {
  Input in;
  uint32_t n = 0;
  if (!get_u32(image, n) || n > 64) return std::nullopt;
  for (uint32_t i = 0; i < n; ++i) {
    File f;
    uint32_t len = 0;
    // Each length is checked against what is left of the image before it is used, so a cut or
    // damaged image gives `nullopt`.
    if (!get_u32(image, len) || len > image.size()) return std::nullopt;
    f.name = std::string(image.substr(0, len));
    image.remove_prefix(len);
    if (!get_u32(image, len) || len > image.size()) return std::nullopt;
    f.bytes = std::string(image.substr(0, len));
    image.remove_prefix(len);
    in.files.push_back(std::move(f));
  }
  return in;
}

bool write_files(const Input& in, const std::filesystem::path& dir) {
  for (const File& f : in.files) {
    const std::string path = (dir / f.name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < f.bytes.size()) {
      const ssize_t w = ::write(fd, f.bytes.data() + done, f.bytes.size() - done);
      // `write` may take only part of the data, hence the loop. A result of 0 counts as failure
      // too, or the loop might never end. Files written before the failure stay in the folder.
      if (w <= 0) {
        ::close(fd);
        return false;
      }
      done += static_cast<size_t>(w);
    }
    ::close(fd);
  }
  return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  return out;
}

std::optional<Input> read_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  Input in;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().filename() == kNotes) continue;
    auto bytes = read_file(e.path());
    if (!bytes) return std::nullopt;
    in.files.push_back(File{e.path().filename().string(), std::move(*bytes)});
  }
  // A folder that cannot be opened gives an empty loop and sets `ec`, so the check comes
  // afterwards.
  if (ec || in.files.empty()) return std::nullopt;
  // Directory order is unspecified; sorting by name makes the same folder give the same input each
  // time.
  std::sort(in.files.begin(), in.files.end(),
            [](const File& a, const File& b) { return a.name < b.name; });
  return in;
}

std::optional<std::string> changed_file(const Input& in, const std::filesystem::path& dir) {
  for (const File& f : in.files) {
    auto now = read_file(dir / f.name);
    // A file that is missing or cannot be read counts as changed. Extra files in the folder go
    // unnoticed.
    if (!now || *now != f.bytes) return f.name;
  }
  return std::nullopt;
}

}  // namespace fuzz
