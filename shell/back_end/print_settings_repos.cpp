#include "shell/back_end/print_settings_repos.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr long long kFieldObject = 8;
constexpr long long kVariableObject = 18;

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string with_separator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

bool exists(const std::string& path) { return rt::os::file_exists(rt::os::map_path(path)); }

rt::Status copy_one(const std::string& from, const std::string& to) {
  auto n = rt::os::copy_files(rt::os::map_path(from), rt::os::map_path(to));
  if (!n) return n.error();
  return {};
}

}  // namespace

std::string unaliased(std::string_view expr) {
  static constexpr std::string_view prefixes[] = {"tran.", "fisdoc.", "fma."};
  std::string out;
  size_t i = 0;
  while (i < expr.size()) {
    bool cut = false;
    if (i == 0 || !name_char(expr[i - 1])) {
      for (std::string_view p : prefixes) {
        const std::string_view here = expr.substr(i, p.size());
        if (here == p || here == rt::ascii_upper(p)) {
          i += p.size();
          cut = true;
          break;
        }
      }
    }
    if (!cut) out += expr[i++];
  }
  return out;
}

rt::Status patchrepo(rt::Session& session, const std::string& frx, bool server) {
  if (!server) return {};
  const std::string base = rt::ascii_lower(fs::path(rt::os::map_path(frx)).filename().string());
  if (base.rfind("lis", 0) != 0) return {};
  rt::KeepSelected keep(session);
  rt::UseOptions o;
  o.alias = "_patchrepo";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto opened = session.use(frx, o);
  if (!opened) return rt::Error(opened.error().number, frx + ": " + opened.error().message);
  rt::WorkArea& a = **opened;
  rt::Status s = a.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto type = a.value("objtype");
    auto expr = a.value("expr");
    if (!type) return type.error();
    if (!expr) return expr.error();
    long long kind = 0;
    if (!type->whole_number(kind) || (kind != kFieldObject && kind != kVariableObject) ||
        !expr->is_text())
      return true;
    const std::string patched = unaliased(expr->text());
    if (patched != expr->text())
      if (auto r = a.replace({{"expr", rt::Value::memo(patched)}}); !r) return r.error();
    return true;
  });
  session.close(a.number());
  if (!s) return rt::Error(s.error().number, frx + ": " + s.error().message);
  return {};
}

rt::Status checkrepos(rt::Session& session, std::string& rpath, std::string_view subfolder,
                      bool server, const std::function<void(int, int)>& progress) {
  const std::string folder = with_separator(rpath);
  const std::string target = with_separator(folder + std::string(subfolder));
  if (!rt::os::folder_exists(rt::os::map_path(target)))
    if (auto s = rt::os::make_folder(rt::os::map_path(target)); !s) return s;
  const std::vector<rt::os::DirEntry> reports = rt::os::list(rt::os::map_path(folder + "*.frx"));
  const int total = static_cast<int>(reports.size());
  int done = 0;
  for (const rt::os::DirEntry& e : reports) {
    if (progress) progress(++done, total);
    if (e.written.year <= 2010) continue;
    const std::string stem = rt::ascii_lower(fs::path(e.name).stem().string());
    const std::string frx = target + stem + ".frx", frt = target + stem + ".frt";
    if (exists(frx) && exists(frt)) continue;
    const std::string from = folder + fs::path(e.name).stem().string();
    if (auto s = copy_one(from + ".frx", frx); !s) return s;
    if (exists(from + ".frt"))
      if (auto s = copy_one(from + ".frt", frt); !s) return s;
    if (auto s = patchrepo(session, frx, server); !s) return s;
  }
  if (exists(folder + "contract.dbf") &&
      !(exists(target + "contract.dbf") && exists(target + "contract.fpt"))) {
    if (auto s = copy_one(folder + "contract.dbf", target + "contract.dbf"); !s) return s;
    if (exists(folder + "contract.fpt"))
      if (auto s = copy_one(folder + "contract.fpt", target + "contract.fpt"); !s) return s;
  }
  if (rt::ascii_lower(rpath).find(rt::ascii_lower(subfolder)) == std::string::npos) rpath = target;
  return {};
}

}  // namespace shell
