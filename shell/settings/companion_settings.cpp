/*
 * Holds the settings of a companion program, bv.exe, and of its named children, each tied to its
 * own XML file and given the firm folder. Defaults go into an object's properties and their names
 * are registered with keep before check runs. The parent owns the children and finds them by
 * lower-case name.
 */
#include "shell/settings/companion_settings.h"

#include <filesystem>

namespace shell {
namespace {

namespace fs = std::filesystem;

std::string with_separator(const fs::path& p) {
  std::string s = p.string();
  if (s.empty() || s.back() != fs::path::preferred_separator) s += fs::path::preferred_separator;
  return s;
}

}  // namespace

BvChild::BvChild(std::string name, std::string folder, bool read)
    : name_(lower_name(name)), settings_(props_, "bv_" + name_ + ".xml", std::move(folder)) {
  props_.set("cod", rt::Value::integer(0));
  props_.set("set", rt::Value::character(""));
  props_.set("dbf", rt::Value::character(""));
  for (const char* n : {"cod", "set", "dbf"}) settings_.keep(n);
  // With read false the check is left to the caller, which can first put its own defaults in
  // place.
  if (read) settings_.check();
}

Bv::Bv(std::string vzroot, std::string firm_folder, bool server)
    : folder_(std::move(firm_folder)), settings_(props_, "bv_settings.xml", folder_) {
  props_.set("exepath", rt::Value::character(with_separator(fs::path(vzroot) / "Q")));
  settings_.keep("exepath");
  struct Builtin {
    const char* name;
    int cod;
    const char* set;
    const char* dbf;
  };
  const char* traut_set = server ? "issqs_traut" : "vzdos traut";
  const Builtin builtins[] = {{"pgftr_fc", 813, "surub calendar diverse", "valuptc1"},
                              {"pgftr_cf", 14, traut_set, "traut"},
                              {"pgftr_cc", 15, traut_set, "traut"},
                              {"pgftr_ti", 21, traut_set, "traut"}};
  for (const Builtin& b : builtins) {
    // Built without the check, so that the values below replace the blank ones before it runs.
    auto c = std::make_unique<BvChild>(b.name, folder_, false);
    c->props().set("cod", rt::Value::integer(b.cod));
    c->props().set("set", rt::Value::character(b.set));
    c->props().set("dbf", rt::Value::character(b.dbf));
    c->osettings().check();
    children_.push_back(std::move(c));
  }
  settings_.check();
}

bool Bv::reachable() const {
  std::error_code ec;
  return fs::is_regular_file(fs::path(exepath()) / "bv.exe", ec);
}

BvChild* Bv::child(std::string_view name) {
  const std::string n = lower_name(name);
  for (auto& c : children_)
    if (c->name() == n) return c.get();
  return nullptr;
}

BvChild& Bv::add_child(std::string_view name) {
  // An existing child is returned, so a name is not added twice. References stay valid when more
  // children are added, because the vector holds pointers.
  if (BvChild* c = child(name)) return *c;
  children_.push_back(std::make_unique<BvChild>(std::string(name), folder_));
  return *children_.back();
}

bool Bv::save(std::string_view child_name, lib::Messages& messages) {
  // Both saves run before the results are joined, so a failure here does not skip the child's. An
  // unknown child name saves just these settings and does not count as a failure.
  const bool own = settings_.save(messages);
  BvChild* c = child(child_name);
  const bool theirs = c ? c->osettings().save(messages) : true;
  return own && theirs;
}

}  // namespace shell
