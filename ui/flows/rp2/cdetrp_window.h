// ui::CdetrpWindow (`CDETRP`, named dtform_RP, help "Receptie - inscriere preturi"): the detail
// window of the receipt priced from a primary receipt (flows::rp2::Rp2) over traut. The columns
// come from the detail family's member CDETRP (flows/generation/detail_family.h), the cell
// rules from flows::rp2::Rp2Rows; this class binds them and forwards the events.
//
// - Editable: `padaos`, `pctva` (spinners) and, for a user of level 1 only, `cant`; the deletion
//   mark is refused above level 1. The witness `pctva_` is red where it differs from `pctva`;
//   the cursor starts in `pctva` of the first row.
// - A typed `pctva` recomputes `pftva` and `padaos`; a typed `padaos` recomputes `pftva` and
//   `pctva`.
// - A right click, or Ctrl+Enter, in `pctva` or `pctva_` opens the check window PRVCHECK under
//   this one with the row's article, price and VAT rate; a different price it gives back goes
//   into `pctva` as a typed one. The header tip of `pctva` says so.
// ui::PrvcheckWindow (`PRVCHECK`, named prvcheck): the earlier receipts of the article with
// stock (flows::rp2::Rp2Check), `pctva` and `padaos` editable spinners applied to every row,
// the refresh button querying again; "Ok" gives back its price.
// ui::CdetrpWindowsQt is the program's Rp2Details port: DTBROW shows the window modally.
#pragma once

#include <optional>
#include <string>

#include "flows/generation/detail_family.h"
#include "flows/rp2/rp2.h"
#include "ui/result/fgw1.h"

namespace ui {

class CdetrpWindow : public Fgw1 {
 public:
  CdetrpWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
               flows::rp2::Rp2& program, std::string title, QWidget* parent = nullptr);

  // LOAD: the columns declared from traut; false when it is not open.
  bool load();
  const flows::DetailFamily& family() const { return *family_; }
  int column_of(std::string_view caption) const;  // 0 for the first; -1 when absent
  // The check window over the current row; the price it gave (the row's when it was left).
  void prvcheck();

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;
  void t_rclick(int column) override;
  bool preview_key(QKeyEvent& e) override;

 private:
  rt::WorkArea* current_row();
  bool check_column(int column) const;

  rt::Session& session_;
  flows::rp2::Rp2& program_;
  flows::rp2::Rp2Rows rows_;
  std::optional<flows::DetailFamily> family_;
};

class PrvcheckWindow : public Fgw1 {
 public:
  PrvcheckWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 flows::rp2::Rp2Check& check, std::string title, QWidget* parent = nullptr);
  bool load();
  int column_of(std::string_view caption) const;

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;
  bool dorefresh() override;

 private:
  void reshow();

  rt::Session& session_;
  flows::rp2::Rp2Check& check_;
};

class CdetrpWindowsQt : public flows::rp2::Rp2Details {
 public:
  CdetrpWindowsQt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {}
  void show(flows::rp2::Rp2& program, const std::string& title) override;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui
