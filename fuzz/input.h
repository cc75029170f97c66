// fuzz::Input: what one run of a fuzz program feeds its reader: one or more named files (a
// table with its memo file and index, a container's three files) or one text, kept under the
// name "input.txt". An input travels to the watching parent as one flat image (serialize /
// deserialize) and is written out as plain files, so a failure folder holds the files as the
// reader saw them and can be replayed as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct File {
  std::string name;  // a plain file name, no folder
  std::string bytes;
};

struct Input {
  std::vector<File> files;

  size_t total_size() const;
  // The file whose name ends with `suffix` (any case), or nullptr.
  File* find(std::string_view suffix);
  const File* find(std::string_view suffix) const;
  // The text of a one-text input.
  const std::string& text() const { return files.front().bytes; }
};

Input text_input(std::string text);

std::string serialize(const Input& in);
std::optional<Input> deserialize(std::string_view image);

// Writes every file into `dir` (which exists); false on a write error.
bool write_files(const Input& in, const std::filesystem::path& dir);
// The files of a folder written by write_files, leaving out the failure's notes (why.txt).
std::optional<Input> read_folder(const std::filesystem::path& dir);
// The first file of `in` whose bytes in `dir` differ from the input's, or nullopt when every
// file is as it was.
std::optional<std::string> changed_file(const Input& in, const std::filesystem::path& dir);

std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace fuzz
