#pragma once
// The drive tree as data: a window or a terminal renders it.

#include <optional>
#include <string>
#include <vector>

#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

constexpr int kNoParent = -1;
constexpr int kImagePartition = 0;  // also the root items
constexpr int kImageDisk = 1;

struct TreeItem {
  std::string text;
  int parent = kNoParent;  // index of the parent item in the tree
  int image = kImagePartition;
  // Absent for the root items, which carry no record.
  std::optional<DriveDescriptor> descriptor;
};

class DriveTree {
 public:
  // Returns the index of the new item.
  int Insert(TreeItem item) {
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size()) - 1;
  }
  const std::vector<TreeItem> &Items() const { return items_; }
  // The first item whose text is `text`, or null.
  const TreeItem *FindByText(const std::string &text) const {
    for (const auto &item : items_)
      if (item.text == text) return &item;
    return nullptr;
  }

 private:
  std::vector<TreeItem> items_;
};

}  // namespace orlamo
