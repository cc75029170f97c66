#include "data/table_opening/folder_roles.h"

#include "runtime/value/ascii.h"

namespace data {
namespace {

constexpr std::array<std::string_view, FolderRoles::kCount> kNames = {
    "dpath", "mdpath", "ppath", "vzroot", "stpath", "spath", "rpath", "apath", "sipath"};

}  // namespace

std::string_view FolderRoles::name(FolderRole role) { return kNames[index(role)]; }

std::optional<FolderRole> FolderRoles::from_name(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (rt::ascii_iequal(name, kNames[i])) return static_cast<FolderRole>(i);
  }
  return std::nullopt;
}

void FolderRoles::set(FolderRole role, std::string_view path) {
  paths_[index(role)] = with_trailing_separator(path);
}

std::string with_trailing_separator(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() == '/' || out.back() == '\\') return out;
  out += out.find('\\') != std::string::npos && out.find('/') == std::string::npos ? '\\' : '/';
  return out;
}

}  // namespace data
