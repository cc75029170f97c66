// For the engine's multi-process tests: one station that saves, changes and deletes random
// lines over a few articles, places, prices, lots and transfers in a local data folder, from a
// seed, so that a failing run replays. It runs in a child process and reports nothing but its
// exit code: 0 when every call answered (written or refused), 3 when a call failed to answer.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/network/network_status.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/test_firm.h"

namespace trans::test {

// The firm the stations work on: the tables in `dpath`, articles 10, 20 and 30, and the
// network status table made by `station`.
inline void make_station_firm(const std::string& dpath, const data::StationId& station) {
  make_tables(dpath);
  rt::Session s;
  open_tables(s, dpath);
  for (int a : {10, 20, 30}) add_article(s, a);
  lib::ScriptedMessages m;
  data::NetworkStatus status(s, m, station);
  ASSERT_TRUE(status.ini(dpath));
}

// The live issuing lines of the line table: (record, kind, form, number).
struct LiveLine {
  int32_t recno;
  std::string fetr, fldo;
  int nrdo;
};

inline std::vector<LiveLine> live_lines(rt::WorkArea& w) {
  std::vector<LiveLine> out;
  auto count = w.table().refresh_count();
  if (!count) return out;
  const auto fetr = w.table().field_index("fetr");
  const auto fldo = w.table().field_index("fldo");
  const auto nrdo = w.table().field_index("nrdo");
  if (!fetr || !fldo || !nrdo) return out;
  for (uint32_t r = 1; r <= *count; ++r) {
    rt::dbf::Record rec;
    if (!w.table().read(r, rec) || rec.deleted()) continue;
    auto k = w.table().value(rec, *fetr);
    auto f = w.table().value(rec, *fldo);
    auto n = w.table().value(rec, *nrdo);
    if (!k || !f || !n) continue;
    std::string kind = k->text();
    while (!kind.empty() && kind.back() == ' ') kind.pop_back();
    if (kind.empty() || kind == "tsi" || kind == "tsb" || kind == "tri") continue;
    if (kind[0] < 'a' || kind[0] > 'z') continue;
    out.push_back({static_cast<int32_t>(r), kind, f->text(), n->as_int()});
  }
  return out;
}

// A transfer's destination follows from its number, so that a change finds it again.
inline int dest_of(int nrdo) { return 3 + nrdo % 2; }
inline const char* td_of(int nrdo) { return nrdo % 3 == 0 ? "c " : "  "; }

class Station {
 public:
  Station(rt::Session& session, const std::string& dpath, int index, uint64_t seed,
          const data::StockKeyLayout& layout)
      : session_(session),
        dpath_(dpath),
        index_(index),
        rng_(seed),
        status_(session, messages_, data::StationId{"PC" + std::to_string(index) + "#t", index}) {
    StockSettings st;
    st.layout = layout;
    stock_.emplace(session_, messages_, state_, st);
    WriterSettings ws;
    ws.dpath = dpath;
    writer_.emplace(session_, messages_, state_, *stock_, &status_, ws);
  }

  // One random call; false when it failed to answer (an error of the program, not a refusal).
  bool step() {
    const int what = pick(10);
    if (what < 6) return save();
    auto lines =
        session_.area("tran") ? live_lines(*session_.area("tran")) : std::vector<LiveLine>{};
    if (lines.empty()) return save();
    const LiveLine& l = lines[static_cast<size_t>(pick(static_cast<int>(lines.size())))];
    document(l.fetr.substr(0, 2), l.fldo, l.nrdo, false);
    if (what < 9) {
      random_line();
      (void)writer_->change(l.recno);
    } else {
      (void)writer_->remove(l.recno);
    }
    return true;
  }

  int saved = 0;

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

  void document(const std::string& ft, const std::string& fldo, int nrdo, bool first) {
    state_.doc = Document{};
    state_.doc.fetr = ft;
    state_.doc.fldo = fldo;
    state_.doc.nrdo = nrdo;
    state_.doc.data = *rt::Date::from_dtos("20260301");
    state_.doc.first = first;
    state_.doc.dest = dest_of(nrdo);
    state_.doc.td = td_of(nrdo);
    state_.setfex(ft);
  }

  void random_line() {
    static const char* const kQty[] = {"1", "2.5", "4", "0.125", "7"};
    static const char* const kLots[] = {"", "A"};
    state_.line = Line{};
    state_.line.artnr = 10 * (1 + pick(3));
    state_.line.lp = 1 + pick(2);
    state_.line.prun = 1;
    state_.line.lot = kLots[pick(2)];
    state_.line.cant = *rt::Decimal::parse(kQty[pick(5)]);
  }

  bool save() {
    static const char* const kKinds[] = {"re", "re", "va", "ts", "to", "ti", "co"};
    const std::string ft = kKinds[pick(7)];
    const int nrdo = index_ * 100 + pick(4);
    const std::string key = ft + std::to_string(nrdo);
    bool first = true;
    for (const std::string& d : docs_) first &= d != key;
    document(ft, "AA", nrdo, first);
    random_line();
    LineResult r = writer_->save();
    if (r.written) {
      ++saved;
      if (first) docs_.push_back(key);
    }
    return true;
  }

  rt::Session& session_;
  std::string dpath_;
  int index_;
  std::mt19937_64 rng_;
  lib::ScriptedMessages messages_;
  data::NetworkStatus status_;
  State state_;
  std::optional<Stock> stock_;
  std::optional<LineWriter> writer_;
  std::vector<std::string> docs_;
};

}  // namespace trans::test
