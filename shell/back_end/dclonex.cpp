#include "shell/back_end/dclonex.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/decimal.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string padl(std::string s, size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::optional<uint64_t> folder_bytes(const std::string& folder) {
  std::error_code ec;
  uint64_t total = 0;
  fs::directory_iterator it(rt::os::map_path(folder), ec);
  if (ec) return std::nullopt;
  for (const fs::directory_entry& e : it) {
    if (!e.is_regular_file(ec)) continue;
    const auto size = e.file_size(ec);
    if (!ec) total += size;
  }
  return total;
}

}  // namespace

Dclonex::Dclonex(Clone clone, std::function<void(const std::string&)> log, Clock clock)
    : clone_(std::move(clone)), log_(std::move(log)), clock_(std::move(clock)) {
  if (!clock_) clock_ = steady_seconds;
}

Dclonex::Clone Dclonex::server(sql::SqcmdEnv& env, const sql::Vztru& catalogue,
                               std::function<void(std::string_view)> clone_log) {
  return
      [&env, &catalogue, clone_log](Dclonei& item, const std::string& options) -> rt::Result<bool> {
        const sql::VZ_ACTSTRU* table = catalogue.get(item.table);
        if (!table)
          return rt::Error(rt::err::kAliasNotFound,
                           "Tabelul " + item.table + " nu este in catalogul structurilor");
        sql::CloneEnv ce{env, item.work_folder, item.import_folder, item.import_folder2, clone_log};
        ce.catalogue = &catalogue;
        return sql::dclone(ce, *table, item.alias, item.order, options, item.holder);
      };
}

Dclonei* Dclonex::item(std::string_view alias) {
  for (auto& i : items_)
    if (rt::ascii_lower(i->alias) == rt::ascii_lower(alias)) return i.get();
  return nullptr;
}

rt::Status Dclonex::addx(std::string table, std::string alias, std::string order,
                         std::string work_folder, std::string import_folder,
                         std::string import_folder2, std::string options) {
  auto made = std::make_unique<Dclonei>();
  made->table = std::move(table);
  made->alias = std::move(alias);
  made->order = std::move(order);
  made->work_folder = std::move(work_folder);
  made->import_folder = std::move(import_folder);
  made->import_folder2 = std::move(import_folder2);
  made->options = std::move(options);
  auto prepared = clone_(*made, made->options + "/0");
  if (!prepared) return prepared.error();
  for (auto& i : items_)
    if (rt::ascii_lower(i->alias) == rt::ascii_lower(made->alias)) {
      i = std::move(made);
      return {};
    }
  items_.push_back(std::move(made));
  return {};
}

rt::Status Dclonex::outfiles() {
  const double start = clock_();
  tout = 0;
  if (items_.empty()) return {};
  const std::string folder = items_.front()->import_folder;
  if (auto erased = rt::os::erase_files(rt::os::map_path(folder + "*.csv")); !erased)
    return erased.error();
  for (auto& i : items_) {
    const std::string csv = i->alias + ".csv";
    if (i->holder.statement.empty()) {
      log_(" " + padl(csv, 15) + "\t - ");
      continue;
    }
    i->t1 = clock_();
    auto done = clone_(*i, i->options + "/1");
    i->t2 = clock_();
    i->seco1 = i->t2 - i->t1;
    if (!done) return done.error();
    log_(fmt::format(" > {}\t{:.3f} sec", csv, i->seco1));
  }
  tout = clock_() - start;
  log_(fmt::format("{} files\t\t{:.3f} sec", items_.size(), tout));
  if (auto bytes = folder_bytes(folder)) {
    const rt::Decimal mb =
        rt::Decimal::from_units(static_cast<rt::Decimal::Int>(*bytes), 0) / rt::Decimal(1048576);
    log_("Total:\t" + mb.round(2).to_string(2) + " Mb");
  }
  return {};
}

}  // namespace shell
