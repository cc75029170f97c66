// The mutations of the fuzz programs. Binary files get bit flips, bytes set to interesting
// values, 16- and 32-bit fields overwritten with 0, 1, 0x7FFFFFFF, 0xFFFFFFFF and their
// neighbours or nudged by one, truncation, and chunks duplicated, inserted, deleted or taken
// from another seed; `hints` (formats.h) point the field writes at the places a reader
// trusts: counts, sizes, offsets and pointers. Texts get tokens spliced from a dictionary,
// brackets and operators repeated (deeply now and then), huge and odd numbers, unbalanced
// quotes and stray bytes. Everything draws on the Rng it is given, so a mutation is the same
// for the same generator state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input.h"
#include "fuzz/rng.h"

namespace fuzz {

// A field a reader trusts: `size` bytes (1, 2, 4 or 8) at `offset`, or, when `digits`, a
// number written in `size` ASCII digits (the older tables' memo pointers).
struct Hint {
  size_t offset = 0;
  uint8_t size = 4;
  bool big_endian = false;
  bool digits = false;
};

// One to a few binary mutations of `bytes`, never growing it past `max_size`.
void mutate_bytes(std::string& bytes, const std::vector<Hint>& hints, std::string_view donor,
                  size_t max_size, Rng& rng);

// One to a few text mutations of `text`, never growing it past `max_size`.
void mutate_text(std::string& text, const std::vector<std::string_view>& dictionary,
                 std::string_view donor, size_t max_size, Rng& rng);

// Splits text into the tokens mutate_text works on: names, numbers, quoted texts, runs of
// blanks and single other characters. Joining the pieces gives the text back.
std::vector<std::string_view> tokens(std::string_view text);

}  // namespace fuzz
