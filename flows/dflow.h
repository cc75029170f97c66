// flows::Dflow: the key object of a page of the document-flow frame (`dflw1`): the steps
// (levels) of the page's chain, the chain of a document read from the headers, the number,
// date and label of the chain's document at each level, how far the chain has got, and the
// link key the automatic programs write when they save a document made from a source.
//
// One class for every page, driven by two tables: (page, kind, form, document being entered)
// -> level, and (page, level) -> key. Page 1 is the client chain (offer, order, preparation
// list, invoice; the hand-over rows only with the firm's flag `avdflow`); pages 2 to 6 take
// their tables from shell::FlowLevels.
//
// Promises:
// - Kind and form compare exactly: `fa` is not `FA`; a header whose kind begins with an
//   upper-case letter (a compacted one) never joins a chain.
// - The document being entered is an argument of every operation that depends on it, never
//   state kept by the object.
// - A chain is read with one look-up on the link key (ChainSource), never a scan; no
//   operation writes a header (linking.h does that). A source's error comes back as the
//   error of the operation; the numbers of the object are then left as they were.
// - A key is kind (2) + form (2) + number right-aligned in 7 positions: the expression of the
//   headers' link tag `ffn_` and of the document tag `ffn`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace flows {

// The kind, form and number of a document, or of the key document a header links to.
struct Link {
  std::string ft, fd;
  int64_t nd = 0;
  bool blank() const;       // no kind: no link
  std::string key() const;  // "" when blank
  bool operator==(const Link&) const = default;
};
// The document of a key text; nullopt for a text that is no key (empty, short, no number).
std::optional<Link> parse_key(std::string_view key);

// A header of a chain as the chain read gives it.
struct ChainDoc {
  std::string fetr, fldo;
  int64_t nrdo = 0;
  rt::Date data;
  Link doc() const { return {fetr, fldo, nrdo}; }
};

// The document being entered: its kind and form (the engine's `fetr`, `fldo`) and the link
// its header variables `ft`, `fd`, `nd` hold.
struct Entering {
  std::string fetr, fldo;
  Link header;
};

// Where the headers are read from: the local header table or the server.
class ChainSource {
 public:
  virtual ~ChainSource() = default;
  virtual bool server() const = 0;
  // The link of the header with that document key; nullopt when there is none.
  virtual rt::Result<std::optional<Link>> link_of(const Link& doc) = 0;
  // The headers whose link equals `link`, in the order the link look-up gives them.
  virtual rt::Result<std::vector<ChainDoc>> chain(const Link& link) = 0;
  // The discount of every header with that document key.
  virtual rt::Result<std::vector<rt::Decimal>> discounts(const Link& doc) = 0;
  // The distinct suppliers of the headers with any of these document keys.
  virtual rt::Result<std::vector<int64_t>> suppliers(const std::vector<Link>& docs) = 0;
  // Writes the link of every header with that document key.
  virtual rt::Status set_link(const Link& doc, const Link& link) = 0;
  // Writes the note `nota` of every header with that document key.
  virtual rt::Status set_note(const Link& doc, const std::string& note) = 0;
};

class Dflow {
 public:
  // `page` 1 to 6; `avdflow` the firm's flag that adds the hand-over notes to page 1.
  Dflow(int page, ChainSource& source, bool avdflow = false);

  int page() const { return page_; }

  // The level of a kind and form on this page, 0 when it takes no part.
  int level(std::string_view ft, std::string_view fd, const Entering& entering = {}) const;
  // The key of level l from the page's numbers; changes nothing. Empty for a level without
  // a key.
  std::string xkey(int l) const;
  // kft, kfd, knd and key := the key of level l.
  void setkey(int l);
  // nr, dt, xlevel, klevel, knd := 0 and empty dates, kft, kfd := ""; key and labels stay.
  void del();

  // Reads and shows the chain of a document (or link) key; false when none was found.
  rt::Result<bool> fill1(std::string_view key, const Entering& entering = {});
  // The document in nr<l> starts a new chain: setkey(l), klevel := xlevel := l.
  void fill2(int l);
  // The link key of the chain of a document, "" when it has none; sets kft, kfd, knd, klevel.
  rt::Result<std::string> getckey(std::string_view key, const Entering& entering = {});
  // key := getckey(key); the chain's lower-case headers into `a`. True when a key was found.
  rt::Result<bool> filla1(std::string_view key, const Entering& entering = {});
  // nr<i>, dt<i>, lb<i> from the first row of `a` of each level 1 to 4.
  void fillnrdt(const Entering& entering = {});
  // xlevel := the highest level among the rows of `a`, 0 when none.
  void cxlevel(const Entering& entering = {});
  // Builds the cursor dflow_a (fetr, fldo, nrdo, data, level) from `a` and closes it again;
  // the number of rows. The selected area stays.
  rt::Result<int> mkcursor(rt::Session& session, const Entering& entering = {});
  // The chain's documents from klevel (at least 1) to xlevel, except level l and levels
  // without a number: form, number, "/", date in the session's format, one blank each.
  std::string nota1(int l, const rt::Settings& settings) const;
  static std::string lbx(std::string_view fldo);
  // Page 1's kind ("ft"), form ("fd"), number ("nd") or date ("dt") of level l.
  rt::Value xk(std::string_view mode, int l) const;
  // The discount of the chain's key document when exactly one header has its key, else 0.
  rt::Result<rt::Decimal> disc1();
  // Pages 2 to 6: when no key is held, nr1 := number and setkey(1); true then.
  bool chkfirstkey(int64_t number);
  // Page 2: whether a document of the chain (the rows of `a`) has that supplier; when found
  // and not `nowarning`, "Furnizor deja exista" for 1.5 seconds.
  rt::Result<bool> found_surs(int64_t surs, bool nowarning, lib::Messages& messages);

  // May a document of this kind and form be made from the chain in hand: xlevel below its
  // level. The callers refuse with kUsedSource otherwise.
  bool may_make(std::string_view fetr, std::string_view fldo, const Entering& entering) const;
  static constexpr std::string_view kUsedSource = "Documentul sursa a fost deja folosit.";

  ChainSource& source() { return source_; }

  std::array<int64_t, 5> nr{};  // nr1..nr4 (index 0 unused)
  std::array<rt::Date, 5> dt{};
  std::array<std::string, 5> lb{};
  std::string key, kft, kfd;
  int64_t knd = 0;
  int klevel = 0;
  int xlevel = 0;
  bool multiflow = true;
  std::string fdalias;      // "fisdoc2" on the server, "fisdoc" locally
  std::vector<ChainDoc> a;  // the chain's documents
  std::string ft01, fd01;   // page 4: the source's kind and form (the engine's ft01, fd01)
  std::string us1, tm1;     // pages 5 and 6

 private:
  Link key_of(int l) const;
  int row_level(const ChainDoc& d, const Entering& e) const;

  int page_;
  ChainSource& source_;
  bool avdflow_;
};

}  // namespace flows
