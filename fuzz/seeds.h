// Where the fuzz programs find their seeds: the checkout's own fixtures (every `testdata`
// folder of the source tree: runtime/*/testdata, ui/settings/testdata, ...) and the peer fixtures
// shared beside the checkout (../shared/testdata, as testing/ finds them; TARVEL_SHARED_TESTDATA
// names another place). Seeds are read into memory and only ever written as copies into the
// fuzz program's own folders: the fixture folders are never written.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input.h"

namespace fuzz {

std::filesystem::path source_dir();
std::filesystem::path shared_testdata();

// Every fixture file whose name ends with one of `suffixes` (any case), in path order.
std::vector<std::filesystem::path> fixture_files(std::initializer_list<std::string_view> suffixes);

// The file beside `file` with the same stem and extension `ext` (".fpt"), in any case.
std::optional<std::filesystem::path> companion(const std::filesystem::path& file,
                                               std::string_view ext);

// `file` read as a File named `name`; nullopt when it cannot be read.
std::optional<File> load(const std::filesystem::path& file, std::string name);

}  // namespace fuzz
