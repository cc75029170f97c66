// ui::HeaderFrameImports: the "IMPORT" buttons of the header frame's pages 1, 3, 6, 8, 9 and 11
// and the older "relvo" button of page 6, over the frame's pages. Each page's fields reach the
// buttons through ui::ImportPage: the document's correction mode and notes, the client taken as
// a pick takes it, the lines page frame's automatic program and its automatic-lines page, and
// the focus on the page's note. Page 8's check is the currency import's copy of the ordered
// rows. The buttons take their enabled state on every activation of their page and, on page 3,
// on every change of the frame's automatic mode.
#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "transactions/form/header_frame_state.h"
#include "ui/transactions/header_frame/header_import.h"

namespace ui {

class HeaderFrame;
class ImportButton;
class RelvoButton;

class HeaderFrameImports : public QObject {
 public:
  explicit HeaderFrameImports(HeaderFrame& frame);
  ~HeaderFrameImports() override;

  // The page's "IMPORT" button, null for a page without one.
  ImportButton* button(int page) const;
  RelvoButton* relvo_button() const { return relvo_button_; }
  ImportPage* fields(int page) const;

  // The page's activation: the buttons' enabled state.
  void activate(int page);
  // A change of the frame's automatic mode.
  void automatic_mode(bool on);

 private:
  ImportEnabling enabling() const;

  HeaderFrame& frame_;
  std::array<std::unique_ptr<ImportPage>, trans::kHeaderPageCount + 1> fields_;
  std::array<std::unique_ptr<HeaderImport>, trans::kHeaderPageCount + 1> logic_;
  std::array<ImportButton*, trans::kHeaderPageCount + 1> buttons_{};
  std::unique_ptr<RelvoImport> relvo_;
  RelvoButton* relvo_button_ = nullptr;
};

}  // namespace ui
