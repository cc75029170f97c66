// rt::os case folding of file names, as Windows compares them: a name in UTF-8 is folded to
// lower case letter by letter — ASCII and the Latin letters of the firm's code pages
// (Latin-1, Latin Extended-A with ă â î ş ţ, and the comma-below ș ț) — so that TRAN.DBF and
// tran.dbf, ŢARĂ.TXT and ţară.txt name one file. Other bytes are kept as they are; invalid
// UTF-8 is compared byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace rt::os {

std::string fold_case(std::string_view utf8);

// The length in bytes of the UTF-8 character starting at s[i] (1 for a stray byte).
size_t char_length(std::string_view s, size_t i);

}  // namespace rt::os
