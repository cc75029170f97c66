/*
 * Settles where a session works. ghome picks a firm from soc.dbf, sees to the station's copy of
 * that firm's tables, takes a session slot and makes the slot's folder the current one; a buffer
 * warehouse branches off early to ghome_buffer, which needs just the firm and a fixed folder. The
 * steps talk through the application context: ppok reads the statie and ppdir that ghome has just
 * stored, so those must be set first. The new slot is kept only after its folder and resource
 * table are in place.
 */
#include "shell/session/work_place.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "data/table_opening/folder_roles.h"
#include "runtime/value/blanks.h"
#include "shell/session/session_temp.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// An error or a value that is not text reads as an empty string, so a field that cannot be read
// does not stop the walk over the firms.
std::string text_of(const rt::Result<rt::Value>& v) {
  return v && v->is_text() ? trim(v->text()) : std::string();
}

rt::Value text(std::string s) { return rt::Value::character(std::move(s)); }

std::string caption_of(std::string_view ppdir, int usno) {
  return fmt::format("{} {}", ppdir.empty() ? std::string_view("Tarvel") : ppdir, usno);
}

// The resource table's file name: vzu with .dbf unless it has an extension.
std::string resource_name(const App& app) {
  std::string vzu = trim(app.get("vzu").is_text() ? app.get("vzu").text() : "");
  if (vzu.empty()) vzu = "wvzuser";
  // A bare name such as abc becomes abc.dbf, while abc.tbl stays as it is.
  if (fs::path(vzu).extension().empty()) vzu += ".dbf";
  return vzu;
}

bool is_text_equal(const rt::Value& v, std::string_view s) { return v.is_text() && v.text() == s; }

}  // namespace

rt::Result<std::vector<Firm>> read_firms(rt::Session& session, const std::string& folder) {
  const int selected = session.selected();
  const bool was_open = session.used("soc");
  rt::WorkArea* area = nullptr;
  if (was_open) {
    auto found = session.find("soc");
    if (!found) return found.error();
    area = *found;
  } else {
    rt::UseOptions options;
    options.alias = "soc";
    options.mode = rt::dbf::OpenMode::Shared;
    options.in = 0;
    auto opened = session.use(data::with_trailing_separator(folder) + "soc.dbf", options);
    if (!opened) {
      return rt::Error(opened.error().number,
                       fmt::format("The firms table {}soc.dbf cannot be opened: {}",
                                   data::with_trailing_separator(folder), opened.error().message));
    }
    area = *opened;
  }
  std::vector<Firm> firms;
  rt::Status walk = area->go_top();
  while (walk.is_ok() && !area->eof()) {
    Firm f;
    f.firma = text_of(area->value("firma"));
    f.spdir = text_of(area->value("spdir"));
    auto active = area->value("active");
    // An unreadable, non-logical or null flag counts as not active; the error test comes first
    // because the others need a value to look at.
    f.active =
        active && active->type() == rt::Type::Logical && !active->is_null() && active->logical();
    f.pvar = text_of(area->value("pvar"));
    firms.push_back(std::move(f));
    walk = area->skip(1);
  }
  // Closing and reselecting come before the walk's error is returned, so a failed read also closes
  // the table opened here and puts the selection back.
  if (!was_open) session.close(area->number());
  (void)session.select(selected);
  if (!walk.is_ok()) return walk.error();
  return firms;
}

const Firm* choose_firm(const std::vector<Firm>& firms, std::string_view ppdir, bool mode) {
  if (firms.empty()) return nullptr;
  for (const Firm& f : firms) {
    // The condition groups as (mode and empty ppdir) ? active : equal folder, so the active flag
    // is ignored once a folder is asked for. With mode on, _f1 inactive and _f2 active, an empty
    // ppdir gives _f2 and "_f1" gives _f1.
    if (mode && ppdir.empty() ? f.active : f.spdir == ppdir) return &f;
  }
  return &firms.front();
}

bool ppok(App& app, lib::Messages& messages) {
  const std::string ppdir = app.ppdir();
  if (ppdir.empty()) return false;
  const std::string vzroot = app.folder(data::FolderRole::vzroot);
  const std::string statie = app.get("statie").text();
  std::error_code ec;
  // The station's vzini.dbf stands for the whole copy: when it is there, nothing is made again.
  if (fs::exists(station_folder(vzroot, statie, ppdir) + "vzini.dbf", ec)) return true;
  messages.ww(1, "Creare statie");
  const rt::Status made = mkstatie(vzroot, statie, ppdir);
  messages.ww(0);
  if (!made.is_ok()) messages.ww(-1, made.error().message);
  return made.is_ok();
}

bool vzuser(const std::string& slot_folder, std::string_view resource,
            const std::string& template_path) {
  const fs::path target =
      fs::path(data::with_trailing_separator(slot_folder)) / std::string(resource);
  std::error_code ec;
  if (!fs::exists(target, ec)) {
    fs::create_directories(target.parent_path(), ec);
    // skip_existing leaves alone a file that appeared since the check above. The error code is not
    // read, since the final existence test decides.
    fs::copy_file(template_path, target, fs::copy_options::skip_existing, ec);
  }
  return fs::exists(target, ec);
}

void note_recent_firm(App& app, std::string_view spdir) {
  app.set("lsoc", text(std::string(spdir)));
  rt::Array* list = app.array("aswsoc");
  if (!list) {
    list = *app.declare_array("aswsoc");
  }
  if (list->size() < 2) (void)list->dimension(2);
  // From (_f2, _f1), _f3 gives (_f3, _f2) and _f1 drops out; _f3 again changes nothing. The old
  // first entry must be moved before it is overwritten.
  if (!is_text_equal(list->at(1), spdir)) {
    list->at(2) = list->at(1);
    list->at(1) = text(std::string(spdir));
  }
  const rt::Value& second = list->at(2);
  // After a move the two entries differ, so this catches a list that already held the same firm
  // twice.
  if (second.is_text() && second.text() == list->at(1).text()) {
    list->at(2) = rt::Value::numeric(rt::Decimal(0));
  }
  app.set("swsoc", list->at(2));
}

namespace {

// The firm of soc.dbf in `root` that `pick` chooses among its rows. None, after a message, when
// the table cannot be read or is empty, or when the firm's folder is not a plain folder name
// (it becomes folders below the root).
std::optional<Firm> firm_of(rt::Session& session, const std::string& root, lib::Messages& messages,
                            const std::function<const Firm*(const std::vector<Firm>&)>& pick) {
  auto firms = read_firms(session, root);
  if (!firms || firms->empty()) {
    messages.ww(-1, firms ? fmt::format("The firms table {}soc.dbf is empty", root)
                          : firms.error().message);
    return std::nullopt;
  }
  // pick gets a list with at least one row, and for such a list both callers' choices return a
  // row, not null.
  const Firm& firm = *pick(*firms);
  if (!is_folder_name(firm.spdir)) {
    messages.ww(-1, fmt::format("The firm folder '{}' of {}soc.dbf is not a folder name",
                                firm.spdir, root));
    return std::nullopt;
  }
  return firm;
}

}  // namespace

WorkPlace::WorkPlace(std::string machine_id) : machine_id_(std::move(machine_id)) {}

bool WorkPlace::ghome_buffer(App& app, rt::Session& session, lib::Messages& messages) {
  const std::string root = app.folder(data::FolderRole::vzroot);
  const std::optional<Firm> chosen = firm_of(
      session, root, messages, [](const std::vector<Firm>& firms) { return &firms.front(); });
  if (!chosen) return false;
  const Firm& firm = *chosen;
  app.set("ppdir", text(firm.spdir));
  const std::string work = data::with_trailing_separator(root) + firm.spdir + "/0";
  std::error_code ec;
  fs::create_directories(work, ec);
  // Entering the folder is the real test: it covers both a folder that could not be created and
  // one that cannot be entered.
  if (!rt::os::change_folder(work).is_ok()) {
    messages.ww(-1, fmt::format("The buffer warehouse folder {} cannot be made", work));
    return false;
  }
  app.set("vzresodir", text(work));
  app.set("firma", text(firm.firma));
  // The number is whatever the context already holds, as no slot is taken here: with firm _t1 and
  // 7 the caption is "_t1 7".
  caption_ = caption_of(firm.spdir, app.usno());
  note_recent_firm(app, firm.spdir);
  return true;
}

bool WorkPlace::ghome(App& app, rt::Session& session, lib::Messages& messages, int mode) {
  const std::string statie = station_name(machine_id_);
  app.set("statie", text(statie));
  if (app.get("tamponvz").logical()) return ghome_buffer(app, session, messages);

  const std::string nsoc = trim(app.get("nsoc").is_text() ? app.get("nsoc").text() : "");
  // A firm in nsoc outranks the one in ppdir; with both blank, a non-zero mode lets choose_firm
  // take the active row.
  const std::string wanted = nsoc.empty() ? trim(app.ppdir()) : nsoc;
  const std::string root = app.folder(data::FolderRole::vzroot);
  const std::optional<Firm> chosen = firm_of(
      session, root, messages,
      [&](const std::vector<Firm>& firms) { return choose_firm(firms, wanted, mode != 0); });
  if (!chosen) return false;
  const Firm& firm = *chosen;
  if (!is_folder_name(statie)) {
    messages.ww(-1, fmt::format("The station name '{}' is not a folder name", statie));
    return false;
  }
  // ppok reads the firm from the context, so it must be stored before the call.
  app.set("ppdir", text(firm.spdir));
  if (!ppok(app, messages)) return false;

  const std::string station = station_folder(root, statie, firm.spdir);
  const std::string vzu = resource_name(app);
  const std::string start_root = app.get("vzroot_").is_text() && !app.get("vzroot_").text().empty()
                                     ? app.get("vzroot_").text()
                                     : root;
  const std::string template_path = data::with_trailing_separator(start_root) + "wnulluse.dbf";
  // The slot held so far stays held while this pass probes, so the pass moves to another one.
  int usno = app.usno();
  std::optional<SessionSlot> next;
  const SlotTaken taken = chkusn(vzu, station, template_path, usno, next);
  if (taken == SlotTaken::None) return false;

  const std::string folder = next->folder();
  // Until slot_ is assigned, the new slot lives only in next; a failure on the way drops it and
  // keeps the old one.
  if (!rt::os::change_folder(folder).is_ok()) return false;
  if (!vzuser(folder, vzu, template_path)) return false;
  slot_ = std::move(next);
  app.set("usno", rt::Value::numeric(rt::Decimal(usno)));
  app.set("vzresodir", text(folder));
  app.set("vzresodir1", text(mkvzrsdir1x(firm.spdir, usno, messages)));
  app.set("firma", text(firm.firma));
  caption_ = caption_of(firm.spdir, usno);
  note_recent_firm(app, firm.spdir);
  return true;
}

}  // namespace shell
