// trans::DocumentSteps: the line writer's steps of a document: a new document's header under
// the mark (with the next free number when its own was taken meanwhile), its removal when the
// first line is refused, and after each recorded line the totals, the header rewritten (while
// the document has lines, so that no header stands without lines) and the kind's last number.
// The steps other parts of the engine add run through `next` (its after-line steps after these).
#pragma once

#include <optional>

#include "transactions/document_writer/flow_frames.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/totals.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

class DocumentSteps : public Hooks {
 public:
  DocumentSteps(HeaderWriter& headers, Totals& totals, Numbering& numbering,
                FlowFrames* frames = nullptr, Hooks* next = nullptr)
      : headers_(headers), totals_(totals), numbering_(numbering), frames_(frames), next_(next) {}

  bool vstm(State& s) override { return next_ ? next_->vstm(s) : true; }
  bool qmatnou(State& s, int m) override { return next_ ? next_->qmatnou(s, m) : true; }
  rt::Result<bool> before_stock(State& s) override {
    return next_ ? next_->before_stock(s) : rt::Result<bool>(true);
  }
  void line_not_recorded(State& s) override {
    if (next_) next_->line_not_recorded(s);
  }
  rt::Result<bool> new_document(State& s) override;
  void first_line_refused(State& s) override;
  rt::Result<bool> after_line(State& s) override;
  // The document's local header, whose totals after_line rewrites.
  rt::Result<std::optional<StepHeader>> step_header(State& s) override;
  rt::Result<bool> line_in(State& s, int no, const Line* old, std::string& refusal) override {
    return next_ ? next_->line_in(s, no, old, refusal) : rt::Result<bool>(true);
  }

 private:
  HeaderWriter& headers_;
  Totals& totals_;
  Numbering& numbering_;
  FlowFrames* frames_;
  Hooks* next_;
};

}  // namespace trans
