// CompoundFile: a compound index file (.cdx): its tag directory and the B-tree of each tag.
// It opens and creates such files, lists, adds and removes tags, and gives the tree of a tag.
//
// Sharing: the directory header's change counter is bumped by every change (`touch()`);
// `refresh()` compares it with the value last seen and, when another process changed the
// file, drops every cached page and reads the directory again. Callers call refresh() at the
// start of every operation, under the table's lock, and never keep a BTree* across one.
// Tags are listed in the order they were created (their headers' order in the file).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/cdx/btree.h"
#include "runtime/cdx/page_file.h"
#include "runtime/cdx/tag_header.h"

namespace rt::cdx {

struct TagInfo {
  std::string name;  // upper case, no padding
  uint32_t header_offset = 0;
  TagHeader header;
};

class CompoundFile {
 public:
  static Result<std::unique_ptr<CompoundFile>> open(const std::string& path, bool writable);
  // A new file with no tags, replacing any file of that name.
  static Result<std::unique_ptr<CompoundFile>> create(const std::string& path);

  const std::string& path() const { return file_.path(); }
  bool writable() const { return file_.writable(); }

  // Re-reads the directory if another process changed the file; true when it did.
  Result<bool> refresh();

  const std::vector<TagInfo>& tags() const { return tags_; }
  // Index in tags() of a tag by name (any case), or -1.
  int find(std::string_view name) const;

  // The tree of tags()[i]. `pad` is what the tag's keys are padded with (' ' for character
  // keys, '\0' for the others); it must be given before the first use of a tag.
  BTree& tree(size_t i);
  void set_pad(std::string_view name, char pad);

  // Adds an empty tag; a tag of that name is replaced. Returns its index in tags().
  Result<size_t> add_tag(std::string_view name, TagHeader header);
  Status remove_tag(std::string_view name);

  // Empties the file in place (keeping it open and locked): no tags, the change counter one
  // past its old value so that other processes notice.
  Status reset();

  // Marks the file as changed for other processes; call once after each write operation,
  // made under the exclusive lock after a refresh().
  Status touch();
  // Grows with every change seen or made; positions taken at another generation are stale.
  uint64_t generation() const { return generation_; }
  // The change counter as last seen under the lock, and the one the file holds now: one
  // pread without the lock, for a reader that keeps what it read under the lock while nobody
  // changed the file (nullopt when the counter cannot be read). Every writer raises the
  // counter once per change, last, still under the exclusive lock (touch()).
  uint32_t version() const { return seen_version_; }
  std::optional<uint32_t> version_now() const;
  // The changes this handle counted (touch(), reset()): the counter less these grows only
  // with the changes of other handles of the file (other processes', or another opening of it
  // in this one).
  uint32_t own_changes() const { return own_changes_; }
  // Whether a writer holds the file's exclusive lock now, asked without waiting: a writer in
  // the middle of a change, which it has not counted yet. nullopt when it cannot be told.
  std::optional<bool> changing() const;

  Status lock(bool exclusive, bool after_writers = false) {
    return file_.lock(exclusive, after_writers);
  }
  void unlock() { file_.unlock(); }
  bool writer_waiting() const { return file_.writer_waiting(); }

 private:
  explicit CompoundFile(PageFile file);
  Status load_directory();
  Status write_new(uint32_t version);
  BTree& directory();

  PageFile file_;
  uint32_t seen_version_ = 0;
  uint32_t own_changes_ = 0;
  uint64_t generation_ = 0;
  TagHeader directory_header_;
  std::unique_ptr<BTree> directory_;
  std::vector<TagInfo> tags_;
  std::vector<std::unique_ptr<BTree>> trees_;
  std::map<std::string, char> pads_;
};

// The directory key of a tag name: upper case, padded with blanks to ten bytes.
std::string tag_key(std::string_view name);

}  // namespace rt::cdx
