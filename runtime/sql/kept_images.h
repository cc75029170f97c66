// rt::sql::KeptImages: the record images a statement's lookups read, kept for its reads of
// them: copied into chunks that never move while kept (a view stays good until clear()) and
// found by the row's hash in one array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rt::sql {

class KeptImages {
 public:
  const std::string_view* find(int64_t row) const;
  // Keeps `bytes` as the image of `row`, in place of any kept before.
  void put(int64_t row, std::string_view bytes);
  // How many images were put since the last clear (a row put again counts again).
  size_t puts() const { return puts_; }
  // Forgets every image: views into them are not to be read after.
  void clear();

 private:
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  // Where each row's image is, found by the row's number in one array (open addressing:
  // a row whose place is taken goes to the next free one); 0 marks a free place.
  struct Place {
    int64_t row = 0;
    std::string_view bytes;
  };
  size_t place_of(int64_t row) const;
  void grow();
  std::vector<Place> places_;
  std::vector<size_t> taken_;  // the places in use, to free them on clear()
  std::vector<Chunk> chunks_;
  size_t chunk_ = 0;  // the chunk filled now
  size_t puts_ = 0;
};

}  // namespace rt::sql
