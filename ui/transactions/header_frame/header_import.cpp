/*
 * Decides by page number which query an import button runs, when it is enabled, what is checked in
 * the result and where the focus goes. One table holds the query suffix and focus of the pages
 * with a button. HeaderImport adds its page checks to CmdImport: verif lets the base check pass
 * first and then works on the result, and action sets page 3's program before the base action.
 * RelvoImport carries out its own click up to the hand-over and shares run_dcompr with page 6.
 * Scanning rows moves the table's current record, so the code goes back to the top before passing
 * the result on.
 */
#include "ui/transactions/header_frame/header_import.h"

#include <set>

#include "runtime/value/blanks.h"

namespace ui {
namespace {

struct PageImport {
  int page;
  const char* caption;
  ImportFocus focus;
};

// A row added here gives the page a button, a query name and a focus at once; import_enabled and
// verif then treat it by their default cases until it gets its own.
constexpr PageImport kPages[] = {
    {1, "re", ImportFocus::OneLineNote},   {3, "cc", ImportFocus::ThreeContentNote},
    {6, "ti", ImportFocus::ShortNoteEdit}, {8, "fc", ImportFocus::ThreeContentNote},
    {9, "cf", ImportFocus::OneLineNote},   {11, "rx", ImportFocus::ThreeContentNote},
};

// Null stands for a page without a button, so callers test the pointer before reading it.
const PageImport* page_import(int page) {
  for (const PageImport& p : kPages)
    if (p.page == page) return &p;
  return nullptr;
}

std::optional<rt::FieldInfo> field_of(rt::WorkArea& a, std::string_view name) {
  auto i = a.field_index(name);
  if (!i) return std::nullopt;
  return a.afields().at(*i);
}

bool numeric_type(char t) { return t == 'N' || t == 'I' || t == 'F' || t == 'B' || t == 'Y'; }

// The record numbers of the rows not marked deleted, in table order.
std::vector<int32_t> live_records(rt::WorkArea& a) {
  std::vector<int32_t> out;
  const uint32_t count = a.reccount();
  for (uint32_t r = 1; r <= count; ++r) {
    // Record numbers start at 1. go moves the area's current record, which is left wherever the
    // loop ends.
    if (a.go(static_cast<int32_t>(r)) && !a.deleted()) out.push_back(static_cast<int32_t>(r));
  }
  return out;
}

int count_live(rt::WorkArea& a) { return static_cast<int>(live_records(a).size()); }

std::string trimmed_text(const rt::Value& v) {
  if (v.is_null() || !v.is_text()) return {};
  return std::string(rt::trim_right_blanks(v.text()));
}

}  // namespace

bool has_import_button(int page) { return page_import(page) != nullptr; }

std::string import_query(int page) {
  const PageImport* p = page_import(page);
  return p ? std::string("pgftr_") + p->caption : std::string();
}

ImportFocus import_focus(int page) {
  const PageImport* p = page_import(page);
  return p ? p->focus : ImportFocus::ThreeContentNote;
}

// On page 3 a new document under use_cstoc needs the firm's flag, the form "CD" and no correction,
// and the frame's automatic mode is then ignored; in other cases that mode alone decides. Pages 1,
// 6 and 9 stay enabled even during a correction, where press refuses the click instead.
bool import_enabled(int page, const ImportEnabling& e) {
  switch (page) {
    case 3:
      if (e.use_cstoc && e.lnou) return e.firm_ccautomat && e.fldo == "CD" && !e.kor;
      return e.ccautomat;
    case 8:
    case 11:
      return e.lnou && !e.kor;
    default:
      return has_import_button(page);
  }
}

bool relvo_enabled(const ImportEnabling& e) { return e.lnou && !e.kor; }

bool relvo_cf(bool installed, const ImportEnabling& e) { return installed && e.lnou && !e.kor; }

bool run_dcompr(trans::AutoDocRegistry& registry, ImportPage& fields, lib::Messages& messages) {
  trans::AutoDocContext* ctx = fields.auto_context();
  if (ctx == nullptr) return false;
  auto program = registry.make(fields.fetrqry());
  if (!program) {
    messages.ww(-1, program.error().message);
    return false;
  }
  // Cleared before the step, so that a true left by an earlier run cannot pass for this one.
  ctx->ok = false;
  const trans::AutoResult r = (*program)->action("dcompr", *ctx);
  if (!r.ok && !r.message.empty()) messages.ww(-1, r.message);
  // Both are needed: a step that returns success without setting the flag still fails, and does so
  // without a message from here.
  return r.ok && ctx->ok;
}

// The hand-over lambda and fields_ both refer to the page, so the page must outlive the button. A
// null registry is accepted, but then page 6 fails its check.
HeaderImport::HeaderImport(RelvoContext& context, int page, ImportPage& fields,
                           trans::AutoDocRegistry* registry, OrderedRowsCopy copy_ordered)
    : CmdImport(context, import_query(page),
                [&fields](const ImportHandover& h) { fields.show_import(h); }),
      page_(page),
      fields_(fields),
      registry_(registry),
      copy_ordered_(std::move(copy_ordered)) {}

void HeaderImport::press() {
  if (!admit()) return;
  click();
}

// Fills in the header from the rows not marked deleted and returns true whatever it finds, so an
// unknown client or a dropped note does not stop the import. Without a numeric `dest`, dest_ and
// cn_ stay zero.
bool HeaderImport::client_order_check() {
  rt::WorkArea& r = *result();
  const std::vector<int32_t> rows = live_records(r);
  dest_ = rt::Decimal();
  cn_ = 0;
  if (auto f = field_of(r, "dest"); f && numeric_type(f->type)) {
    std::set<rt::Decimal> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!r.go(rows[i])) continue;
      auto v = r.value("dest");
      // A null counts as client 0, so rows with 5 and null give two distinct values and no client
      // is taken.
      const rt::Decimal d = v && !v->is_null() ? v->number() : rt::Decimal();
      if (i == 0) dest_ = d;
      seen.insert(d);
    }
    cn_ = static_cast<int>(seen.size());
    if (cn_ == 1) (void)fields_.take_client(dest_);
  }
  // Only the first live row's note is used. Blanks count as an unwritten note, and when both notes
  // are written the text is dropped.
  if (auto f = field_of(r, "nota"); f && (f->type == 'C' || f->type == 'M') && !rows.empty()) {
    std::string nota;
    if (r.go(rows.front())) {
      if (auto v = r.value("nota")) nota = trimmed_text(*v);
    }
    if (rt::trim_blanks(fields_.short_note()).empty()) {
      fields_.set_short_note(nota);
    } else if (rt::trim_blanks(fields_.long_note()).empty()) {
      fields_.set_long_note(nota);
    }
  }
  fields_.refresh();
  (void)r.go_top();
  return true;
}

bool HeaderImport::verif() {
  if (!CmdImport::verif()) return false;
  switch (page_) {
    case 3:
      return client_order_check();
    case 6:
      return registry_ != nullptr && run_dcompr(*registry_, fields_, ctx_.messages);
    case 8:
      // The copy may leave the result on another row, hence the go_top after it.
      if (copy_ordered_ && !copy_ordered_(*result())) return false;
      (void)result()->go_top();
      return true;
    default:
      return true;
  }
}

void HeaderImport::action() {
  // Set before the base action, so that the page already names this program when the result is
  // shown.
  if (page_ == 3) fields_.set_fetrqry("cdcliw_");
  CmdImport::action();
}

void HeaderImport::afterclick() { fields_.focus(import_focus(page_)); }

RelvoImport::RelvoImport(RelvoContext& context, ImportPage& fields,
                         trans::AutoDocRegistry& registry,
                         std::function<void(const ImportHandover&)> on_import)
    : CmdRelvo(context, import_query(6)),
      fields_(fields),
      registry_(registry),
      on_import_(std::move(on_import)) {}

void RelvoImport::click() {
  if (!fields_.relvo_cf()) {
    ctx_.messages.msgbox(kRelvoConfigTitle,
                         {std::string(kRelvoNotReachable), std::string(kRelvoRightClick)});
    return;
  }
  if (!start_query()) return;
  // The order matters: dcompr comes first, and when it fails dorelvo is not called at all.
  if (!(run_dcompr(registry_, fields_, ctx_.messages) && dorelvo() && isrzfile())) {
    tell_missing_result();
    return;
  }
  rt::UseOptions o;
  o.alias = dbf();
  o.in = 0;
  // A table already open under the alias is used as it stands; otherwise the result file is opened
  // under that alias.
  auto a = ctx_.session.used(dbf()) ? ctx_.session.find(dbf()) : ctx_.session.use(result_path(), o);
  if (!a) {
    tell_missing_result();
    return;
  }
  (void)(*a)->go_top();
  const int rows = count_live(**a);
  (void)(*a)->go_top();
  if (on_import_) on_import_(ImportHandover{**a, rows});
}

void RelvoImport::right_click(const std::function<void(shell::BvChild&)>& open_settings) {
  // An unset level is refused like a wrong one, and the level is read only once it is known to be
  // set.
  if (ctx_.ulevel && *ctx_.ulevel == 1) {
    if (open_settings) open_settings(settings());
  } else {
    ctx_.messages.ww(-1, kRelvoNeedsRoot);
  }
}

std::function<bool(const RelvoRun&)> dorelvo_run(RelvoContext& context, output::Autoitx& autoitx,
                                                 output::ProgramWait& wait) {
  // The function keeps references, so all three objects must outlive it. The host, folder and user
  // name are read from the context at each call, so later changes to them count.
  return [&context, &autoitx, &wait](const RelvoRun& r) {
    return output::dorelvo(
        context.bv, autoitx, wait, context.messages,
        output::DorelvoRequest{"run", r.cod, context.host, context.working_folder, context.uname,
                               r.set, r.dbf});
  };
}

}  // namespace ui
