// printing::DELETYPE: the kind of a document's delegate. For a sale or sale return (va, vr)
// it is " " (the firm's own delegate) when `lfv_pdelegat` is set, else "c" (the client's);
// for other kinds it follows the destination type `td`: "c" for a client, "l" a storage
// place, "e" an external place, " " otherwise.
#pragma once

#include <string>
#include <string_view>

namespace printing {

std::string DELETYPE(std::string_view kind, std::string_view td, bool lfv_pdelegat);

}  // namespace printing
