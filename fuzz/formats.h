// Where the readers' trusted fields lie in the files the fuzz programs feed them, so the
// mutations hit counts, sizes, offsets and pointers far more often than chance would:
//   .dbf / .dbc        header (record count, header and record sizes, flags, code page), each
//                      field descriptor (type, displacement, width, decimals, flags,
//                      auto-increment counter) and the binary fields and memo pointers of the
//                      first records
//   .fpt / .dct        the next-free block and block size, each memo's type and length
//   .cdx / .dcx        every page's header fields (roots, free lists, key counts, sibling
//                      links, the masks and bit counts of leaf entries, expression lengths)
//   .mem               each variable's type, length, decimals, long-name length and array
//                      dimensions
// Other names give no hints. The hints are found from the bytes as they are; damaged bytes
// only give fewer of them.
#pragma once

#include <string_view>
#include <vector>

#include "fuzz/mutator.h"

namespace fuzz {

std::vector<Hint> layout_hints(std::string_view file_name, std::string_view bytes);

}  // namespace fuzz
