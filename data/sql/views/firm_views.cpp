/*
 * Opens the remote views of a container as cursors in a session, and builds or alters the stored
 * entries they are opened from. An open goes from the entry in the cached catalogue to a
 * connection, then to cursor properties derived from the entry's fields, and last to RemoteCursor,
 * while a temporary resolver supplies dcualldata. The cache follows the file's write time and is
 * dropped after this class's own writes. Each opened cursor is noted under its alias, from which
 * view_of later tells the view's name.
 */
#include "data/sql/views/firm_views.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/statement_text/names.h"
#include "data/sql/views/view_sql.h"
#include "runtime/dbc/container.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// The caller's `dcualldata` for one open or requery: the name answers with the chosen value,
// every other name goes to the resolver the session had. For an open without rows a name
// the caller does not have reads as null, so that asking for the structure needs no key.
// The session's own resolver is put back when the scope ends.
class AllDataScope : public rt::Resolver {
 public:
  AllDataScope(rt::Session& session, bool alldata, bool missing_as_null = false)
      : session_(session),
        inner_(session.outer()),
        alldata_(alldata),
        missing_as_null_(missing_as_null) {
    // Scopes nest like a stack: each puts back the resolver it found, so they must end in the
    // reverse order of their start, as local objects do.
    session_.set_outer(this);
  }
  ~AllDataScope() override { session_.set_outer(inner_); }
  AllDataScope(const AllDataScope&) = delete;
  AllDataScope& operator=(const AllDataScope&) = delete;

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    // Only the bare name is answered here; with an alias even dcualldata goes to the inner
    // resolver.
    if (ref.alias.empty() && ref.name == "dcualldata") return kSlot;
    rt::Result<rt::Slot> slot =
        inner_
            ? inner_->bind(ref)
            : rt::Result<rt::Slot>(rt::Error(rt::err::kVariableNotFound,
                                             fmt::format("Variable '{}' is not found", ref.name)));
    // One slot serves for all missing names, since value() gives the same null for each.
    if (!slot && missing_as_null_) return kNullSlot;
    return slot;
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    if (slot == kSlot) return rt::Value::logical(alldata_);
    if (slot == kNullSlot) return rt::Value::null(rt::Type::Character);
    // inner_ is set here: without it bind gives out no slot but the two handled above.
    return inner_->value(slot);
  }
  const rt::Value* peek(rt::Slot slot) override {
    // No stored value stands behind the scope's own two slots, so there is nothing to point to and
    // value() builds it.
    return slot == kSlot || slot == kNullSlot || !inner_ ? nullptr : inner_->peek(slot);
  }
  bool is_array(std::string_view name) override { return inner_ && inner_->is_array(name); }
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override {
    if (!inner_) return rt::Resolver::array_element(name, row, col);
    return inner_->array_element(name, row, col);
  }
  rt::Array* array(std::string_view name) override {
    return inner_ ? inner_->array(name) : nullptr;
  }
  rt::Result<rt::Array*> declare_array(std::string_view name) override {
    if (!inner_) return rt::Resolver::declare_array(name);
    return inner_->declare_array(name);
  }
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& c) override {
    return inner_ ? inner_->call(c) : std::nullopt;
  }

 private:
  // Far from any slot a resolver hands out for its own variables.
  static constexpr rt::Slot kSlot = INT64_MIN + 7;
  static constexpr rt::Slot kNullSlot = INT64_MIN + 8;
  rt::Session& session_;
  rt::Resolver* inner_;
  bool alldata_;
  bool missing_as_null_;
};

// The field's type in the view's cursor, as the catalogue has it.
std::string view_data_type(const lib::DB_FIELD& f) {
  switch (f.ftype) {
    case 'N':
      return fmt::format("N({},{})", f.fwidth, f.fdecim);
    case 'C':
      return fmt::format("C({})", f.fwidth);
    default:
      return std::string(1, f.ftype);
  }
}

// The pointer goes into cat.views and is valid only until that vector changes or the catalogue is
// replaced.
rt::dbc::ViewEntry* find_view(rt::dbc::Catalogue& cat, std::string_view name) {
  for (rt::dbc::ViewEntry& v : cat.views)
    if (rt::ascii_iequal(v.name, name)) return &v;
  return nullptr;
}

}  // namespace

rt::Result<ViewTable> view_table(const TableDef& table, const Profile& profile,
                                 const MacroLookup& macros, bool no_autoinc) {
  auto fields = table_fields(table, profile);
  if (!fields) return fields.error();
  auto tags = table_tags(table, profile, macros);
  if (!tags) return tags.error();
  ViewTable v;
  v.name = std::string(table.name);
  v.fields = fields->fields();
  for (const lib::DB_INDEX& ix : tags->indexes) {
    if (!ix.pkey) continue;
    for (const lib::DB_INDEX_FIELD& c : ix.columns) {
      const lib::DB_FIELD* f = fields->find(c.name);
      // For a primary key on station and no, with no as autoincrement, this leaves station alone;
      // if the autoincrement column is the whole key, key_fields stays empty. A key column that is
      // not among the fields has a null f and is kept.
      if (no_autoinc && f && f->autoinc) continue;
      if (std::none_of(v.key_fields.begin(), v.key_fields.end(),
                       [&](const std::string& k) { return rt::ascii_iequal(k, c.name); }))
        v.key_fields.push_back(c.name);
    }
  }
  return v;
}

FirmViews::LogicalFields catalogue_logicals(const Vztru& catalogue) {
  // Holds the catalogue by reference, so the catalogue must outlive the returned function. A view
  // with no table of its name gives an empty list, not an error.
  return [&catalogue](std::string_view view) {
    std::vector<std::string> out;
    for (const VZ_ACTSTRU& t : catalogue.items()) {
      if (!rt::ascii_iequal(t.table, view)) continue;
      for (const lib::DB_FIELD& f : t.fields.fields())
        if (f.ftype == 'L') out.push_back(f.name);
    }
    return out;
  };
}

rt::remote::RemoteProperties view_properties(const rt::dbc::ViewEntry& view,
                                             rt::Buffering buffering) {
  rt::remote::RemoteProperties p;
  p.tables = view.tables;
  for (const rt::dbc::ViewField& f : view.fields) {
    if (f.key) p.key_fields.push_back(f.name);
    if (f.updatable) p.updatable_fields.push_back(f.name);
    if (f.data_type == "L") p.logical_fields.push_back(f.name);
    if (!f.update_name.empty()) {
      // create_view stores names such as fisdoc.nrdo; the part after the last dot, nrdo, is what
      // the cursor's properties get.
      const size_t dot = f.update_name.rfind('.');
      p.update_names[f.name] =
          dot == std::string::npos ? f.update_name : f.update_name.substr(dot + 1);
    }
  }
  p.where_type = view_commit_check();
  p.send_updates = view.send_updates;
  p.buffering = buffering;
  p.fetch_size = 0;
  return p;
}

rt::remote::RemoteCursor* remote_cursor(rt::WorkArea& area) {
  // Null when the area commits to something else or to nothing, so the result must be checked
  // before use.
  return dynamic_cast<rt::remote::RemoteCursor*>(area.commit_target());
}

FirmViews::FirmViews(rt::Session& session, SQS& sqs, std::string dbc_path)
    : session_(session), sqs_(sqs), dbc_path_(std::move(dbc_path)) {}

// The parsed container is kept until the file's write time changes. The pointer leads into that
// cache, so a later call that reads again, or a write, makes it invalid. After a failed read the
// old time stays, so the next call tries again.
rt::Result<rt::dbc::Catalogue*> FirmViews::catalogue() {
  std::error_code ec;
  const auto stamp = fs::last_write_time(dbc_path_, ec);
  if (ec) {
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("The database container {} is not found", dbc_path_));
  }
  if (!catalogue_ || stamp != read_at_) {
    auto cat = rt::dbc::read(dbc_path_);
    if (!cat) return cat.error();
    catalogue_ = std::move(cat).value();
    read_at_ = stamp;
  }
  return &*catalogue_;
}

rt::Status FirmViews::write(rt::dbc::Catalogue& cat) {
  cat.objects.clear();
  if (rt::Status s = rt::dbc::create(dbc_path_, cat); !s) return s;
  catalogue_.reset();
  return rt::Status::ok();
}

rt::Result<rt::odbc::Connection*> FirmViews::connection() {
  // An open connection is used as it is; otherwise one connect is tried and the connection asked
  // for again.
  if (rt::odbc::Connection* c = sqs_.connection()) return c;
  if (sqs_.doconnect()) {
    if (rt::odbc::Connection* c = sqs_.connection()) return c;
  }
  return rt::Error(rt::err::kOdbc,
                   fmt::format("The views of {} have no server connection", dbc_path_));
}

bool FirmViews::has_view(std::string_view name) {
  auto cat = catalogue();
  // A container that cannot be read counts as not having the view; view() returns the error
  // instead.
  return cat && find_view(**cat, name) != nullptr;
}

rt::Result<rt::dbc::ViewEntry> FirmViews::view(std::string_view name) {
  auto cat = catalogue();
  if (!cat) return cat.error();
  // Returned as a copy, so the entry stays usable when the cache is read again.
  if (const rt::dbc::ViewEntry* v = find_view(**cat, name)) return *v;
  return rt::Error(rt::err::kFileNotFound,
                   fmt::format("The view {} is not found in {}", name, dbc_path_));
}

rt::Result<bool> FirmViews::create_view(const ViewTable& table) {
  auto select = view_select(table.name);
  if (!select) return select.error();
  rt::dbc::Catalogue fresh;
  rt::dbc::Catalogue* cat = &fresh;
  std::error_code ec;
  if (fs::exists(dbc_path_, ec)) {
    auto read = catalogue();
    if (!read) return read.error();
    cat = *read;
    if (find_view(*cat, table.name)) return false;
  }
  rt::dbc::ViewEntry v;
  v.name = table.name;
  v.sql = *select;
  v.remote = true;
  v.connection = "cn1";
  v.share_connection = true;
  v.tables = table.name;
  for (const lib::DB_FIELD& f : table.fields) {
    if (!is_plain_name(f.name)) {
      return rt::Error(rt::err::kSyntax,
                       fmt::format("The view {}: field \"{}\" is not a name", table.name, f.name));
    }
    rt::dbc::ViewField vf;
    vf.name = rt::ascii_lower(f.name);
    for (const std::string& k : table.key_fields)
      if (rt::ascii_iequal(k, f.name)) vf.key = true;
    // A key field is updatable even when the table marks it noupdate; for other fields the mark
    // decides.
    vf.updatable = vf.key || !f.noupdate;
    vf.data_type = view_data_type(f);
    vf.update_name = table.name + "." + vf.name;
    v.fields.push_back(std::move(vf));
  }
  if (cat != &fresh) {
    // Into the existing container in place, so that its other objects stay as they are.
    if (rt::Status s = rt::dbc::put_view(dbc_path_, v); !s) return s.error();
    // Dropped explicitly, since two writes within one tick of the file's clock would leave the
    // time stamp equal and the old content in use.
    catalogue_.reset();
    return true;
  }
  rt::dbc::Catalogue copy = *cat;
  copy.views.push_back(std::move(v));
  if (rt::Status s = write(copy); !s) return s.error();
  return true;
}

rt::Status FirmViews::set_update_mode(std::string_view name, bool send_updates, bool key_only) {
  auto cat = catalogue();
  if (!cat) return cat.error();
  // The change is made on a copy, so a failed put_view leaves the cache agreeing with the file.
  rt::dbc::Catalogue copy = **cat;
  rt::dbc::ViewEntry* v = find_view(copy, name);
  if (!v) {
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("The view {} is not found in {}", name, dbc_path_));
  }
  v->send_updates = send_updates;
  v->where_type = key_only ? rt::dbc::WhereType::Key : rt::dbc::WhereType::KeyAndModified;
  if (rt::Status s = rt::dbc::put_view(dbc_path_, *v); !s) return s;
  catalogue_.reset();
  return rt::Status::ok();
}

rt::Result<std::shared_ptr<rt::remote::RemoteCursor>> FirmViews::open(std::string_view view_name,
                                                                      std::string_view alias,
                                                                      const OpenOptions& options) {
  auto v = view(view_name);
  if (!v) return v.error();
  auto c = connection();
  if (!c) return c.error();
  // Must be in force while RemoteCursor::open runs, so that the query's parameters find dcualldata
  // through the session; its destructor puts the old resolver back on error returns too.
  AllDataScope scope(session_, options.alldata, options.no_data);
  rt::remote::RemoteProperties p = view_properties(*v, rt::Buffering::OptimisticRow);
  if (logicals_) {
    for (std::string& f : logicals_(v->name)) p.logical_fields.push_back(std::move(f));
  }
  auto cursor = rt::remote::RemoteCursor::open(session_, **c, std::string(alias), v->sql,
                                               std::move(p), options.no_data);
  if (!cursor) return cursor.error();
  // view_of reads this entry; reopening an alias replaces the earlier one. The cursor is held
  // weakly, so the map does not keep a closed one alive.
  opened_[rt::ascii_upper(alias)] = Opened{*cursor, rt::ascii_upper(v->name)};
  return cursor;
}

// Makes a second cursor of the same view with the rows source holds now: the new one is opened
// without rows and filled record by record from the local table, not from the server.
rt::Result<std::shared_ptr<rt::remote::RemoteCursor>> FirmViews::open_again(
    rt::WorkArea& source, std::string_view view_name, std::string_view alias) {
  const int selected = session_.selected();
  auto cursor = open(view_name, alias, {.alldata = false, .no_data = true});
  if (!cursor) return cursor.error();
  auto area = (*cursor)->area();
  if (!area) return area.error();
  // A copy that fails closes the new cursor, so that no half-filled alias stays behind.
  auto undo = [&](rt::Error e) -> rt::Error {
    (void)session_.close((*area)->number());
    (void)session_.select(selected);
    return e;
  };
  rt::dbf::Table& to = (*area)->table();
  const rt::dbf::Table& from = source.table();
  // Fields are copied by position, so the counts must agree; names and types are not compared.
  if (to.field_count() != from.field_count()) {
    return undo(rt::Error(rt::err::kViewDefinitionChanged,
                          fmt::format("The view {} has changed: {} no longer has its columns",
                                      view_name, source.alias())));
  }
  rt::dbf::Record in;
  for (uint32_t r = 1; r <= from.record_count(); ++r) {
    if (rt::Status s = from.read(r, in); !s) return undo(s.error());
    rt::dbf::Record out = to.blank();
    for (size_t f = 0; f < from.field_count(); ++f) {
      auto val = from.value(in, f);
      if (!val) return undo(val.error());
      if (rt::Status s = to.set(out, f, *val); !s) return undo(s.error());
    }
    // The first byte of a dbf record is its deletion mark. The loop above copies field values
    // only, so without this a deleted row would come back as a live one.
    if (in.deleted()) out.bytes[0] = '*';
    if (rt::Status s = to.append(out); !s) return undo(s.error());
  }
  if (rt::Status s = (*area)->go_top(); !s) return undo(s.error());
  return cursor;
}

int FirmViews::requery(rt::remote::RemoteCursor& cursor, bool alldata) {
  // Unknown names are not read as null here, so a requery needs every parameter of its query to be
  // defined.
  AllDataScope scope(session_, alldata);
  return cursor.requery();
}

rt::Status FirmViews::updatable(rt::remote::RemoteCursor& cursor, rt::Buffering buffering) {
  // Starts from the cursor's current properties, since set_properties takes the whole set and the
  // keys, tables and names must stay as they were.
  rt::remote::RemoteProperties p = cursor.properties();
  p.send_updates = true;
  p.buffering = buffering;
  return cursor.set_properties(std::move(p));
}

std::string FirmViews::view_of(const rt::WorkArea& area) const {
  auto it = opened_.find(rt::ascii_upper(area.alias()));
  if (it == opened_.end()) return {};
  auto c = it->second.cursor.lock();
  // An alias can be taken over by another table or cursor after its view was closed, so the entry
  // counts only while its cursor is alive and is the one this area commits to. The name returned
  // is in upper case, as open stored it.
  if (!c || c.get() != dynamic_cast<rt::remote::RemoteCursor*>(area.commit_target())) return {};
  return it->second.view;
}

}  // namespace sql
