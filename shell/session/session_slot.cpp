#include "shell/session/session_slot.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/table_opening/folder_roles.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Puts a copy of `source` at `target` unless `target` exists, as one step: the copy is made
// under a name of its own and linked in, so a concurrent maker never overwrites the table a
// session already holds.
bool copy_if_missing(const std::string& source, const std::string& target) {
  std::error_code ec;
  const std::string part = target + fmt::format(".{}.part", static_cast<long>(::getpid()));
  if (!fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec)) return false;
  fs::create_hard_link(part, target, ec);
  fs::remove(part);
  return fs::exists(target);
}

}  // namespace

std::string station_name(std::string_view machine_id) {
  const size_t hash = machine_id.find('#');
  return rt::ascii_lower(trim(machine_id.substr(0, hash)));
}

std::string udir(std::string_view name) {
  const std::string n = trim(name);
  if (n.size() >= 8) return "." + n.substr(0, 7) + "." + n.substr(7);
  return "." + n;
}

bool mkudir(const std::string& folder, const std::string& parent) {
  const fs::path dir = fs::path(data::with_trailing_separator(parent)) / folder;
  const fs::path marker = dir / "edir.txt";
  std::error_code ec;
  if (fs::exists(marker, ec)) return true;
  fs::create_directories(dir, ec);
  std::ofstream(marker, std::ios::binary | std::ios::app).flush();
  return fs::exists(marker, ec);
}

bool is_folder_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::string station_folder(const std::string& vzroot, std::string_view statie,
                           std::string_view ppdir) {
  return data::with_trailing_separator(vzroot) + "." + std::string(statie) + "/" +
         std::string(ppdir) + "/";
}

rt::Status sldb(const std::string& firm_folder, const std::string& station,
                std::string_view table) {
  const std::string from = data::with_trailing_separator(firm_folder) + std::string(table);
  const std::string to = data::with_trailing_separator(station) + std::string(table);
  std::error_code ec;
  fs::copy_file(from + ".dbf", to + ".dbf", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("Cannot copy {}.dbf to {}: {}", from, station, ec.message()));
  }
  if (fs::exists(from + ".fpt")) {
    fs::copy_file(from + ".fpt", to + ".fpt", fs::copy_options::overwrite_existing, ec);
    if (ec) {
      return rt::Error(rt::err::kFileNotFound,
                       fmt::format("Cannot copy {}.fpt to {}: {}", from, station, ec.message()));
    }
  }
  // The copy has no index: clear the header's structural-index flag (byte 28, bit 0).
  std::fstream f(to + ".dbf", std::ios::in | std::ios::out | std::ios::binary);
  char flags = 0;
  f.seekg(28);
  f.get(flags);
  f.seekp(28);
  f.put(static_cast<char>(flags & ~0x01));
  if (!f) return rt::Error(rt::err::kTableDamaged, fmt::format("{}.dbf: header not written", to));
  return {};
}

rt::Status mkstatie(const std::string& vzroot, std::string_view statie, std::string_view ppdir) {
  const std::string station = station_folder(vzroot, statie, ppdir);
  if (!mkudir("." + std::string(statie) + "/" + std::string(ppdir), vzroot)) {
    return rt::Error(rt::err::kInvalidPath,
                     fmt::format("Cannot make the station folder {}", station));
  }
  const std::string firm = data::with_trailing_separator(vzroot) + std::string(ppdir) + "/";
  for (const char* t : {"vzini", "confdrs", "doc", "tr2c", "fetr", "gprog"}) {
    if (auto s = sldb(firm, station, t); !s.is_ok()) {
      // The station counts as made when its copy of vzini exists: a half-made one must not.
      std::error_code ec;
      fs::remove(station + "vzini.dbf", ec);
      fs::remove(station + "vzini.fpt", ec);
      return s;
    }
  }
  return {};
}

SessionSlot::SessionSlot(int number, std::string folder, std::unique_ptr<rt::dbf::Table> table)
    : number_(number), folder_(std::move(folder)), table_(std::move(table)) {}

namespace {

// Probe of slot n: the exclusive open that, when it succeeds, holds the slot.
std::optional<SessionSlot> probe(const std::string& name, const std::string& station,
                                 const std::string& template_path, int n) {
  const std::string folder = data::with_trailing_separator(station) + std::to_string(n);
  const std::string path = folder + "/" + name;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    fs::create_directories(folder, ec);
    if (!copy_if_missing(template_path, path)) return std::nullopt;
  }
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Exclusive);
  if (!t) return std::nullopt;
  return SessionSlot(n, folder, std::move(t).value());
}

}  // namespace

SlotTaken chkusn(const std::string& name, const std::string& station,
                 const std::string& template_path, int& usno, std::optional<SessionSlot>& held) {
  if (held && held->number() == usno &&
      held->folder() == data::with_trailing_separator(station) + std::to_string(usno)) {
    return SlotTaken::Same;
  }
  if (usno >= 0 && usno < kSlotCount) {
    if (auto s = probe(name, station, template_path, usno)) {
      held.emplace(std::move(*s));
      return SlotTaken::Same;
    }
  }
  for (int n = 0; n < kSlotCount; ++n) {
    if (n == usno) continue;
    if (auto s = probe(name, station, template_path, n)) {
      held.emplace(std::move(*s));
      usno = n;
      return SlotTaken::Other;
    }
  }
  return SlotTaken::None;
}

}  // namespace shell
