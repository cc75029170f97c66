// ui::HeaderBalanceColours: the balance boxes of one header page (sale or client order) as the
// client balance colours them (output::Clsd::setcolors): a box is empty when the document's
// value it shows is, and a document is new until its first line is saved.
#pragma once

#include <optional>
#include <string_view>

#include "output/clsd.h"
#include "transactions/document/document_state.h"

namespace ui {

class HeaderFrame;

class HeaderBalanceColours : public output::BalancePage {
 public:
  HeaderBalanceColours(HeaderFrame& frame, const trans::Document& doc, int page);

  bool is_header_page() const override { return true; }
  bool document_is_new() const override;
  bool has_box(std::string_view name) const override;
  std::optional<bool> box_empty(std::string_view name) const override;
  void set_box_color(std::string_view name, output::Rgb color) override;

 private:
  HeaderFrame& frame_;
  const trans::Document& doc_;
  int page_;
};

// Page `page` of the frame coloured by `clsd`.
void colour_header_balances(const output::Clsd& clsd, HeaderFrame& frame,
                            const trans::Document& doc, int page);

}  // namespace ui
