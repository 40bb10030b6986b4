#pragma once
// Puts partitions under "Logical Drives": numbered from 1 on each disk,
// letterIndex counting on across all disks, whatever table they came from.

#include <string>

#include "common/format_text.h"
#include "dravik/disk/drive_tree.h"

namespace orlamo {

class PartitionPublisher {
 public:
  PartitionPublisher(DriveTree &tree, int logicalRoot, int diskNumber, int &letterIndex)
      : tree_(tree), logicalRoot_(logicalRoot), diskNumber_(diskNumber), letterIndex_(letterIndex) {}

  void Publish(DriveDescriptor d, const std::string &name) {
    d.letterIndex = letterIndex_++;
    const std::string text =
        FormatText("%s Disk %u on Hard Disk %u", name.c_str(), partitionNumber_++, static_cast<unsigned>(diskNumber_));
    tree_.Insert(TreeItem{text, logicalRoot_, kImagePartition, d});
  }

 private:
  DriveTree &tree_;
  int logicalRoot_;
  int diskNumber_;
  int &letterIndex_;
  unsigned partitionNumber_ = 1;
};

}  // namespace orlamo
