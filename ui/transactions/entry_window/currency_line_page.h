// ui_tr::CurrencyLinePage: line page 3 ("fc", supplier orders in currency) or 5 ("rx",
// external receipts) of the lines page frame as the currency price chain sees it
// (flows::LinePage). It owns the page's extra-field objects (tran, fisdoc, fdfc / fisdrx),
// each a shell::DbFields over the session's tables made for the page "frmgtr" + kind, and
// reaches the page's boxes through the frame: refresh shows every box of the active page
// again, focus moves the cursor to the box the chain names, margin_box reads the margin box
// as it shows now (not the line's margin, which the chain may have reset).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flows/page_fields.h"
#include "flows/pgtrd_page.h"
#include "runtime/session/session.h"
#include "shell/helpers/dbfields.h"

namespace ui_tr {

class Pgtrand;

class CurrencyLinePage : public flows::LinePage {
 public:
  CurrencyLinePage(Pgtrand& frame, int page, std::string kind, rt::Session& session);

  int page() const { return page_; }
  std::string kind() const override { return kind_; }
  flows::DbFields& add_fields(std::string_view name, std::string_view kind) override;
  std::vector<flows::DbFields*> fields() override;
  rt::Decimal margin_box() const override;
  void refresh() override;
  void focus(flows::PageField field) override;
  void show_pmode(const flows::PmodeView& view) override;

  // The logged-in user, written into the lines' `user` by gath (none: empty).
  std::function<std::string()> user;

 private:
  struct Object {
    std::unique_ptr<shell::DbFields> fields;
    std::unique_ptr<flows::PageFields> page;
  };
  bool has_column(std::string_view table, std::string_view column) const;

  Pgtrand& frame_;
  int page_;
  std::string kind_;
  rt::Session& session_;
  std::vector<Object> objects_;
};

// The source of the box the chain moves the cursor to on a page of that kind.
std::string_view focus_source(flows::PageField field);

}  // namespace ui_tr
