// output::render_text: draws laid-out pages as a character-mode printout: every page's lines
// up to its last printed one, each ended by CR LF, and each page ended by a form feed, except
// the last one when `eject` is false (the "noej" word of a destination). Character-mode pages
// place texts at their column and line, cut at their box's width; graphical pages are mapped
// at 10 characters and 6 lines to the inch, each distinct row on a line of its own, and their
// texts are kept whole. A text is set in its box by its alignment; a text that would pass the
// line's end is cut there. The result is UTF-8; write_text_file stores it
// in the firm's code page, as printers and the text viewer read it. `columns`, when above 0,
// is the line width of graphical pages instead of their paper's width.
#pragma once

#include <filesystem>
#include <string>

#include "output/page.h"
#include "runtime/base/error.h"
#include "runtime/value/codepage.h"

namespace output {

std::string render_text(const Pages& pages, bool eject = true, int columns = 0);

// The file is replaced whole; an Error names it when it cannot be written.
rt::Status write_text_file(const std::filesystem::path& file, const Pages& pages, bool eject,
                           rt::CodePage page, int columns = 0);

}  // namespace output
