/*
 * Colours the balance boxes of one header page by standing between output::Clsd and the frame:
 * setcolors asks the adapter about the page, which answers from the document and paints through
 * the frame.
 */
#include "ui/transactions/header_frame/header_balance_colours.h"

#include "transactions/header/header_field_rules.h"
#include "ui/transactions/header_frame/header_frame.h"

namespace ui {

HeaderBalanceColours::HeaderBalanceColours(HeaderFrame& frame, const trans::Document& doc, int page)
    : frame_(frame), doc_(doc), page_(page) {}

bool HeaderBalanceColours::document_is_new() const { return doc_.first; }

bool HeaderBalanceColours::has_box(std::string_view name) const {
  return frame_.has_balance_box(page_, name);
}

// The optional passes through unchanged, so a missing answer stays distinct from false.
std::optional<bool> HeaderBalanceColours::box_empty(std::string_view name) const {
  return trans::balance_box_empty(doc_, name);
}

void HeaderBalanceColours::set_box_color(std::string_view name, output::Rgb color) {
  frame_.set_balance_box_color(page_, name, QColor(color.r, color.g, color.b));
}

void colour_header_balances(const output::Clsd& clsd, HeaderFrame& frame,
                            const trans::Document& doc, int page) {
  // Holds references to frame and doc, so it lives only for this call.
  HeaderBalanceColours boxes(frame, doc, page);
  clsd.setcolors(boxes);
}

}  // namespace ui
