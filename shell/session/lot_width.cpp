/*
 * Brings the `lot` column of the template tables stst, sttf and sttr to the width that `cspeci`
 * gives, and returns that width. Each table is first examined through a shared open and is opened
 * exclusively only if its column differs. The first failure ends the run, so tables earlier in the
 * list may already have the new width. Every return selects the caller's area again.
 */
#include "shell/session/lot_width.h"

#include <fmt/format.h>

#include <filesystem>

#include "runtime/value/ascii.h"
#include "shell/session/firm_settings.h"

namespace shell {
namespace {

// Looked at through a shared open first, so that sessions starting together on a template
// already at the width never contend for it.
bool needs_change(rt::Session& session, const std::string& path, int width) {
  rt::UseOptions o;
  o.alias = "lotwi_";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto a = session.use(path, o);
  if (!a) return true;  // the exclusive open then says why
  bool differs = false;
  for (const rt::FieldInfo& f : (*a)->afields()) {
    // A table without a `lot` column never counts as different, so it is not opened exclusively.
    if (rt::ascii_iequal(f.name, "lot") && f.width != width) differs = true;
  }
  // Must be closed before the caller asks for the exclusive open, which this shared one would
  // block.
  session.close((*a)->number());
  return differs;
}

}  // namespace

rt::Result<int> lotwi(rt::Session& session, const std::string& stpath, std::string_view cspeci) {
  const int width = lot_width(cspeci);
  const int selected = session.selected();
  for (const char* t : {"stst", "sttf", "sttr"}) {
    const std::string path = data::with_trailing_separator(stpath) + t + ".dbf";
    if (!std::filesystem::exists(path)) continue;
    if (!needs_change(session, path, width)) continue;
    rt::UseOptions o;
    o.alias = std::string("lotwi_") + t;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto a = session.use(path, o);
    if (!a) {
      (void)session.select(selected);
      return rt::Error(a.error().number,
                       fmt::format("{}: the lot width cannot be set: {}", path, a.error().message));
    }
    rt::Status st;
    for (const rt::FieldInfo& f : (*a)->afields()) {
      if (rt::ascii_iequal(f.name, "lot") && f.width != width) {
        st = (*a)->alter_column("lot", {"lot", 'C', width});
      }
    }
    // Closed before the status is checked, so a failed change does not leave the template locked
    // for other stations.
    session.close((*a)->number());
    if (!st.is_ok()) {
      (void)session.select(selected);
      return rt::Error(st.error().number, fmt::format("{}: the lot width cannot be set: {}", path,
                                                      st.error().message));
    }
  }
  (void)session.select(selected);
  return width;
}

}  // namespace shell
