// The progress a long loop of the library shows when its caller gives no callback of its own.
// The library cannot reach a window, so the window layer registers, once where it starts, a
// maker of progress displays (the standard thermometer window); the library asks it for one
// display per loop. With none registered, a loop runs without showing progress.
//
// Promises:
// - default_progress gives null when nothing is registered; a loop treats that as "no
//   progress" and goes on.
// - A display lives as long as its loop: made once the loop is sure to run, before the first
//   record, with the caption and the total; step(done, total) after each record; it closes
//   when the loop drops it, whether the loop ended or stopped on an error.
// - Registration is meant for the start of the program, before any loop runs; it is not
//   guarded for calls from several threads (the system starts none).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace lib {

class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  virtual void step(uint32_t done, uint32_t total) = 0;
};

using ProgressMaker =
    std::function<std::unique_ptr<ProgressDisplay>(std::string_view caption, uint32_t total)>;

// Registers `maker` (empty: none) and gives the one registered before.
ProgressMaker set_default_progress(ProgressMaker maker);

// A display from the registered maker, or null when there is none (or it made none).
std::unique_ptr<ProgressDisplay> default_progress(std::string_view caption, uint32_t total);

}  // namespace lib
