// ui::DocumenteWindow (`DOCUMENTE`): the list of a partner's documents over `sqlresult`, as
// nom::cli_ster shows it. Its heading is the partner's name in capitals followed by
// " - documente existente"; a row whose document form is in small letters (a document still
// in warehouse preparation) shows in grey; the grid's tip is "click dreapta: vizualizare
// document". A right click on a row does not pick it: it names the row's document (kind, form,
// number) to `show_document`, and the list has the focus again afterwards. "Ok" and "Renunta"
// are the browse window's own.
//
// Object name for tests: "documente".
#pragma once

#include <functional>
#include <string>

#include "nomenclatures/partners/partner_deletion.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {

inline constexpr std::string_view kDocumenteTip = "click dreapta: vizualizare document";

class DocumenteWindow : public grid::Wbr1 {
 public:
  DocumenteWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                  std::string heading, QWidget* parent = nullptr);

  QColor cell_forecolor(int row, int column) const override;
  // The document of a row of the list (0 for the first).
  nom::ListedDocument document(int row) const;
  // The text a row (0 for the first) shows in the column of `field`; empty without it.
  std::string row_text(int row, std::string_view field) const;

  std::function<void(const nom::ListedDocument&)> show_document;

 protected:
  void t_rclick(int column) override;
  void defaults() override;
  void readwh() override;

 private:
  std::string heading_;
};

// The list as cli_ster asks for it: the window over the cursor, modal; "Ok" gives true. A right
// click on a row runs `show_document` with the row's document (none: nothing happens).
class PartnerDocumentsWindows : public nom::PartnerDocumentsView {
 public:
  PartnerDocumentsWindows(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                          QWidget* parent = nullptr)
      : env_(std::move(env)), session_(session), hosts_(hosts), parent_(parent) {}
  bool show(std::string_view alias, std::string_view heading, nom::PartnerKind kind) override;

  std::function<void(const nom::ListedDocument&, nom::PartnerKind)> show_document;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  QWidget* parent_;
};

}  // namespace ui
