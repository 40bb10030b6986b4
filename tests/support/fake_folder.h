/*
 * Keeps a whole destination tree in one shared Tree: a map of file states and a map of folders,
 * both keyed by their path below the top. Every FakeFolder opened from the top shares that tree
 * and adds its own prefix to names. Each operation takes the tree's single mutex. An open File
 * holds the same FakeFileState as the map, so settings a test makes through At, and renames, reach
 * files that are already open. Names are counted per folder, against FileSystemLimits, on making a
 * folder and on opening a file not yet counted.
 */
#pragma once
// A destination in memory for the pass tests: a file can fill up, fail,
// take writes in small pieces, be removed, be held by another pass or be
// another user's; the whole keeps a file system's limits (FAT's 4 GiB
// files, its names per folder) at any size a test sets. Safe to use from
// the thorough writer's file threads.

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/writable_folder.h"

namespace orlamo::testing {

// Shared between the tree's map and every File opened on it; removing a file only flags it, so the
// entry stays.
struct FakeFileState {
  std::string bytes;
  std::size_t capacity = std::string::npos;  // ENOSPC past this many bytes
  int failWith = 0;                          // every append fails with this errno
  std::size_t piece = std::string::npos;     // an append takes at most this many bytes before failing
  bool removed = false;
  bool busy = false;  // locked by another pass
  int openError = 0;  // the open fails with this errno
  NameRefusal refusal = NameRefusal::kNone;  // the name holds something that may not be used
  // Counts every append call, including the ones that fail.
  int appends = 0;
  // Only opened, unremoved files count as names or show in Files; At alone makes an unopened
  // entry.
  bool opened = false;
  bool replaced = false;  // it was refused and made anew
};

class FakeFolder final : public WritableFolder {
 public:
  // One per top folder. Folder keys carry no trailing slash, while the prefixes joined to names
  // do.
  struct Tree {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FakeFileState>> files;  // by path below the top
    std::map<std::string, NameRefusal> folders;                 // made, or there, with their refusal
    std::map<std::string, int> folderErrors;                      // a folder's making fails so
    FileSystemLimits limits;
    int renames = 0;
  };

  explicit FakeFolder(std::string path = "/dest/", FileSystemLimits limits = {})
      : tree_(std::make_shared<Tree>()), path_(std::move(path)) {
    tree_->limits = limits;
  }

  // The file at `path` below the top ("index.tsv", "text/small-runs.txt"),
  // made on first use so a test can set it up beforehand.
  FakeFileState &At(const std::string &path) {
    std::lock_guard lock(tree_->mutex);
    return StateAt(path);
  }
  bool Has(const std::string &path) {
    std::lock_guard lock(tree_->mutex);
    const auto found = tree_->files.find(path);
    // A removed file reads as absent, though its entry is still there.
    return found != tree_->files.end() && !found->second->removed;
  }
  // A folder below the top that is already there, with what may be wrong with it.
  void PutFolder(const std::string &path, NameRefusal refusal = NameRefusal::kNone) {
    std::lock_guard lock(tree_->mutex);
    tree_->folders[path] = refusal;
  }
  void FailFolder(const std::string &path, int error) {
    std::lock_guard lock(tree_->mutex);
    tree_->folderErrors[path] = error;
  }
  bool HasFolder(const std::string &path) {
    std::lock_guard lock(tree_->mutex);
    return tree_->folders.count(path) != 0;
  }
  std::set<std::string> Files() {
    std::lock_guard lock(tree_->mutex);
    std::set<std::string> names;
    for (const auto &[name, state] : tree_->files)
      if (!state->removed && state->opened) names.insert(name);
    return names;
  }

  const std::string &Path() const override { return path_; }

  FolderOpening OpenFolder(std::string_view name) override {
    std::lock_guard lock(tree_->mutex);
    const std::string path = prefix_ + std::string(name);
    // A folder error set by FailFolder comes first, before any other check.
    if (const auto error = tree_->folderErrors.find(path); error != tree_->folderErrors.end())
      return {nullptr, error->second, NameRefusal::kNone};
    // A file already holding the name refuses it as the wrong type, with errno 0.
    if (tree_->files.count(path) != 0) return {nullptr, 0, NameRefusal::kWrongType};
    if (tree_->folders.count(path) == 0) {
      // Only making a new folder is checked against the limit. With mostNamesPerFolder 2 and a
      // file and a folder already there, a third folder fails with ENOSPC.
      if (CountLocked(prefix_) >= tree_->limits.mostNamesPerFolder) return {nullptr, ENOSPC, NameRefusal::kNone};
      tree_->folders[path] = NameRefusal::kNone;
    }
    if (const NameRefusal refusal = tree_->folders[path]; refusal != NameRefusal::kNone) return {nullptr, 0, refusal};
    // The child shares the tree; its shown path gains the name and a slash, and its prefix becomes
    // the full key plus a slash.
    return {std::unique_ptr<WritableFolder>(new FakeFolder(tree_, path_ + std::string(name) + "/", path + "/")), 0,
            NameRefusal::kNone};
  }

  FileOpening OpenFile(std::string_view name, FileLock) override { return Open(name, false); }
  FileOpening OpenFileReplacingForeign(std::string_view name, FileLock) override { return Open(name, true); }

  // Moves the shared state to the new key, so an open File keeps writing under the new name. A
  // removed file at the target is overwritten; a live one gives EEXIST.
  int RenameWithoutReplacing(std::string_view from, std::string_view to) override {
    std::lock_guard lock(tree_->mutex);
    const std::string source = prefix_ + std::string(from);
    const std::string target = prefix_ + std::string(to);
    const auto found = tree_->files.find(source);
    if (found == tree_->files.end() || found->second->removed) return ENOENT;
    if (const auto there = tree_->files.find(target); there != tree_->files.end() && !there->second->removed)
      return EEXIST;
    tree_->files[target] = found->second;
    tree_->files.erase(found);
    ++tree_->renames;
    return 0;
  }

  // Appends the source bytes to the end of the target and returns where they begin: a 100-byte
  // target and a 20-byte source give offset 100 and a 120-byte target. The target is made if it is
  // absent.
  Moved MoveToEndOf(std::string_view from, std::string_view to) override {
    std::lock_guard lock(tree_->mutex);
    const std::string source = prefix_ + std::string(from);
    const auto found = tree_->files.find(source);
    if (found == tree_->files.end() || found->second->removed) return {ENOENT, 0};
    FakeFileState &target = StateAt(prefix_ + std::string(to));
    // A refused target leaves the source entry where it was.
    if (target.refusal != NameRefusal::kNone) return {EPERM, 0};
    const std::uint64_t offset = target.bytes.size();
    target.bytes += found->second->bytes;
    target.opened = true;
    tree_->files.erase(found);
    return {0, offset};
  }

  // The open error wins over everything. Otherwise the content is replaced and the refusal and
  // removed marks are cleared; the last argument is ignored.
  int ReplaceFile(std::string_view name, std::string_view bytes, unsigned) override {
    std::lock_guard lock(tree_->mutex);
    FakeFileState &state = StateAt(prefix_ + std::string(name));
    if (state.openError != 0) return state.openError;
    state.bytes.assign(bytes);
    state.refusal = NameRefusal::kNone;
    state.removed = false;
    state.opened = true;
    return 0;
  }

  std::uint64_t CountNames() override {
    std::lock_guard lock(tree_->mutex);
    return CountLocked(prefix_);
  }

  FileSystemLimits Limits() const override { return tree_->limits; }

 private:
  class File final : public WritableFile {
   public:
    File(std::shared_ptr<Tree> tree, std::shared_ptr<FakeFileState> state)
        : tree_(std::move(tree)), state_(std::move(state)), sizeAtOpen_(state_->bytes.size()) {}
    WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) override {
      std::lock_guard lock(tree_->mutex);
      FakeFileState &s = *state_;
      ++s.appends;
      if (s.removed) return {0, ENOENT};
      if (s.failWith != 0) return {0, s.failWith};
      // largestFile is capped at npos so it fits a size_t.
      const std::size_t limit = static_cast<std::size_t>(
          std::min<std::uint64_t>(tree_->limits.largestFile, std::string::npos));
      const std::size_t capacity = std::min(s.capacity, limit);
      // Room is zero once the bytes already reach capacity, so the subtraction cannot wrap.
      const std::size_t room = capacity == std::string::npos ? length : capacity - std::min(capacity, s.bytes.size());
      // Worked case: capacity 10 with 8 bytes and a 5-byte append takes 2 and ends in ENOSPC. The
      // same append with piece 1 takes 1, which is less than the room, and ends in EIO.
      const std::size_t taken = std::min({length, room, s.piece});
      s.bytes.append(reinterpret_cast<const char *>(bytes), taken);
      if (taken == length) return {taken, 0};
      if (taken < room) return {taken, EIO};
      // EFBIG when the file-size limit was reached, ENOSPC when only the file's own capacity was.
      return {taken, s.bytes.size() >= limit ? EFBIG : ENOSPC};
    }
    long long ReadAt(std::uint64_t offset, std::uint8_t *bytes, std::size_t length) override {
      std::lock_guard lock(tree_->mutex);
      // An offset at or past the end reads 0 bytes.
      if (offset >= state_->bytes.size()) return 0;
      const std::size_t n = std::min<std::size_t>(length, state_->bytes.size() - offset);
      std::copy_n(state_->bytes.data() + offset, n, bytes);
      return static_cast<long long>(n);
    }
    void MakePrivate() override {}
    // Only shrinks; a larger size leaves the bytes as they are.
    int CutTo(std::uint64_t size) override {
      std::lock_guard lock(tree_->mutex);
      if (size < state_->bytes.size()) state_->bytes.resize(static_cast<std::size_t>(size));
      return 0;
    }
    int Close() override { return 0; }
    std::uint64_t SizeAtOpen() const override { return sizeAtOpen_; }

   private:
    std::shared_ptr<Tree> tree_;
    std::shared_ptr<FakeFileState> state_;
    std::uint64_t sizeAtOpen_;
  };

  // Used only by OpenFolder to make subfolders on the shared tree.
  FakeFolder(std::shared_ptr<Tree> tree, std::string path, std::string prefix)
      : tree_(std::move(tree)), path_(std::move(path)), prefix_(std::move(prefix)) {}

  // The caller must hold the tree mutex. A new entry starts unopened, so it does not count as a
  // name.
  FakeFileState &StateAt(const std::string &path) {
    std::shared_ptr<FakeFileState> &state = tree_->files[path];
    if (!state) state = std::make_shared<FakeFileState>();
    return *state;
  }

  // Counts direct children only. With prefix "text/", "text/a.txt" counts and "text/sub/b.txt"
  // does not. Files count only when opened and not removed; folders always count.
  std::uint64_t CountLocked(const std::string &prefix) const {
    std::uint64_t names = 0;
    auto direct = [&](const std::string &path) {
      return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
             path.find('/', prefix.size()) == std::string::npos;
    };
    for (const auto &[path, state] : tree_->files)
      if (direct(path) && !state->removed && state->opened) ++names;
    for (const auto &[path, refusal] : tree_->folders)
      if (direct(path)) ++names;
    return names;
  }

  // The checks run in order: folder name, busy, open error, refusal, then the name limit.
  // Reopening keeps the existing bytes, so appends go after them and SizeAtOpen reports their
  // size.
  FileOpening Open(std::string_view name, bool replaceForeign) {
    std::lock_guard lock(tree_->mutex);
    const std::string path = prefix_ + std::string(name);
    if (tree_->folders.count(path) != 0) return {nullptr, EISDIR, NameRefusal::kWrongType};
    // Worked out before StateAt, which would insert the entry. Only a name not already counted
    // meets the limit.
    const bool fresh = tree_->files.count(path) == 0 || !tree_->files[path]->opened || tree_->files[path]->removed;
    FakeFileState &state = StateAt(path);
    if (state.busy) return {nullptr, EWOULDBLOCK, NameRefusal::kNone};
    if (state.openError != 0) return {nullptr, state.openError, NameRefusal::kNone};
    if (state.refusal != NameRefusal::kNone) {
      if (!replaceForeign) return {nullptr, 0, state.refusal};
      state.refusal = NameRefusal::kNone;
      state.bytes.clear();
      // Replacing a refused name empties it and marks it replaced before the limit check.
      state.replaced = true;
    }
    if (fresh && CountLocked(prefix_) >= tree_->limits.mostNamesPerFolder) return {nullptr, ENOSPC, NameRefusal::kNone};
    state.opened = true;
    state.removed = false;
    return {std::make_unique<File>(tree_, tree_->files[path]), 0, NameRefusal::kNone};
  }

  std::shared_ptr<Tree> tree_;
  std::string path_;
  std::string prefix_;
};

}  // namespace orlamo::testing
