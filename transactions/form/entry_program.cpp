/*
 * Holds one document-entry session, whose objects live until end(), reached from comtranz() or the
 * destructor. start() sets defaults first, then saved values, then settings, and calls the object
 * factories last, so a failing print configuration returns before any of them runs. While the
 * window runs, kind_object() adds to kinds_; end() drops the objects but leaves values_ as they
 * are.
 */
#include "transactions/form/entry_program.h"

#include <filesystem>

#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"

namespace trans {
namespace {

// The data folder's file `name`, in the case it was written in.
std::string existing_file(const std::string& folder, const std::string& name) {
  for (const std::string& n : {name, rt::ascii_upper(name)}) {
    // With the error code a missing folder gives false here instead of an exception.
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::path(folder) / n;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

}  // namespace

EntryProgram::EntryProgram(lib::Messages& messages, EntrySettings settings)
    : messages_(messages), settings_(std::move(settings)) {}

EntryProgram::~EntryProgram() { end(); }

rt::Status EntryProgram::start() {
  values_.chmx = 0;
  values_.rad_rad = false;
  values_.rad_cnota = false;
  values_.rad_glob = 0;
  if (const std::string path = existing_file(settings_.dpath, "wrad.mem"); !path.empty()) {
    auto vars = rt::mem::restore(path);
    if (!vars) {
      messages_.ww(-1, vars.error().message);
    } else {
      for (const rt::mem::Variable& v : *vars) {
        if (v.is_array()) continue;
        const std::string n = rt::ascii_lower(v.name);
        const rt::Value& x = v.value();
        // A variable of the right name but another type is passed over, so the default set above
        // stays.
        if (n == "rad_rad" && x.type() == rt::Type::Logical) values_.rad_rad = x.logical();
        if (n == "rad_cnota" && x.type() == rt::Type::Logical) values_.rad_cnota = x.logical();
        if (n == "rad_glob" && x.is_number()) values_.rad_glob = x.number();
      }
    }
  }
  values_.dsc_i = settings_.dsc_i;
  if (settings_.mxpfa) {
    auto m = settings_.mxpfa();
    if (!m) return m.error();
    values_.mxpfa = *m;
  }
  frames_ = settings_.make_frames ? settings_.make_frames() : std::make_unique<FlowFrames>();
  if (settings_.mobilscan && settings_.make_sd) sd_ = settings_.make_sd();
  return {};
}

void EntryProgram::end() {
  kinds_.clear();
  sd_.reset();
  frames_.reset();
}

rt::Status EntryProgram::comtranz(const std::function<void(EntryProgram&)>& window) {
  // The destructor of this local runs end() on a failed start, a normal return and an exception
  // alike.
  struct Ends {
    EntryProgram& p;
    ~Ends() { p.end(); }
  } ends{*this};
  if (auto st = start(); !st) return st;
  if (window) window(*this);
  return {};
}

KindObject& EntryProgram::kind_object(const std::string& kind,
                                      const std::function<std::unique_ptr<KindObject>()>& make) {
  // The slot is inserted empty before make runs; references into a std::map stay valid when
  // further kinds are added.
  auto& slot = kinds_[kind];
  if (!slot) slot = make ? make() : std::make_unique<KindObject>();
  // A make that returns null still yields a plain object, so the returned reference is valid.
  if (!slot) slot = std::make_unique<KindObject>();
  return *slot;
}

}  // namespace trans
