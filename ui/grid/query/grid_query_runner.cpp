/*
 * Runs a statement with its named parameters laid over the session's variables, and skips the run
 * when nothing it depends on has changed. For a run, ParamScope makes a ParamResolver the
 * session's outer resolver, the runner executes the statement locally or on the server, and the
 * scope's end puts the former resolver back, on error returns too. QueryCache sits above either
 * runner and compares statement, cursor name and parameters with its copies from the last
 * successful run. ParamBinding keeps the same scope open for as long as its owner needs it.
 */
#include "ui/grid/query/grid_query_runner.h"

#include <fmt/format.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "data/sql/statement_text/dialect.h"
#include "runtime/expr/resolver.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/session/session.h"
#include "runtime/sql/session_source.h"

namespace grid {
namespace {

// The session's outer resolver for the time a statement runs: the parameters by name, and
// everything else from the resolver that was there, with that resolver's own slots, so that an
// expression bound before or after keeps reading the same variables. The parameters' slots lie
// in a range of their own at the bottom of the numbers.
class ParamResolver : public rt::Resolver {
 public:
  // Keeps the addresses of the map's values, so the map must outlive the resolver and keep its
  // entries. Slots follow the map's sorted order: of qp_a and qp_b, the second gets kBase + 1.
  ParamResolver(rt::Resolver* outer, const SqlParams& params) : outer_(outer) {
    for (const auto& [name, value] : params) values_.push_back({name, &value});
  }

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    // A name with an alias is a field reference and passes by the parameters.
    if (ref.alias.empty()) {
      for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].first == ref.name) return kBase + static_cast<rt::Slot>(i);
    }
    if (outer_ == nullptr)
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("Variable '{}' is not found", ref.name));
    return outer_->bind(ref);
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    if (const rt::Value* v = mine(slot)) return *v;
    if (outer_ == nullptr) return rt::Error(rt::err::kVariableNotFound, "Variable is not found");
    return outer_->value(slot);
  }
  const rt::Value* peek(rt::Slot slot) override {
    if (const rt::Value* v = mine(slot)) return v;
    return outer_ == nullptr ? nullptr : outer_->peek(slot);
  }
  bool is_array(std::string_view name) override {
    return outer_ != nullptr && outer_->is_array(name);
  }
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override {
    if (outer_ == nullptr) return rt::Resolver::array_element(name, row, col);
    return outer_->array_element(name, row, col);
  }
  rt::Array* array(std::string_view name) override {
    return outer_ == nullptr ? nullptr : outer_->array(name);
  }
  rt::Result<rt::Array*> declare_array(std::string_view name) override {
    if (outer_ == nullptr) return rt::Resolver::declare_array(name);
    return outer_->declare_array(name);
  }
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override {
    if (outer_ == nullptr) return std::nullopt;
    return outer_->call(call);
  }

 private:
  static constexpr rt::Slot kBase = INT64_MIN + 4096;

  const rt::Value* mine(rt::Slot slot) const {
    // With two parameters, kBase and kBase + 1 are answered here, and kBase + 2 goes on to the
    // outer resolver.
    if (slot < kBase || slot >= kBase + static_cast<rt::Slot>(values_.size())) return nullptr;
    return values_[static_cast<size_t>(slot - kBase)].second;
  }

  rt::Resolver* outer_;
  std::vector<std::pair<std::string, const rt::Value*>> values_;
};

// Puts the parameters before the session's variables while it lives.
class ParamScope {
 public:
  // Members are initialised in the order they are declared, so outer_ must stay above resolver_,
  // whose constructor reads it.
  ParamScope(rt::Session& session, const SqlParams& params)
      : session_(session), outer_(session.outer()), resolver_(outer_, params) {
    session_.set_outer(&resolver_);
  }
  // Puts back the resolver found at the start, so nested scopes must end in reverse order.
  ~ParamScope() { session_.set_outer(outer_); }
  ParamScope(const ParamScope&) = delete;
  ParamScope& operator=(const ParamScope&) = delete;

 private:
  rt::Session& session_;
  rt::Resolver* outer_;
  ParamResolver resolver_;
};

bool same(const SqlParams& a, const SqlParams& b) {
  if (a.size() != b.size()) return false;
  // Both maps are sorted by name, so walking them in step pairs equal names.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !i->second.identical(j->second)) return false;
  return true;
}

}  // namespace

rt::Status LocalRunner::run(std::string_view statement, std::string_view cursor,
                            const SqlParams& params) {
  ParamScope scope(session_, params);
  auto r =
      rt::sql::execute(session_, fmt::format("{} into cursor {} readwrite", statement, cursor));
  if (!r) return r.error();
  return rt::Status::ok();
}

bool LocalRunner::has(std::string_view cursor) const { return session_.used(cursor); }

rt::Status ServerRunner::run(std::string_view statement, std::string_view cursor,
                             const SqlParams& params) {
  // Stored before the cursor is opened, so the text can be read after a failed run as well.
  server_text_ = sql::tomysql(sql::ServerKind::Mysql, statement);
  ParamScope scope(session_, params);
  rt::remote::RemoteProperties p;
  p.fetch_size = 0;  // every row at once
  auto c =
      rt::remote::RemoteCursor::open(session_, connection_, std::string(cursor), server_text_, p);
  if (!c) return c.error();
  return rt::Status::ok();
}

bool ServerRunner::has(std::string_view cursor) const { return session_.used(cursor); }

rt::Result<bool> QueryCache::run(StatementRunner& runner, std::string_view statement,
                                 std::string_view cursor, const SqlParams& params, bool force) {
  // A cursor closed since the last run forces a new one even when text, name and parameters all
  // match.
  if (!force && have_ && statement == statement_ && cursor == cursor_ && same(params, params_) &&
      runner.has(cursor))
    return false;
  // Cleared first, so that a failure leaves nothing to match; the old copies stay but do not count
  // while have_ is off.
  have_ = false;
  if (rt::Status s = runner.run(statement, cursor, params); !s) return s.error();
  have_ = true;
  statement_ = statement;
  cursor_ = cursor;
  params_ = params;
  ++runs_;
  return true;
}

void QueryCache::forget() { have_ = false; }

// Unlike run(), this does not ask whether the cursor is still open.
bool QueryCache::holds(std::string_view statement, std::string_view cursor,
                       const SqlParams& params) const {
  return have_ && statement == statement_ && cursor == cursor_ && same(params, params_);
}

// Wraps ParamScope, which is local to this source, so that the header needs only a forward
// declaration.
struct ParamBinding::Scope {
  Scope(rt::Session& session, const SqlParams& params) : scope(session, params) {}
  ParamScope scope;
};

ParamBinding::ParamBinding(rt::Session& session, const SqlParams& params)
    : scope_(std::make_unique<Scope>(session, params)) {}

// Defaulted here because unique_ptr can delete a Scope only where the type is complete.
ParamBinding::~ParamBinding() = default;

}  // namespace grid
