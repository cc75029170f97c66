/*
 * Maps documents to steps and steps to keys for one page, fixed at construction. level() goes from
 * document to step and changes nothing; step_source() goes from step to document, and the key
 * methods combine it with the numbers in nr. The two tables are not mirror images: page 6 has a
 * level 1 but no key for it.
 */
#include "shell/helpers/flow_levels.h"

#include <fmt/format.h>

namespace shell {

std::string flow_key(std::string_view kind, std::string_view form, int64_t number) {
  if (kind.empty()) return {};
  // The precision cuts longer text to two characters and the width pads shorter text.
  return fmt::format("{:<2.2}{:<2.2}{:>7}", kind, form, number);
}

FlowLevels::FlowLevels(int page) : page_(page) {}

int FlowLevels::level(std::string_view kind, std::string_view form, std::string_view entering_kind,
                      std::string_view entering_form) const {
  auto is = [&](std::string_view k, std::string_view f) { return kind == k && form == f; };
  switch (page_) {
    case 2:
      if (is("fc", "OF")) return 1;
      if (is("fc", "CD")) return 2;
      return 0;
    case 3:
      if (is("rp", "fa")) return 1;
      if (is("re", "FA")) return 2;
      return 0;
    case 4: {
      const bool receipt_slip = entering_kind == "va" && entering_form == "BO";
      if (is("re", "FA")) return 1;
      if (is("va", "FA")) return receipt_slip ? 1 : 4;
      if (is("va", "BO")) return 4;
      return 0;
    }
    case 5:
      if (is("cc", "OF") || is("re", "FA") || kind == "va") return 4;
      return 0;
    case 6:
      if (is("fc", "OF")) return 1;
      if (is("fc", "CD")) return 2;
      if (kind == "rx") return 3;
      if (kind == "re") return 4;
      return 0;
    default:
      return 0;
  }
}

FlowLevels::Step FlowLevels::step_source(int step) const {
  // Page 4 with step 1 becomes 41. This needs a one-digit step: page 2 with step 11 would read as
  // 31, so callers let through only 1 to 4.
  switch (page_ * 10 + step) {
    case 21:
      return {"fc", "OF"};
    case 22:
      return {"fc", "CD"};
    case 31:
      return {"rp", "fa"};
    case 32:
      return {"re", "FA"};
    case 41:
      return {ft01, fd01};
    case 51:
      return {"re", "SD"};
    case 62:
      return {"fc", "CD"};
    default:
      return {};
  }
}

std::string FlowLevels::xkey(int step) const {
  if (step < 1 || step > 4) return {};
  const Step s = step_source(step);
  return flow_key(s.kind, s.form, nr[step]);
}

void FlowLevels::setkey(int step) {
  const Step s = step < 1 || step > 4 ? Step{} : step_source(step);
  kft = s.kind;
  kfd = s.form;
  // An empty kind also covers a step out of range, so nr is read only with a valid index.
  knd = s.kind.empty() ? 0 : nr[step];
  key = xkey(step);
}

bool FlowLevels::chkfirstkey(int64_t number) {
  if (!kft.empty() || !kfd.empty() || knd != 0) return false;
  // Must be stored first, since setkey() builds the key from it.
  nr[1] = number;
  setkey(1);
  return true;
}

}  // namespace shell
