#include "runtime/sql/kept_images.h"

#include <algorithm>

namespace rt::sql {

size_t KeptImages::place_of(int64_t row) const {
  const size_t mask = places_.size() - 1;
  // Rows read together lie near one another (a document's lines, a stretch of a walk): by
  // their number they take neighbouring places, which the reads then find in the same lines
  // of the cache.
  size_t at = static_cast<size_t>(row) & mask;
  while (places_[at].row != 0 && places_[at].row != row) at = (at + 1) & mask;
  return at;
}

void KeptImages::grow() {
  std::vector<Place> old = std::move(places_);
  places_.assign(std::max<size_t>(old.size() * 2, 4096), Place{});
  taken_.clear();
  for (const Place& p : old) {
    if (p.row == 0) continue;
    const size_t at = place_of(p.row);
    places_[at] = p;
    taken_.push_back(at);
  }
}

const std::string_view* KeptImages::find(int64_t row) const {
  if (taken_.empty()) return nullptr;
  const Place& p = places_[place_of(row)];
  return p.row == row ? &p.bytes : nullptr;
}

void KeptImages::put(int64_t row, std::string_view bytes) {
  constexpr size_t kChunk = 256 * 1024;
  while (chunk_ < chunks_.size() && chunks_[chunk_].size - chunks_[chunk_].used < bytes.size())
    ++chunk_;
  if (chunk_ == chunks_.size()) {
    Chunk c;
    c.size = std::max(kChunk, bytes.size());
    c.bytes = std::make_unique_for_overwrite<char[]>(c.size);
    chunks_.push_back(std::move(c));
  }
  Chunk& c = chunks_[chunk_];
  char* at = c.bytes.get() + c.used;
  std::copy(bytes.begin(), bytes.end(), at);
  c.used += bytes.size();
  if ((taken_.size() + 1) * 2 > places_.size()) grow();
  const size_t place = place_of(row);
  if (places_[place].row == 0) taken_.push_back(place);
  places_[place] = {row, std::string_view(at, bytes.size())};
  ++puts_;
}

void KeptImages::clear() {
  for (size_t at : taken_) places_[at] = Place{};
  taken_.clear();
  for (Chunk& c : chunks_) c.used = 0;  // the chunks serve the next images
  chunk_ = 0;
  puts_ = 0;
}

}  // namespace rt::sql
