// stto: text capture. A positive mode creates the work cursor stto_tmp (one memo field txt,
// one empty record) and sends the text-merge output to a file (default "cm.txt" of the
// current folder) without showing it; the caller then writes its text through write(). Mode
// 0 ends the output, loads the file's whole content into stto_tmp.txt and gives it; a
// negative mode closes stto_tmp. The selected work area is selected again after each call.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace lib {

class TextCapture {
 public:
  explicit TextCapture(rt::Session& session) : session_(session) {}

  rt::Result<std::string> stto(int mode = 0, std::string_view file = "cm.txt");
  // The text-merge output while a capture runs; nothing is written otherwise.
  void write(std::string_view text);

 private:
  rt::Session& session_;
  std::filesystem::path file_;
  std::ofstream out_;
};

}  // namespace lib
