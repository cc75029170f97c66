/*
 * Connects the header's import buttons to the companion context and turns an import's result into
 * the work table for the lines page. link hands out the context and a callback; when that callback
 * fires, receipt_result_as_traut puts the result's files under the work table's name, and the
 * caller's show gets the new area with the rows value passed through. The detail window is built
 * on demand and shared by the reimp_ programs made here.
 */
#include "ui/transactions/entry_window/receipt_import.h"

#include <filesystem>
#include <system_error>

#include "data/table_opening/folder_roles.h"
#include "flows/autoissue/reimp.h"
#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"
#include "ui/flows/reimp_window.h"
#include "ui/transactions/header_frame/header_frame.h"

namespace ui_tr {

namespace fs = std::filesystem;

ReceiptImport::ReceiptImport(ReceiptImportArgs args, std::function<ui::FormEnv()> env,
                             const grid::HostRegistry& hosts)
    : a_(std::move(args)), env_(std::move(env)), hosts_(hosts) {
  if (a_.bv) {
    relvo_ = std::make_unique<ui::RelvoContext>(ui::RelvoContext{
        *a_.bv, a_.session, a_.messages, spawn_,
        data::with_trailing_separator(rt::os::current_folder()), a_.user, a_.user_level});
  }
}

// Defined here because the header only forward-declares ReimpWindowsQt, and unique_ptr needs the
// full type to delete it.
ReceiptImport::~ReceiptImport() = default;

void ReceiptImport::add_programs(trans::AutoDocRegistry& programs) {
  // The factory captures this object, so the object must outlive the use of the registry entry.
  programs.add("reimp_", [this] {
    // The window is made at the first call, once the document window's contexts stand.
    if (!windows_)
      windows_ = std::make_unique<ui::ReimpWindowsQt>(env_(), a_.session, hosts_, a_.atva);
    flows::ReimpServices s{a_.session, a_.messages};
    s.windows = windows_.get();
    s.prices = a_.prices;
    s.server = a_.server;
    return std::make_unique<flows::Reimp>(std::move(s));
  });
}

void ReceiptImport::link(ui::HeaderFrameLinks& links, trans::AutoDocRegistry& programs,
                         trans::AutoDocContext& context,
                         std::function<void(const ui::ImportHandover&)> show) {
  if (!relvo_) return;
  links.relvo = relvo_.get();
  links.auto_programs = &programs;
  links.auto_context = &context;
  links.show_import = [this, show = std::move(show)](const ui::ImportHandover& h) {
    rt::WorkArea* traut = receipt_result_as_traut(a_.session, a_.messages, h.result);
    if (traut == nullptr || !show) return;
    (void)traut->go_top();
    show(ui::ImportHandover{*traut, h.rows});
  };
}

rt::WorkArea* receipt_result_as_traut(rt::Session& session, lib::Messages& messages,
                                      rt::WorkArea& result, const std::string& traut) {
  if (rt::ascii_iequal(result.alias(), traut)) return &result;
  // The path and the alias are copied out before the close below, since result belongs to the area
  // being closed and must not be used after it.
  const fs::path from(result.table().path());
  const fs::path folder = from.parent_path();
  const std::string name = rt::ascii_lower(traut);
  const fs::path to = folder / (name + ".dbf");
  auto said = [&]() -> rt::WorkArea* {
    messages.msgbox(ui::kRelvoErrorTitle, {"Fisierul ", to.string(), " nu exista.."});
    return nullptr;
  };
  const std::string alias = result.alias();
  (void)session.close(alias);
  if (session.used(traut)) (void)session.close(traut);
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
    fs::path source = from;
    source.replace_extension(ext);
    const fs::path target = folder / (name + ext);
    // The target is removed even when the result has no such file; otherwise a traut.fpt from an
    // earlier import could stay beside the new table. A missing .dbf is also passed over here and
    // is told when the open below fails.
    fs::remove(target, ec);
    if (!fs::exists(source, ec)) continue;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return said();
  }
  rt::UseOptions o;
  o.alias = traut;
  o.in = 0;
  auto opened = session.use(to.string(), o);
  if (!opened) return said();
  return *opened;
}

}  // namespace ui_tr
