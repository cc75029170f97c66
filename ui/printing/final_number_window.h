// ui::FinalNumberWindow: the modal final-number dialog of a print: it shows the document and
// the number the numbering proposes for its final form, lets the user type another, checks it
// (printing::FinalNumberRequest::check) and stays open with the check's message until a number
// passes or the user leaves with "Renunta".
#pragma once

#include <QWidget>

#include "printing/document_changes/chnrs.h"

namespace ui {

class FinalNumberWindow : public printing::FinalNumberDialog {
 public:
  explicit FinalNumberWindow(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<rt::Decimal> ask(const printing::FinalNumberRequest& request) override;

 private:
  QWidget* parent_;
};

inline constexpr std::string_view kFinalNumberTitle = "Numar definitiv";
inline constexpr std::string_view kFinalNumberLabel = "Numar:";
inline constexpr std::string_view kFinalNumberOk = "\\<Ok";
inline constexpr std::string_view kFinalNumberCancel = "\\<Renunta";
inline constexpr std::string_view kFinalNumberInvalid = "Numar gresit";

}  // namespace ui
