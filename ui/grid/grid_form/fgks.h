// grid::Fgks (`fgks`): the private data sessions of grid forms. A grid form that wants its
// own data session asks for "<form name>_ds": the first ask makes an empty session (no work
// areas, the platform's default settings, the program's temporary folder), later asks of the
// same name give the same one, until it is released. What a form opens there is invisible to
// the program's session and to other forms' sessions.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/session/session.h"

namespace grid {

// "<form>_ds", in lower case.
std::string fgks_name(std::string_view form);

class Fgks {
 public:
  explicit Fgks(std::filesystem::path temp_folder = {}) : temp_(std::move(temp_folder)) {}

  // The data session of `form`, made empty when it has none.
  rt::Session& session(std::string_view form);
  bool has(std::string_view form) const;
  // Closes the form's session with whatever it holds open.
  void release(std::string_view form);

 private:
  std::filesystem::path temp_;
  std::map<std::string, std::unique_ptr<rt::Session>> sessions_;
};

}  // namespace grid
