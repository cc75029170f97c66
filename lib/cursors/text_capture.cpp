/*
 * Sends text to a file and then reads the file whole into a cursor's memo field and the result.
 * The calls share file_ and out_: a positive mode sets both, write adds to the stream while it is
 * open, and mode 0 closes it before reading.
 */
#include "lib/cursors/text_capture.h"

#include <fmt/format.h>

#include <sstream>

#include "runtime/session/env_guard.h"

namespace lib {

rt::Result<std::string> TextCapture::stto(int mode, std::string_view file) {
  rt::EnvGuard env(session_);
  if (mode > 0) {
    if (session_.used("stto_tmp")) (void)session_.close("stto_tmp");
    auto area = session_.create_cursor("stto_tmp", "txt M");
    if (!area) return area.error();
    auto st = (*area)->append_blank();
    if (!st) return st.error();
    file_ = std::filesystem::path(file.empty() ? std::string_view("cm.txt") : file);
    // A capture still running is ended first, since opening a stream that is already open fails.
    out_.close();
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) {
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("stto: cannot write '{}'", file_.string()));
    }
    return std::string();
  }
  if (mode < 0) {
    if (session_.used("stto_tmp")) (void)session_.close("stto_tmp");
    return std::string();
  }
  // Closing flushes the buffered text; a read before that could miss its end. file_ is kept, so a
  // second mode 0 reads the same file again.
  out_.close();
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto area = session_.find("stto_tmp");
  if (!area) return area.error();
  auto st = (*area)->replace({{"txt", rt::Value::memo(text.str())}});
  if (!st) return st.error();
  return text.str();
}

void TextCapture::write(std::string_view text) {
  if (out_.is_open()) out_ << text;
}

}  // namespace lib
