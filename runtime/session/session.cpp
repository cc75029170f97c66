#include "runtime/session/session.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>

#include "runtime/cdx/indexed_table.h"
#include "runtime/session/cdx_orders.h"
#include "runtime/session/field_list.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace fs = std::filesystem;

OpenTable::~OpenTable() {
  orders.reset();
  if (!cursor || !table) return;
  const fs::path file = table->path();
  table.reset();
  std::error_code ec;
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    fs::path p = file;
    p.replace_extension(ext);
    fs::remove(p, ec);
  }
}

namespace {

// A file name as two opens of it compare: absolute, lower case, with the default extension.
std::string file_identity(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  fs::path f(p);
  if (!f.has_extension()) f += ".dbf";
  std::error_code ec;
  fs::path abs = fs::weakly_canonical(fs::absolute(f, ec), ec);
  return ascii_lower(abs.empty() ? f.string() : abs.string());
}

// The identity of an open table's file, worked out at the first USE that asks: the file an
// open table reads does not change, and every USE compares it with each area's.
const std::string& identity_of(OpenTable& t) {
  if (t.identity.empty()) t.identity = file_identity(t.path);
  return t.identity;
}

std::string default_alias(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return ascii_upper(fs::path(p).stem().string());
}

}  // namespace

Session::Session(Settings settings, fs::path temp_folder)
    : settings_(std::move(settings)), temp_folder_(std::move(temp_folder)) {}

Session::~Session() {
  close_all();
  if (own_temp_) {
    std::error_code ec;
    fs::remove_all(temp_folder_, ec);
  }
}

const fs::path& Session::temp_folder() {
  if (temp_folder_.empty()) {
    // Made new, never one of the same name: a program that was killed leaves its folder, and
    // a later process with the same number would find that one's cursors and their indexes
    // under the names its own cursors take.
    static std::atomic<uint64_t> serial{0};
    const std::string base =
        (fs::temp_directory_path() / fmt::format("tarvel-session-{}-{}", ::getpid(), serial++))
            .string();
    std::string name = base + "-XXXXXX";
    // Should it fail, the plain name is made below and the first cursor says what is wrong.
    temp_folder_ = ::mkdtemp(name.data()) != nullptr ? name : base;
    own_temp_ = true;
  }
  std::error_code ec;
  fs::create_directories(temp_folder_, ec);
  return temp_folder_;
}

Status Session::note(Status s) {
  if (!s) note_error(s.error());
  return s;
}

void Session::note_error(const Error& e) {
  // An error passed up through several commands is listed once.
  if (!errors_.empty() && errors_.front().number == e.number &&
      errors_.front().message == e.message)
    return;
  errors_.insert(errors_.begin(), e);
  // AERROR looks at the last failures only; a long run must not pile them up.
  constexpr size_t kKept = 32;
  if (errors_.size() > kKept) errors_.resize(kKept);
}

int Session::lowest_free() const {
  int n = 1;
  for (const auto& [k, a] : areas_) {
    if (k != n) break;
    ++n;
  }
  return n;
}

int Session::highest_free() const {
  int n = kMaxAreas;
  for (auto it = areas_.rbegin(); it != areas_.rend() && it->first == n; ++it) --n;
  return n;
}

WorkArea* Session::current() { return area(selected_); }

WorkArea* Session::area(int n) {
  auto it = areas_.find(n);
  return it == areas_.end() ? nullptr : it->second.get();
}

WorkArea* Session::area(std::string_view alias) {
  for (auto& [n, a] : areas_)
    if (ascii_iequal(a->alias(), alias)) return a.get();
  return nullptr;
}

Result<WorkArea*> Session::find(std::string_view alias) {
  if (WorkArea* a = area(alias)) return a;
  if (!alias.empty() &&
      std::all_of(alias.begin(), alias.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (WorkArea* a = area(std::stoi(std::string(alias)))) return a;
  }
  return Error(err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias));
}

bool Session::used(std::string_view alias) const {
  for (const auto& [n, a] : areas_)
    if (ascii_iequal(a->alias(), alias)) return true;
  return false;
}

std::string Session::alias() const {
  auto it = areas_.find(selected_);
  return it == areas_.end() ? std::string() : it->second->alias();
}

std::vector<std::pair<int, std::string>> Session::aused() const {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& [n, a] : areas_) out.emplace_back(n, a->alias());
  return out;
}

Status Session::select(int n) {
  if (n < 0 || n > kMaxAreas)
    return note(Error(err::kTableNumberInvalid, fmt::format("Work area {} is invalid", n)));
  selected_ = n == 0 ? lowest_free() : n;
  return Status::ok();
}

Status Session::select(std::string_view alias) {
  auto a = find(alias);
  if (!a) return note(a.status());
  selected_ = (*a)->number();
  return Status::ok();
}

Result<WorkArea*> Session::place(int in, std::string_view alias) {
  const int n = in < 0 ? selected_ : (in == 0 ? lowest_free() : in);
  if (n <= 0) return Error(err::kTableNumberInvalid, fmt::format("Work area {} is invalid", n));
  if (WorkArea* other = area(alias); other && other->number() != n)
    return Error(err::kAliasInUse, fmt::format("Alias name '{}' is already in use", alias));
  close(n);
  return area(n);  // nullptr: the caller fills the number
}

Result<WorkArea*> Session::use(const std::string& path, UseOptions options) {
  clear_errors();
  const std::string id = file_identity(path);
  const std::string alias =
      options.alias.empty() ? default_alias(path) : ascii_upper(options.alias);

  const int target = options.in < 0 ? selected_ : (options.in == 0 ? lowest_free() : options.in);
  std::shared_ptr<OpenTable> shared;
  for (auto& [n, a] : areas_) {
    if (identity_of(*a->open_) != id) continue;
    if (ascii_iequal(a->alias(), alias) && !options.again) {
      selected_ = n;
      if (!options.order.empty()) {
        if (Status s = a->set_order(options.order); !s) return s;
      }
      return a.get();
    }
    if (n == target) continue;  // USE in the same area closes it first
    if (!options.again)
      return note(Error(err::kFileInUse, fmt::format("File '{}' is in use", path)));
    shared = a->open_;
  }
  auto slot = place(options.in, alias);
  if (!slot) return note(slot.status());
  const int n = target;
  if (!shared) {
    const dbf::OpenMode mode = options.mode.value_or(settings_.exclusive ? dbf::OpenMode::Exclusive
                                                                         : dbf::OpenMode::Shared);
    auto t = cdx::open_indexed(path, mode, settings_, this, !options.no_index);
    if (!t) return note(t.status());
    shared = std::make_shared<OpenTable>();
    shared->table = std::move(t->table);
    shared->orders = std::make_unique<CdxOrders>(std::move(t->indexes), settings_);
    shared->path = shared->table->path();
  }
  auto wa = std::make_unique<WorkArea>(*this, n, alias, std::move(shared));
  WorkArea* a = wa.get();
  areas_[n] = std::move(wa);
  selected_ = n;
  if (!options.order.empty()) {
    if (Status s = a->set_order(options.order); !s) {
      close(n);
      return note(s);
    }
  }
  if (Status s = a->go_top(); !s) return note(s);
  return a;
}

Result<std::shared_ptr<OpenTable>> Session::adopt(std::unique_ptr<dbf::Table> table) {
  auto ix = cdx::TableIndexes::open(*table, settings_, this);
  if (!ix) return ix.status();
  auto shared = std::make_shared<OpenTable>();
  shared->table = std::move(table);
  shared->orders = std::make_unique<CdxOrders>(std::move(*ix), settings_);
  shared->path = shared->table->path();
  return shared;
}

Result<WorkArea*> Session::create_table(const std::string& path,
                                        const std::vector<dbf::FieldSpec>& fields,
                                        std::string alias) {
  clear_errors();
  if (alias.empty()) alias = default_alias(path);
  alias = ascii_upper(alias);
  const int n = lowest_free();
  if (area(alias) != nullptr)
    return note(Error(err::kAliasInUse, fmt::format("Alias name '{}' is already in use", alias)));
  dbf::CreateOptions co;
  co.code_page = settings_.code_page;
  auto t = dbf::Table::create(path, fields, co, settings_);
  if (!t) return note(t.status());
  auto shared = adopt(std::move(*t));
  if (!shared) return note(shared.status());
  areas_[n] = std::make_unique<WorkArea>(*this, n, alias, std::move(*shared));
  selected_ = n;
  WorkArea* a = area(n);
  if (Status s = a->go_top(); !s) return note(s);
  return a;
}

Result<WorkArea*> Session::create_cursor(std::string_view alias_in,
                                         const std::vector<dbf::FieldSpec>& fields) {
  clear_errors();
  const std::string alias = ascii_upper(alias_in);
  // The platform replaces a cursor of the same alias.
  if (WorkArea* old = area(alias)) close(old->number());
  const fs::path file =
      temp_folder() / fmt::format("c{}_{}.dbf", ++cursor_serial_, ascii_lower(alias_in));
  dbf::CreateOptions co;
  co.code_page = settings_.code_page;
  auto t = dbf::Table::create(file.string(), fields, co, settings_);
  if (!t) return note(t.status());
  auto shared = adopt(std::move(*t));
  if (!shared) return note(shared.status());
  (*shared)->cursor = true;
  const int n = lowest_free();
  areas_[n] = std::make_unique<WorkArea>(*this, n, alias, std::move(*shared));
  selected_ = n;
  WorkArea* a = area(n);
  if (Status s = a->go_top(); !s) return note(s);
  return a;
}

Result<WorkArea*> Session::create_cursor(std::string_view alias, std::string_view field_list) {
  auto fields = parse_field_list(field_list);
  if (!fields) return note(fields.status());
  return create_cursor(alias, *fields);
}

Status Session::close(std::string_view alias) {
  auto a = find(alias);
  if (!a) return note(a.status());
  close((*a)->number());
  return Status::ok();
}

void Session::close(int n) {
  auto it = areas_.find(n);
  if (it == areas_.end()) return;
  // Relations into the closing area end with it.
  for (auto& [k, a] : areas_)
    if (k != n) (void)a->clear_relation(it->second->alias());
  areas_.erase(it);
}

void Session::close_all() {
  while (!areas_.empty()) close(areas_.begin()->first);
}

Status Session::insert_into(std::string_view alias, const NameValues& values) {
  clear_errors();
  auto a = find(alias);
  if (!a) return note(a.status());
  if (Status s = (*a)->append_blank(); !s) return s;
  return (*a)->gather(values);
}

}  // namespace rt
