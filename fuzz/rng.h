// fuzz::Rng: the one source of chance of the fuzz programs, a splitmix64 generator. Input k
// of a run with seed s is made from Rng::for_input(s, k) alone, so a run is the same for a
// given --seed whatever crashed before it, and any input can be made again from its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace fuzz {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  static Rng for_input(uint64_t seed, uint64_t k) {
    Rng r(seed ^ (k * 0xD1B54A32D192ED03ull));
    r.next();
    return r;
  }

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0..n-1 (0 when n is 0).
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
  // lo..hi inclusive.
  size_t between(size_t lo, size_t hi) { return lo + below(hi - lo + 1); }
  // True one time in n.
  bool one_in(size_t n) { return below(n) == 0; }
  // A length that is usually small and now and then large: 1..limit.
  size_t small_or_large(size_t limit) {
    const size_t cap = one_in(8) ? limit : (one_in(3) ? 64 : 8);
    return between(1, cap < limit ? cap : limit);
  }
  template <class C>
  auto& pick(C& c) {
    return c[below(std::size(c))];
  }

 private:
  uint64_t state_;
};

}  // namespace fuzz
