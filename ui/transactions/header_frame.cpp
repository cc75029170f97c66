/*
 * Builds the pages of the document header and keeps their boxes in step with the document. The
 * constructor makes the shared boxes, adds the page sections, lets state_ set its starting state
 * and then applies each page's look and size. Afterwards state_ decides what a page should look
 * like, and apply_look, refresh_page and read_show carry that, together with the document's
 * values, to the widgets. Boxes are found by page and lower-case name through control(), which
 * gives null for a box the page lacks, so much of the code simply skips what is not there. Calls
 * to the surrounding window go through optional functions in links_, and the event filter handles
 * mouse and keyboard shortcuts before the boxes see them.
 */
#include "ui/transactions/header_frame.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <map>
#include <set>

#include "runtime/value/ascii.h"
#include "transactions/comtranz_hooks.h"
#include "transactions/engine.h"
#include "ui/base/cedb.h"
#include "ui/base/cntn.h"
#include "ui/base/edb.h"
#include "ui/base/edb1.h"
#include "ui/base/frm.h"
#include "ui/base/tb.h"
#include "ui/grid/lookup_box.h"
#include "ui/grid/lookup_form.h"
#include "ui/transactions/comtranz_host.h"
#include "ui/transactions/header_balance_colours.h"
#include "ui/transactions/header_frame_import.h"
#include "ui/transactions/header_frame_pages.h"
#include "ui/transactions/header_page_client_order.h"
#include "ui/transactions/header_page_sale.h"
#include "ui/transactions/header_state_context.h"

namespace ui {

// One per page. The pointers do not own the widgets: these are children of the group, and Qt
// deletes them with it.
struct HeaderFrame::PageParts {
  QWidget* group = nullptr;
  std::map<std::string, QWidget*> controls;  // by lower-case name
  // Index into cedb1_contents of the note the three-content box shows now.
  size_t cedb1_content = 0;
  std::map<QObject*, bool> notes;     // the note boxes and whether their check is forced
  std::set<QObject*> source_by_mode;  // lookup boxes whose record source follows their mode
};

namespace {

// A partner container: its search mode filters the lookup on the partner's name `denu`,
// whatever variable the box shows.
class PartnerBox : public grid::Ctbk {
 public:
  using grid::Ctbk::Ctbk;
  void cwhere_set(std::string field) override {
    grid::Ctbk::cwhere_set(field.empty() ? std::string("denu") : std::move(field));
  }
};

// The boxes whose lookup's record source follows their search mode: a query while the mode
// is on, the plain table otherwise.
bool mode_picks_source(int page, std::string_view name) {
  // The comparison is exact, so these spellings must match the names build_page passes to
  // add_partner.
  return (page == 2 && (name == "ctbkCli" || name == "ctbkCodfisc")) ||
         (page == 3 && name == "ctbkCli");
}

// Rows are 26 apart and boxes 22 high, which leaves a gap of 4. The row after the first starts at
// 4 + 26 = 30, the next at 56.
constexpr int kRow = 26;
constexpr int kBoxHeight = 22;

// Each flag is set both ways, so passing false also removes a style given earlier.
QFont with_look(QFont f, bool bold_italic, bool struck) {
  f.setBold(bold_italic);
  f.setItalic(bold_italic);
  f.setStrikeOut(struck);
  return f;
}

// Two palette roles are set so that the same call colours edit boxes, which draw with Text, and
// labels, which draw with WindowText.
void set_text_colour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// The balance boxes of the sale and client-order pages, with the header variables they show;
// the two label boxes show their caption.
struct BalanceBox {
  const char* name;
  const char* cs;  // empty: a label box
  const char* caption;
};
constexpr BalanceBox kBalanceBoxes[] = {
    {"TbsTdoc", "m.t_doc", ""},      {"TbsInca", "m.t_inca", ""},   {"TbsSold", "m.t_sold", ""},
    {"TbsNtrsfrt", "m.ntrsfrt", ""}, {"TblbUscad", "", "Scadent:"}, {"TbsUscad", "m.uscadent", ""},
    {"TblbSoldl", "", "Limita:"},    {"TbsSoldl", "m.soldl", ""},
};

}  // namespace

HeaderFrame::HeaderFrame(trans::State& state, trans::Engine* engine, rt::Session& session,
                         Messages& messages, trans::HeaderFrameSettings settings,
                         std::string variant, bool dsc_i, HeaderFrameLinks links, QWidget* parent)
    : Pgf(parent),
      doc_(state),
      engine_(engine),
      session_(session),
      messages_(messages),
      variant_(std::move(variant)),
      dsc_i_(dsc_i),
      links_(std::move(links)),
      state_(state, *this, settings),
      captions_(trans::header_page_captions(settings.issqs)) {
  setObjectName("pgftr");
  hide_tabs();
  setDocumentMode(true);
  // One slot more than there are pages, so parts_ is indexed by the page number itself and slot 0
  // stays unused.
  parts_.resize(trans::kHeaderPageCount + 1);
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) {
    Page* p = add_page(captions_[static_cast<size_t>(page - 1)]);
    p->setObjectName(QString("Page%1").arg(page));
    p->setAutoFillBackground(true);
    auto* group = new QWidget(p);
    group->setObjectName(QString::fromStdString("wtr" + captions_[static_cast<size_t>(page - 1)]));
    // Stored before build_page runs, because the add_ functions create their widgets under this
    // group.
    parts_[static_cast<size_t>(page)].group = group;
    build_page(page);
  }
  // Gives Init the place and height the note box was built with; a page without the box gives an
  // empty NoteBox.
  const auto note_box = [&](int page) {
    QWidget* w = control(page, "cedb1");
    return w ? trans::NoteBox{w->y(), w->height()} : trans::NoteBox{};
  };
  // Comes after all pages are built, since it sorts the finished boxes into the Tab order and adds
  // the section's controls to the page's map.
  place_sections();
  // Without relvo there is no import part, so later uses test imports_ first.
  if (links_.relvo) imports_ = std::make_unique<HeaderFrameImports>(*this);
  state_.Init(note_box(2), note_box(3));
  // Cleared after Init, so look changes reported during construction are dropped by apply_look;
  // the loop below then applies each page's look once.
  building_ = false;
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) apply_look(page);
  // Measured last, because apply_look may still move the note box or change its height.
  fit_pages();
}

// Defined here, where PageParts and the other types held by the members are complete.
HeaderFrame::~HeaderFrame() = default;

// --- building ---------------------------------------------------------------------------

void HeaderFrame::build_page(int page) {
  switch (page) {
    case 1:
      add_partner(1, "ctbkFurn", "Furnizor:", "m.furn", "frmgkfux", 4, 4);
      // A null control source marks a fiscal code box: add_partner then takes the source from
      // codf_source and makes a plain container instead of a PartnerBox.
      add_partner(1, "ctbkCodfisc", "codfiscal:", nullptr, "frmgkfux", 300, 4);
      add_type_boxes(1, 4 + kRow);
      // The primary document is the page's section (HeaderFrameSections), on the third row.
      add_label(1, "Nota:", 4, 4 + 3 * kRow);
      add_note(1, "txtNota", "m.nota", false, 90, 4 + 3 * kRow, 450, kBoxHeight);
      add_total(1, 600, 4 + 3 * kRow);
      break;
    case 2:
    case 3:
      add_partner(page, "ctbkCli", "Client:", "m.bene", "frmgkclx", 4, 4);
      if (page == 2) {
        add_partner(2, "ctbkCodfisc", "Cfisc:", nullptr, "frmgkclx", 300, 4);
        add_type_boxes(2, 4 + kRow);
      }
      // The price group and the balance boxes are the page's section.
      add_cedb1(page, 4, 4 + 2 * kRow, 450, 2 * kBoxHeight);
      add_total(page, 640, 4 + kRow);
      add_box(page, "txtInfo", nullptr, 560, 4 + 2 * kRow, 200)->setReadOnly(true);
      control(page, "txtInfo")->setFocusPolicy(Qt::NoFocus);
      // Needed for the double click handled in eventFilter; the box itself is read-only and takes
      // no focus.
      control(page, "txtInfo")->installEventFilter(this);
      break;
    case 4:
      add_partner(4, "ctbkLopad", "La:", "m.lopad", "frmgklp", 4, 4);
      add_note(4, "edbNota", "m.nota", true, 4, 4 + kRow, 450, kBoxHeight);
      add_total(4, 560, 4);
      break;
    case 5:
      add_partner(5, "ctbkLopae", "La:", "m.lopae", "frmgkle", 4, 4);
      add_note(5, "edbNota", "m.nota", false, 4, 4 + kRow, 450, kBoxHeight);
      add_note(5, "edbNotam", "m.notam", true, 4, 4 + 2 * kRow, 450, 2 * kBoxHeight);
      add_total(5, 560, 4);
      break;
    case 6:
      add_partner(6, "ctbklopae", "De la:", "m.lopae", "frmgkle", 4, 4);
      add_note(6, "edbNota", "m.nota", true, 4, 4 + kRow, 450, kBoxHeight);
      add_total(6, 560, 4);
      break;
    case 7: {
      add_label(7, "Pentru:", 4, 4);
      // Built by hand because it has no container around it. It therefore has no search mode, and
      // use_modes and save_modes pass it by.
      auto* tbk = new grid::Tbk(parts_[7].group);
      tbk->setObjectName("txtCdenu4");
      tbk->kform = "frmgkco";
      tbk->hostproc = std::string(kComtranz);
      tbk->set_control_source("m.cdenu");
      tbk->set_format("!");
      tbk->setGeometry(60, 4, 230, kBoxHeight);
      parts_[7].controls["txtcdenu4"] = tbk;
      add_note(7, "edbNota", "m.nota", true, 4, 4 + kRow, 450, kBoxHeight);
      add_total(7, 560, 4);
      break;
    }
    case 8:
    case 11:
      add_partner(page, "ctbkFurn", page == 11 ? "Furniz:" : "Furnizor:", "m.furn", "frmgkfux", 4,
                  4);
      add_cedb1(page, 4, 4 + kRow, 450, 2 * kBoxHeight);
      add_total(page, 560, 4 + kRow);
      break;
    case 9:
      add_partner(9, "ctbkFurn", "Furnizor:", "m.furn", "frmgkfux", 4, 4);
      add_note(9, "txtNota", "m.nota", false, 4, 4 + kRow, 450, kBoxHeight);
      add_note(9, "edbNotam", "m.notam", true, 4, 4 + 2 * kRow, 450, 2 * kBoxHeight);
      add_total(9, 560, 4);
      break;
    case 10:
      add_partner(10, "ctbkFurn", "Furnizor:", "m.furn", "frmgkfux", 4, 4);
      add_partner(10, "ctbkCodfisc", "codfiscal:", nullptr, "frmgkfux", 300, 4);
      add_label(10, "Nota:", 4, 4 + 2 * kRow);
      add_note(10, "txtNota", "m.nota", false, 90, 4 + 2 * kRow, 450, kBoxHeight);
      // add_total leaves out the label on page 10, so it is placed here, at the same 40 to the
      // left of the box.
      add_label(10, "Total:", 520, 4 + kRow);
      add_total(10, 560, 4 + kRow);
      break;
    default:
      break;
  }
}

grid::Ctbk* HeaderFrame::add_partner(int page, const char* name, const char* caption,
                                     const char* cs, const char* kform, int x, int y) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  // Only a box bound to a partner variable gets the container that falls back to a search on the
  // name.
  grid::Ctbk* c = cs ? new PartnerBox(p.group) : new grid::Ctbk(p.group);
  c->setObjectName(name);
  c->lbl1->setText(caption);
  c->tb1->kform = kform;
  c->tb1->hostproc = std::string(kComtranz);
  c->tb1->set_control_source(cs ? cs : HeaderStateContext::codf_source(page));
  c->tb1->set_format("!");
  c->tb1->setCompleter(nullptr);
  c->dblclick_clear = true;
  c->tb1->dblclick_clear = true;
  c->setGeometry(x, y, 250, kBoxHeight);
  // The inner text box is both watched and remembered, because eventFilter receives that box and
  // looks it up by its pointer.
  if (mode_picks_source(page, name)) {
    c->tb1->installEventFilter(this);
    p.source_by_mode.insert(c->tb1);
  }
  // Keys are lower case, and control() lowers the name it is asked for, so "ctbkLopae" of page 5
  // and "ctbklopae" of page 6 are both found in either spelling.
  p.controls[rt::ascii_lower(name)] = c;
  return c;
}

// A null control source leaves the box unbound: refresh_page passes it over and its text has to be
// set directly, as read_show does.
Tb* HeaderFrame::add_box(int page, const char* name, const char* cs, int x, int y, int w) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  auto* t = new Tb(p.group);
  t->setObjectName(name);
  if (cs) t->set_control_source(cs);
  t->setGeometry(x, y, w, kBoxHeight);
  p.controls[rt::ascii_lower(name)] = t;
  return t;
}

Lbl* HeaderFrame::add_label(int page, const char* text, int x, int y) {
  auto* l = new Lbl(QString::fromLatin1(text), parts_[static_cast<size_t>(page)].group);
  // Three pixels down lines the text up with the boxes of the same row. Labels are not entered in
  // the page's map, so control() does not find them.
  l->move(x, y + 3);
  l->adjustSize();
  return l;
}

void HeaderFrame::add_type_boxes(int page, int y) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  add_label(page, "Tip:", 4, y);
  auto* type = new grid::Tbk(p.group);
  type->setObjectName(page == 1 ? "txtCodcvre" : "txtCodcv15");
  type->kform = "frmgkccv";
  type->hostproc = "agst";
  type->set_control_source("m.codcv");
  type->setGeometry(40, y, 50, kBoxHeight);
  type->setFocusPolicy(Qt::ClickFocus);
  // Stored under "codcv" rather than the object's name, which differs between pages 1 and 2, so
  // both pages answer to one key. The same holds for "codem" below.
  p.controls["codcv"] = type;
  // Unbound; read_show fills in the name that belongs to the type code.
  add_box(page, "txtDencv", nullptr, 95, y, 180)->setReadOnly(true);
  p.controls["txtdencv"]->setFocusPolicy(Qt::NoFocus);
  auto* issue = new grid::Tbk(p.group);
  issue->setObjectName(page == 1 ? "TbkCodemr" : "TbkCodemv");
  issue->kform = page == 1 ? "frmgkcer" : "frmgkcev";
  issue->hostproc = "agst";
  issue->set_control_source("m.codem");
  issue->setGeometry(280, y, 50, kBoxHeight);
  issue->setFocusPolicy(Qt::ClickFocus);
  p.controls["codem"] = issue;
  add_label(page, "Ptva:", 340, y);
  Tb* partva = add_box(page, "txtPartva", "m.partva", 380, y, 24);
  partva->setStatusTip(QString::fromLatin1(trans::kPartvaStatus.data(),
                                           static_cast<int>(trans::kPartvaStatus.size())));
  // Runs as the box's check: a value that is not a number is refused just like a number
  // partva_valid rejects, with the message shown first.
  partva->valid = [this, partva] {
    const rt::Value& v = partva->value();
    if (v.is_number() && trans::partva_valid(v.number())) return true;
    messages_.ww(1, trans::kPartvaError);
    return false;
  };
}

void HeaderFrame::add_cedb1(int page, int x, int y, int w, int h) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  auto* c = new Cedb(p.group);
  c->setObjectName("cedb1");
  c->setGeometry(x, y, w, h);
  c->set_nexticon(true);
  c->edb1->setStatusTip(QString::fromLatin1(trans::kCedb1Status.data(),
                                            static_cast<int>(trans::kCedb1Status.size())));
  c->edb1->setTabChangesFocus(true);
  c->edb1->installEventFilter(this);
  c->tb1->setFocusPolicy(Qt::NoFocus);
  // The button and Ctrl+Right in the text both end in cedb1_step.
  QObject::connect(c->cmds, &QAbstractButton::clicked, this, [this, page] { cedb1_step(page); });
  p.controls["cedb1"] = c;
  // The key is the inner editor, since that is the widget the event filter sees, while the page's
  // map holds the container.
  p.notes[c->edb1] = true;
  // Must follow the entry in the page's map, because show_cedb1 finds the box through it.
  show_cedb1(page);
}

Edb1* HeaderFrame::add_note(int page, const char* name, const char* cs, bool forced, int x, int y,
                            int w, int h) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  auto* e = new Edb1(p.group);
  e->setObjectName(name);
  e->set_control_source(cs);
  e->setGeometry(x, y, w, h);
  if (std::string_view(cs) == "m.nota") e->maxchar = static_cast<int>(trans::kNotaWidth);
  if (std::string_view(cs) == "m.notam")
    e->setStatusTip(QString::fromLatin1(trans::kLongNoteStatus.data(),
                                        static_cast<int>(trans::kLongNoteStatus.size())));
  e->setTabChangesFocus(true);
  // Installed on unchecked notes as well: the filter also opens the memo editor of edbNotam.
  e->installEventFilter(this);
  p.controls[rt::ascii_lower(name)] = e;
  // Page 5's short note and page 9's one-line note run no check; the one-line notes of pages
  // 1 and 10 check on Enter only.
  const bool checked = !((page == 5 || page == 9) && std::string_view(cs) == "m.nota");
  // Being in this map also places the note in the Tab order: place_sections puts such notes after
  // the section, and an unchecked one among the boxes before it.
  if (checked) p.notes[e] = forced;
  return e;
}

void HeaderFrame::add_total(int page, int x, int y) {
  Tb* t = add_box(page, "txtTotal", nullptr, x, y, 110);
  t->setReadOnly(true);
  t->setFocusPolicy(Qt::NoFocus);
  t->setAlignment(Qt::AlignRight);
  if (page != 10) add_label(page, "Total:", x - 40, y);
}

void HeaderFrame::place_sections() {
  sections_ = std::make_unique<HeaderFrameSections>(*this, doc_, session_, messages_);
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) {
    PageParts& p = parts_[static_cast<size_t>(page)];
    QWidget* section = sections_->section(page);
    // Only pages 2 and 3 have a balances container; it is tested apart from the section in the
    // check below.
    QWidget* balances = page == 2   ? &sections_->sale()->balances()
                        : page == 3 ? &sections_->client_order()->balances()
                                    : nullptr;
    const auto inside = [&](const QWidget* w) {
      return (section && section->isAncestorOf(w)) || (balances && balances->isAncestorOf(w));
    };
    // The section's controls are the page's, by their own names.
    for (QWidget* w : p.group->findChildren<QWidget*>()) {
      // try_emplace keeps a shared box already entered under the same name, so a section cannot
      // replace one.
      if (inside(w) && !w->objectName().isEmpty())
        p.controls.try_emplace(rt::ascii_lower(w->objectName().toStdString()), w);
    }
    // The Tab order: the shared boxes, the section, the notes.
    std::vector<QWidget*> before, after;
    for (QWidget* w : p.group->findChildren<QWidget*>()) {
      // Boxes that take focus by click alone, such as the type and issue codes, drop out here. The
      // section's own controls are skipped too, as chain_tabs is given the section by its page
      // number.
      if (inside(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
      // Containers and buttons are passed over, so the chain holds the inner line edits, text
      // editors and check boxes.
      if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
          !qobject_cast<QCheckBox*>(w))
        continue;
      (p.notes.count(w) ? after : before).push_back(w);
    }
    sections_->chain_tabs(page, before, after);
  }
}

// The frame is as large as its largest page (the page stack's minimum), so that whichever
// kind is entered every box of its page shows; the boxes a page hides for now count too.
void HeaderFrame::fit_pages() {
  constexpr int kMargin = 4;
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) {
    QWidget* group = parts_[static_cast<size_t>(page)].group;
    QRect extent;
    // Direct children are enough, as a container's geometry covers what is inside it. Hidden ones
    // still have a geometry and count.
    for (QObject* o : group->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow()) extent |= w->geometry();
    }
    // Measured from the group's corner, not from the leftmost box, so the left margin is kept. A
    // total box at 560 that is 110 wide needs 560 + 110 + 4 = 674.
    const QSize size(extent.x() + extent.width() + kMargin, extent.y() + extent.height() + kMargin);
    group->setGeometry(0, 0, size.width(), size.height());
    group->parentWidget()->setMinimumSize(size);
  }
}

// --- what the frame shows ---------------------------------------------------------------

QWidget* HeaderFrame::field_group(int page) const {
  if (page < 1 || page > trans::kHeaderPageCount) return nullptr;
  return parts_[static_cast<size_t>(page)].group;
}

// Gives null both for a page out of range and for an unknown name, so callers test the pointer
// before using it.
QWidget* HeaderFrame::control(int page, std::string_view name) const {
  if (page < 1 || page > trans::kHeaderPageCount) return nullptr;
  const auto& c = parts_[static_cast<size_t>(page)].controls;
  const auto it = c.find(rt::ascii_lower(name));
  return it == c.end() ? nullptr : it->second;
}

// Climbs the parents until it meets a page's group, so an editor deep inside a container is still
// assigned to its page. The result is 0 for a widget outside all groups.
int HeaderFrame::page_of(const QObject* control) const {
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) {
    const QObject* o = control;
    while (o) {
      if (o == parts_[static_cast<size_t>(page)].group) return page;
      o = o->parent();
    }
  }
  return 0;
}

void HeaderFrame::apply_look(int page) {
  // During construction the sections and some boxes do not exist yet; the constructor applies the
  // looks itself at the end.
  if (building_) return;
  const trans::PageLook& l = state_.look(page);
  if (auto* cli = control_as<grid::Ctbk>(page, "ctbkCli")) {
    cli->tb1->setFont(with_look(cli->tb1->font(), l.client_bold_italic, l.client_struck));
  }
  if (page == 5) {
    if (auto* d = control_as<grid::Ctbk>(5, "ctbkLopae")) {
      d->tb1->setFont(with_look(d->tb1->font(), false, l.lopae_struck));
      // The lookup's name is part of the look, so the same box can open another lookup when the
      // state changes. Pages 4 and 6 do the same below.
      d->tb1->kform = l.lookup;
    }
  }
  if (page == 4) {
    if (auto* d = control_as<grid::Ctbk>(4, "ctbkLopad")) d->tb1->kform = l.lookup;
  }
  if (page == 6) {
    if (auto* d = control_as<grid::Ctbk>(6, "ctbklopae")) d->tb1->kform = l.lookup;
  }
  if (page == 2) {
    if (auto* c = control_as<grid::Ctbk>(2, "ctbkCodfisc")) c->setEnabled(l.codf_enabled);
    // The section switches whenever the price group is bound to something other than "gpret".
    sections_->set_nrbonuri(l.gpret_binding != "gpret");
  }
  if (page == 3) {
    sections_->set_automatic(state_.ccautomat());
    if (imports_) imports_->automatic_mode(state_.ccautomat());
  }
  if (page == 2 || page == 3) {
    auto& balances =
        page == 2 ? sections_->sale()->balances() : sections_->client_order()->balances();
    balances.setVisible(l.balances_visible);
    // The boxes are switched one by one as well, because showing a container does not bring back a
    // child that was itself hidden.
    for (const BalanceBox& b : kBalanceBoxes) {
      if (QWidget* w = control(page, b.name)) w->setVisible(l.balances_visible);
    }
    // Only the top and height follow the state; the left edge and width stay as built.
    if (QWidget* n = control(page, "cedb1"))
      n->setGeometry(n->x(), l.note.top, n->width(), l.note.height);
  }
}

// The section and the look come first, then the bound boxes read their variables again. The
// imports are told only when the page is the active one.
void HeaderFrame::refresh_page(int page) {
  sections_->refresh(page);
  apply_look(page);
  if (imports_ && page == activepage()) imports_->activate(page);
  QWidget* g = field_group(page);
  if (!g) return;
  for (auto* b : g->findChildren<QWidget*>()) {
    // Boxes with an empty control source are skipped: they have no variable to read from.
    if (auto* bound = dynamic_cast<Bound*>(b)) {
      if (!bound->control_source().empty()) bound->refresh();
    }
  }
  if (control(page, "cedb1")) show_cedb1(page);
}

// The computed boxes are filled once at the end, because read_show deals with the active page
// alone.
void HeaderFrame::refresh_pages() {
  for (int page = 1; page <= trans::kHeaderPageCount; ++page) refresh_page(page);
  read_show();
}

// Fills the boxes that show computed values and not a variable. A page without one of them skips
// that part.
void HeaderFrame::read_show() {
  const int page = activepage();
  if (auto* t = control_as<Tb>(page, "txtTotal")) {
    t->setText(
        QString::fromStdString(trans::total_text(trans::header_total(doc_.doc, page, variant_))));
  }
  if (auto* n = control_as<Tb>(page, "txtDencv"))
    n->setText(QString::fromStdString(trans::codcv_name_box(doc_.doc)));
  if (auto* info = control_as<Tb>(page, "txtInfo")) {
    const trans::InfoBox b = trans::info_box(doc_, dsc_i_);
    info->setText(QString::fromStdString(b.text));
    // The enabled state also matters to eventFilter, which acts on a double click only while the
    // box is enabled.
    info->setEnabled(b.enabled);
    QFont f = info->font();
    f.setBold(b.bold);
    info->setFont(f);
    QPalette pal = info->palette();
    // The frame's own base colour is set back when green is not wanted, or an earlier green would
    // stay.
    pal.setColor(QPalette::Base, b.green ? QColor(0, 255, 0) : palette().color(QPalette::Base));
    info->setPalette(pal);
    info->setToolTip(QString::fromStdString(b.tooltip));
  }
}

// --- trans::HeaderPages -----------------------------------------------------------------

std::vector<std::string> HeaderFrame::page_captions() const { return captions_; }

// The state learns the new page before the stack switches to it; the imports and the page's own
// callback follow, when the page is already the active one.
void HeaderFrame::activate_page(size_t page) {
  const int n = static_cast<int>(page);
  state_.activepage_assign(n);
  set_activepage(n);
  if (imports_) imports_->activate(n);
  if (Page* p = this->page(n); p && p->on_activate) p->on_activate();
}

void HeaderFrame::refresh() { state_.refresh(); }

// --- trans::HeaderFrameHost -------------------------------------------------------------

void HeaderFrame::set_adauga_enabled(bool enabled) {
  // The links are optional functions, so one that was not given turns the call into nothing. The
  // same pattern is used by the calls that follow.
  if (links_.adauga) links_.adauga(enabled);
}
void HeaderFrame::set_fetrqry(std::string_view program) {
  if (links_.set_fetrqry) links_.set_fetrqry(program);
}
void HeaderFrame::show_docflow(bool shown) {
  if (links_.show_docflow) links_.show_docflow(shown);
}
void HeaderFrame::ptstoc_check() {
  // The section checks first, then the window's own handler if there is one.
  sections_->ptstoc_check();
  if (links_.ptstoc_check) links_.ptstoc_check();
}
bool HeaderFrame::client_table_open() const {
  // Without a link the answer is whether the session has "cli" in use.
  return links_.client_table_open ? links_.client_table_open() : session_.used("cli");
}
void HeaderFrame::colour_balances(int page) {
  // A given link replaces the colouring done here; with neither the link nor clsd the boxes keep
  // their colours.
  if (links_.colour_balances)
    links_.colour_balances(page);
  else if (links_.clsd)
    colour_header_balances(*links_.clsd, *this, doc_.doc, page);
}
void HeaderFrame::look_changed(int page) { apply_look(page); }

void HeaderFrame::attach_import(int page) {
  if (links_.attach_import) links_.attach_import(page);
}

// --- fiscal codes, partners, modes ------------------------------------------------------

std::string* HeaderFrame::codf(int page) {
  // Returns a pointer into codf_, so the caller can change the text in place; null means the page
  // has no fiscal code.
  if (!trans::header_page_has(page, trans::HeaderControl::codf)) return nullptr;
  return &codf_[static_cast<size_t>(page)];
}

std::string HeaderFrame::active_codf() const {
  const int page = activepage();
  return trans::header_page_has(page, trans::HeaderControl::codf) ? codf_[static_cast<size_t>(page)]
                                                                  : std::string();
}

void HeaderFrame::set_active_codf(std::string_view value) {
  if (std::string* c = codf(activepage())) {
    *c = std::string(value);
    // Writing the string does not change what the box shows, so the box has to read it again.
    if (auto* box = control_as<grid::Ctbk>(activepage(), "ctbkCodfisc")) box->tb1->refresh();
  }
}

rt::Result<bool> HeaderFrame::clichange(const rt::Decimal& code) {
  return state_.clichange(code, links_.partners);
}

rt::Result<bool> HeaderFrame::furchange(const rt::Decimal& code) {
  return state_.furchange(code, links_.partners);
}

void HeaderFrame::show_detsold(const rt::Decimal& code) {
  if (links_.show_detsold) links_.show_detsold(code);
}

namespace {
// The container of a mode's box on a page, as ust1 names them.
const char* mode_box(int page, std::string_view box) {
  // Shared by use_modes and save_modes, so a mode is read from the same box it was given to. "fur"
  // means the ctbklopae container on page 6 and ctbkFurn elsewhere.
  if (box == "fur") return page == 6 ? "ctbklopae" : "ctbkFurn";
  if (box == "codf") return "ctbkCodfisc";
  if (box == "cli") return page == 4 ? "ctbkLopad" : page == 5 ? "ctbkLopae" : "ctbkCli";
  return "";
}
}  // namespace

void HeaderFrame::use_modes(const trans::SearchModes& modes) {
  trans::ust1_use(modes, [this](int page, std::string_view box, int mode) {
    // A page that lacks the box is skipped, so a set of modes can name boxes not present
    // everywhere.
    if (auto* c = control_as<grid::Ctbk>(page, mode_box(page, box))) c->set_mode(mode);
  });
}

trans::SearchModes HeaderFrame::save_modes(trans::SearchModes modes) const {
  return trans::ust1_save(modes, [this](int page, std::string_view box) -> std::optional<int> {
    if (auto* c = control_as<grid::Ctbk>(page, mode_box(page, box))) return c->mode();
    // No value is returned for a box the page does not have, which keeps it apart from a box whose
    // mode is 0.
    return std::nullopt;
  });
}

bool HeaderFrame::has_balance_box(int page, std::string_view name) const {
  // Both must hold: the page's table lists balances and a widget of that name was really made.
  return trans::header_page_has(page, trans::HeaderControl::balances) && control(page, name);
}

void HeaderFrame::set_balance_box_color(int page, std::string_view name, QColor colour) {
  if (QWidget* w = control(page, name)) set_text_colour(w, colour);
}

QColor HeaderFrame::balance_box_color(int page, std::string_view name) const {
  QWidget* w = control(page, name);
  // A missing box gives an invalid QColor, which callers can tell with isValid().
  return w ? w->palette().color(QPalette::Text) : QColor();
}

// --- the note boxes ---------------------------------------------------------------------

size_t HeaderFrame::cedb1_content(int page) const {
  // No range check here: the page must be one of the header's pages, as it indexes parts_
  // directly.
  return parts_[static_cast<size_t>(page)].cedb1_content;
}

void HeaderFrame::show_cedb1(int page) {
  auto* c = control_as<Cedb>(page, "cedb1");
  if (!c) return;
  // The tag, tooltip, variable, length and colour are all set from the content's index before the
  // refresh, so the box reads the new variable under its new settings.
  const size_t content = cedb1_content(page);
  const trans::NoteContent& nc = trans::cedb1_contents()[content];
  c->tb1->setText(QString::fromStdString(trans::cedb1_tag(content, page)));
  c->tb1->setToolTip(QString::fromStdString(trans::cedb1_caption(content, page)));
  c->set_cs("m." + std::string(nc.var));
  // The width limit belongs to the short note, content 0, and must be taken off again for the
  // other contents.
  c->set_maxchar(content == 0 ? static_cast<int>(trans::kNotaWidth) : 0);
  if (nc.colour) {
    set_text_colour(c->edb1, QColor((*nc.colour)[0], (*nc.colour)[1], (*nc.colour)[2]));
  } else {
    // Goes back to the frame's own text colour, or the colour of the note shown before would
    // remain.
    set_text_colour(c->edb1, palette().color(QPalette::Text));
  }
  c->refresh();
}

void HeaderFrame::cedb1_step(int page) {
  PageParts& p = parts_[static_cast<size_t>(page)];
  if (!control(page, "cedb1")) return;
  // Moves only the index of the content shown; the document's texts are not touched.
  p.cedb1_content = trans::cedb1_next(p.cedb1_content);
  show_cedb1(page);
}

void HeaderFrame::cedb1_edit(int page) {
  auto* c = control_as<Cedb>(page, "cedb1");
  // Without an editor link the box is edited in place and this does nothing.
  if (!c || !links_.edit_text) return;
  const size_t content = cedb1_content(page);
  const trans::NoteContent& nc = trans::cedb1_contents()[content];
  std::optional<QColor> colour;
  if (nc.colour) colour = QColor((*nc.colour)[0], (*nc.colour)[1], (*nc.colour)[2]);
  const std::optional<std::string> edited = links_.edit_text(
      trans::cedb1_caption(content, page), trans::cedb1_text(doc_.doc, content), colour);
  // An editor that returns no text leaves the note as it was; an empty text is still a result and
  // is stored.
  if (edited) {
    // A refused text is reported, and the refresh below then shows what the document really holds.
    if (rt::Status st =
            trans::take_note_from_editor(doc_, content, *edited, messages_, links_.updfsd);
        !st) {
      messages_.warn(st.error().message);
    }
  }
  c->refresh();
}

void HeaderFrame::leave_note() {
  if (links_.focus_article) links_.focus_article();
}

bool HeaderFrame::eventFilter(QObject* watched, QEvent* event) {
  // Anything outside the page groups goes to the base class with no handling here.
  const int page = page_of(watched);
  if (page == 0) return Pgf::eventFilter(watched, event);
  PageParts& p = parts_[static_cast<size_t>(page)];
  // For these boxes the filter only prepares the lookup and does not consume the event, so the box
  // still acts on it.
  if (p.source_by_mode.count(watched)) {
    // Before any of the box's triggers opens the lookup (right click, Ctrl+Enter, leaving).
    const auto type = event->type();
    const bool ctrl_enter = type == QEvent::KeyPress &&
                            (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier) &&
                            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (type == QEvent::ContextMenu || type == QEvent::FocusOut || ctrl_enter) {
      auto* tb = static_cast<grid::Tbk*>(watched);
      if (grid::FrmgK* lk = tb->lookup()) {
        // A box without a container counts as mode 0.
        const int mode = tb->container() ? tb->container()->mode() : 0;
        const int source = mode != 0 ? 3 : 1;
        // Set only when it differs, so an unchanged mode leaves the lookup as it is.
        if (lk->rstype() != source) lk->set_rstype(source);
      }
    }
    return Pgf::eventFilter(watched, event);
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    const std::string name = rt::ascii_lower(watched->objectName().toStdString());
    if (name == "txtinfo") {
      // The double click is consumed on page 3 too, but it acts on page 2 alone, and only with an
      // engine and the green tax at hand.
      if (page == 2 && engine_ && links_.green_tax) {
        auto* info = static_cast<QWidget*>(watched);
        if (info->isEnabled()) {
          // The last argument is the redraw to run afterwards: the whole form's if the window gave
          // one, otherwise this frame's refresh.
          auto added = trans::info_box_double_click(engine_->totals(), *links_.green_tax,
                                                    links_.reread_lines, [this] {
                                                      if (links_.refresh_form)
                                                        links_.refresh_form();
                                                      else
                                                        refresh();
                                                    });
          if (!added) messages_.warn(added.error().message);
        }
      }
      return true;
    }
    if (name == "tbssold" || name == "tbssoldl") {
      // The client code comes from the document, not from the text of the box clicked.
      show_detsold(doc_.doc.ccod);
      return true;
    }
    // Compared by pointer, because the event arrives at the inner editor and not at the container
    // named cedb1.
    if (auto* c = control_as<Cedb>(page, "cedb1"); c && watched == c->edb1) {
      cedb1_edit(page);
      return true;
    }
    if (name == "edbnotam" && links_.edit_memo) {
      // The editor works on the document's notam and not on the box's text, so the box is read
      // again afterwards.
      links_.edit_memo(doc_.doc.notam);
      if (auto* e = dynamic_cast<Edb1*>(watched)) e->refresh();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    auto* c = control_as<Cedb>(page, "cedb1");
    const bool in_cedb1 = c && watched == c->edb1;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (in_cedb1 && ctrl && k->key() == Qt::Key_Right) {
      cedb1_step(page);
      return true;
    }
    // Ctrl+Enter does by keyboard what the double click above does. In other boxes it falls
    // through to the base class.
    if (ctrl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      if (in_cedb1) {
        cedb1_edit(page);
        return true;
      }
      const std::string name = rt::ascii_lower(watched->objectName().toStdString());
      if (name == "edbnotam" && links_.edit_memo) {
        links_.edit_memo(doc_.doc.notam);
        if (auto* e = dynamic_cast<Edb1*>(watched)) e->refresh();
        return true;
      }
    }
    const auto note = p.notes.find(watched);
    // With Ctrl held no note check runs, so the shortcuts above do not also leave the note.
    if (note != p.notes.end() && !ctrl) {
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      const bool tab = k->key() == Qt::Key_Tab;
      // 0 stands for other keys; the test below then fails and ordinary typing goes on to the box.
      const int lastkey = enter ? trans::kKeyEnter : tab ? trans::kKeyTab : 0;
      Frm* f = nullptr;
      // Climbs to the nearest Frm, which knows whether the value was changed in this visit;
      // without one the value counts as unchanged.
      for (QObject* o = watched; o && !f; o = o->parent()) f = dynamic_cast<Frm*>(o);
      // The three-content box checks only when the value was not changed in this visit.
      const bool changed = in_cedb1 && f && f->ich();
      // The flag stored with the note decides here. The one-line notes of pages 1 and 10 hold
      // false, so Enter runs the check and Tab just moves on.
      if (lastkey != 0 && !changed && trans::notav(lastkey, note->second)) {
        // The note gives up the focus before the article box is asked to take it.
        if (auto* w = dynamic_cast<QWidget*>(watched)) w->clearFocus();
        leave_note();
        // Consumed, so that the key does not also add a line or move the focus a second time.
        return true;
      }
    }
  }
  return Pgf::eventFilter(watched, event);
}

}  // namespace ui
