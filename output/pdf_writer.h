// output::write_pdf: draws laid-out pages into a PDF file with the PDF library: UTF-8 text in
// DejaVu Sans (regular and bold) embedded with its Unicode map, so that every Romanian letter,
// in its comma-below and its cedilla form, prints and extracts. Graphical pages keep their
// places (1/10000 inch); character-mode pages are set in DejaVu Sans Mono at 10 characters
// and 6 lines to the inch. `before_save` runs on the finished document before it is written
// (the document's security options hook in there). The file is written under a temporary name
// and renamed, so a failure leaves no half-written PDF; the Error names the file.
#pragma once

#include <hpdf.h>

#include <filesystem>
#include <functional>
#include <string>

#include "output/page.h"
#include "runtime/base/error.h"

namespace output {

struct PdfOptions {
  std::string title;
  std::function<rt::Status(HPDF_Doc)> before_save;
};

rt::Status write_pdf(const std::filesystem::path& file, const Pages& pages,
                     const PdfOptions& options = {});

}  // namespace output
