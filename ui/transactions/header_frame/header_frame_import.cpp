/*
 * Builds the import buttons of the header frame's pages and sets when they are enabled. For a page
 * with such a button the constructor makes three layers: a page adapter, the import logic that
 * works on it, and the button that starts the logic. The adapters keep no copy of the document's
 * fields; they read and write the shared state, and reach the rest of the program through the
 * frame's optional links. activate() gathers the modes of the moment into one ImportEnabling and
 * hands it to the page's buttons.
 */
#include "ui/transactions/header_frame/header_frame_import.h"

#include <QPlainTextEdit>

#include "ui/base/controls/cedb.h"
#include "ui/base/controls/edb.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_frame/import_button.h"

namespace ui {

namespace {

// One header page as its import buttons see it.
class FrameImportPage : public ImportPage {
 public:
  FrameImportPage(HeaderFrame& frame, trans::State& state, int page)
      : frame_(frame), state_(state), page_(page) {}

  bool correction() const override { return state_.doc.kor; }
  // Calling an empty std::function throws, so each callable link is tested before use; without
  // this one the answer is false.
  bool take_client(const rt::Decimal& code) override {
    const HeaderFrameLinks& l = frame_.links();
    return l.take_client ? l.take_client(code) : false;
  }
  std::string short_note() const override { return state_.doc.nota; }
  void set_short_note(const std::string& text) override { state_.doc.nota = text; }
  std::string long_note() const override { return state_.doc.notam; }
  void set_long_note(const std::string& text) override { state_.doc.notam = text; }
  void refresh() override { frame_.refresh(); }
  // The linked getter wins over fetrqry_, which answers only when no getter is given. The setter
  // writes both, so without links a name that was set can still be read back.
  std::string fetrqry() const override {
    const HeaderFrameLinks& l = frame_.links();
    return l.fetrqry ? l.fetrqry() : fetrqry_;
  }
  void set_fetrqry(const std::string& name) override {
    fetrqry_ = name;
    if (frame_.links().set_fetrqry) frame_.links().set_fetrqry(name);
  }
  trans::AutoDocContext* auto_context() override { return frame_.links().auto_context; }
  void show_import(const ImportHandover& handover) override {
    if (frame_.links().show_import) frame_.links().show_import(handover);
  }
  // A page without the wanted control leaves box null and the focus where it was. The
  // three-content note is a compound control, so the focus goes to its first editor, edb1.
  void focus(ImportFocus where) override {
    QWidget* box = nullptr;
    switch (where) {
      case ImportFocus::OneLineNote:
        box = frame_.control(page_, "txtNota");
        break;
      case ImportFocus::ThreeContentNote:
        if (auto* c = frame_.control_as<Cedb>(page_, "cedb1")) box = c->edb1;
        break;
      case ImportFocus::ShortNoteEdit:
        box = frame_.control(page_, "edbNota");
        break;
    }
    if (box) box->setFocus(Qt::OtherFocusReason);
  }
  bool relvo_cf() const override { return frame_.frame_state().relvo_cf(); }

 private:
  HeaderFrame& frame_;
  trans::State& state_;
  int page_;
  std::string fetrqry_;
};

}  // namespace

// links.relvo must be set, since it is dereferenced for each page with a button. Being a QObject
// child of the frame, this object is deleted with it.
HeaderFrameImports::HeaderFrameImports(HeaderFrame& frame) : QObject(&frame), frame_(frame) {
  HeaderFrameLinks& links = frame.links();
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) {
    if (!has_import_button(page)) continue;
    const auto p = static_cast<size_t>(page);
    fields_[p] = std::make_unique<FrameImportPage>(frame, frame.document(), page);
    OrderedRowsCopy copy;
    // On the other pages the copy stays default-made. The link is copied, so moving the local one
    // into the logic leaves links.copy_ordered usable.
    if (page == 8) copy = links.copy_ordered;
    logic_[p] = std::make_unique<HeaderImport>(*links.relvo, page, *fields_[p], links.auto_programs,
                                               std::move(copy));
    // The field group owns the button as its Qt parent; buttons_ only points to it.
    auto* b = new ImportButton(*logic_[p], frame.field_group(page));
    b->setGeometry(690, 4, 80, 22);
    buttons_[p] = b;
  }
  if (links.auto_programs) {
    // The reference and the lambda both point into fields_[6], so page 6 needs its adapter from
    // the loop above. relvo_ is declared after fields_ and is therefore destroyed before it.
    ImportPage& page6 = *fields_[6];
    relvo_ =
        std::make_unique<RelvoImport>(*links.relvo, page6, *links.auto_programs,
                                      [&page6](const ImportHandover& h) { page6.show_import(h); });
    relvo_button_ = new RelvoButton(*relvo_, frame.field_group(6));
    relvo_button_->setGeometry(690, 30, 80, 22);
  }
}

HeaderFrameImports::~HeaderFrameImports() = default;

ImportButton* HeaderFrameImports::button(int page) const {
  // Slots are indexed by page number and slot 0 is unused, so 0 is refused like a page beyond the
  // last.
  if (page < 1 || page > trans::kHeaderPageCount) return nullptr;
  return buttons_[static_cast<size_t>(page)];
}

ImportPage* HeaderFrameImports::fields(int page) const {
  if (page < 1 || page > trans::kHeaderPageCount) return nullptr;
  return fields_[static_cast<size_t>(page)].get();
}

ImportEnabling HeaderFrameImports::enabling() const {
  const trans::Document& d = frame_.document().doc;
  const trans::HeaderFrameState& s = frame_.frame_state();
  ImportEnabling e;
  e.lnou = d.first;
  e.kor = d.kor;
  e.ccautomat = s.ccautomat();
  // The setting travels beside the frame's present mode from ccautomat(), because the two can
  // differ.
  e.firm_ccautomat = s.settings().ccautomat;
  e.use_cstoc = s.settings().use_cstoc;
  // Trailing blanks are cut from this copy only: "CD  " becomes "CD", and a value of blanks
  // becomes empty.
  e.fldo = d.fldo;
  while (!e.fldo.empty() && e.fldo.back() == ' ') e.fldo.pop_back();
  return e;
}

void HeaderFrameImports::activate(int page) {
  const ImportEnabling e = enabling();
  if (ImportButton* b = button(page)) b->activate(e);
  // Page 6 has two buttons, and both take the same snapshot of the modes.
  if (page == 6 && relvo_button_) relvo_button_->activate(e);
}

void HeaderFrameImports::automatic_mode(bool on) {
  if (ImportButton* b = button(3)) b->automatic_mode(on);
}

}  // namespace ui
