/*
 * Keeps one program-wide progress maker, empty until one is registered, and asks it for displays.
 */
#include "lib/browse/default_progress.h"

#include <utility>

namespace lib {
namespace {

ProgressMaker& registered() {
  // Constructed on the first call, so a maker registered during static initialisation is kept.
  static ProgressMaker maker;
  return maker;
}

}  // namespace

ProgressMaker set_default_progress(ProgressMaker maker) {
  return std::exchange(registered(), std::move(maker));
}

std::unique_ptr<ProgressDisplay> default_progress(std::string_view caption, uint32_t total) {
  const ProgressMaker& maker = registered();
  if (!maker) return nullptr;
  return maker(caption, total);
}

}  // namespace lib
