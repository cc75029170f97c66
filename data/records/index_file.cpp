#include "data/records/index_file.h"

#include <fmt/format.h>

#include <filesystem>

namespace data {

rt::Result<bool> indeon(rt::Session& s, lib::Messages& messages, std::string_view ie,
                        std::string_view ft, const std::string& if_, bool ei) {
  rt::WorkArea* w = s.current();
  if (!w) {
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("No table is selected for the index file {}", if_));
  }
  rt::Status st;
  if (ei) {
    st = w->set_index_additive(if_);
  } else {
    rt::cdx::TagSpec spec;
    spec.expression = std::string(ie);
    spec.tag = std::filesystem::path(if_).stem().string();
    spec.of_file = if_;
    spec.condition = std::string(ft);
    messages.ww(1, "Indexare...");
    st = w->index_on(spec);
    messages.ww(0);
  }
  if (!st.is_ok()) {
    return rt::Error(st.error().number,
                     fmt::format("Index file {} of {}: {}", if_, w->dbf(), st.error().message));
  }
  return true;
}

}  // namespace data
