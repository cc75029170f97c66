// upd241(file): makes an invoice layout print what VAT on collection asks of it. Its summary
// band (made at the end of the layout when it has none) gets, one under the other below what
// it holds, a stretching field with the outstanding VAT text `tvalainc` and one with the
// payment text `inc_txt`, computed on the header's payment (`supl`, `flpl`, `srpl`, `nrpl`)
// and the invoice totals the report accumulates (`ct0`, `ctk`, `ctk3`, `sftve`, `svtve`,
// `sdftve`, `sdvtve`). A field whose expression the layout already prints is not added again,
// so a second pass changes nothing and leaves the file as it was. The layout is written only
// when something was added; a layout that cannot be read or written is an error naming it.
#pragma once

#include <filesystem>
#include <string_view>

#include "runtime/base/error.h"

namespace printing {

// The expressions the patch prints.
inline constexpr std::string_view kTvalaincField =
    "tvalainc(supl, ct0, ctk, ctk3, sftve, svtve, sdftve, sdvtve)";
inline constexpr std::string_view kIncTxtField = "inc_txt(flpl, srpl, nrpl, supl, ct0, ctk, ctk3)";

// How many fields were added (0 when the layout had them already).
rt::Result<int> upd241(const std::filesystem::path& file);
// The layout `<rpath><rfile>.rlx` of a print configuration row (blanks around rfile ignored).
rt::Result<int> upd241(std::string_view rpath, std::string_view rfile);

}  // namespace printing
