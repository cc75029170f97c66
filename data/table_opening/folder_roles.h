// data::FolderRoles: the folders the data layer opens tables by (data folder, firm folder,
// structure templates, ...). Each role is a path that ends with a separator, so that a
// table's path is the role's folder followed by the table name; a role not yet known is
// empty, and an opener of that role then says which role is missing instead of opening a
// table in the current folder by accident.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace data {

enum class FolderRole { dpath, mdpath, ppath, vzroot, stpath, spath, rpath, apath, sipath };

class FolderRoles {
 public:
  static constexpr size_t kCount = 9;

  // The role's name as the session variable is called ("dpath", ...).
  static std::string_view name(FolderRole role);
  // The role a name gives (any ASCII case), none for another name.
  static std::optional<FolderRole> from_name(std::string_view name);

  const std::string& get(FolderRole role) const { return paths_[index(role)]; }
  // Stores the path with a trailing separator; an empty path clears the role. A path written
  // with backslashes (as the firm's settings tables hold it) keeps them.
  void set(FolderRole role, std::string_view path);

 private:
  static size_t index(FolderRole role) { return static_cast<size_t>(role); }
  std::array<std::string, kCount> paths_;
};

// The path with a separator at its end (the kind it already uses, '/' when it has none);
// empty stays empty.
std::string with_trailing_separator(std::string_view path);

}  // namespace data
