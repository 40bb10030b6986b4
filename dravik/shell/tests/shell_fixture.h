#pragma once
// What the window tests share: a settings file and an installation folder
// of their own, services that record what the window asked for and answer
// its boxes without showing them, and small disk images built by bytes.

#include <QDialog>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "dravik/shell/shell_services.h"
#include "platform/raw_device.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {

struct ShownBox {
  std::string caption;
  std::string text;
  MessageButtons buttons;
};

struct FakeShell {
  std::vector<ShownBox> boxes;
  std::vector<std::string> started;
  std::vector<int> sleeps;
  std::vector<std::string> dialogs;  // class names of the dialogs run
  std::vector<std::string> opened;   // device paths opened
  int menusShown = 0;
  std::optional<QString> folder;     // what the picker returns
  // Answers a Yes/No box; runs before the answer goes back, so a test can
  // queue a click for the pass to meet.
  std::function<MessageAnswer(const ShownBox &)> answer = [](const ShownBox &) { return MessageAnswer::kYes; };
  std::function<OpenResult(const std::string &)> opener = OpenRawDevice;

  ShellServices Services() {
    ShellServices s;
    s.hostFamily = [] { return HostFamily::kCurrent; };
    s.startProgram = [this](const std::string &path, std::string_view) {
      started.push_back(path);
      return StartResult{true, 1, {}};
    };
    s.sleep = [this](int ms) { sleeps.push_back(ms); };
    s.browseForFolder = [this](QWidget *, const QString &) { return folder; };
    s.messageBox = [this](QWidget *, std::string_view caption, std::string_view text, MessageButtons buttons) {
      boxes.push_back({std::string(caption), std::string(text), buttons});
      if (buttons == MessageButtons::kOk) return MessageAnswer::kOk;
      return answer(boxes.back());
    };
    s.runDialog = [this](QDialog &dialog) {
      dialogs.emplace_back(dialog.metaObject()->className());
      return 0;
    };
    s.trackMenu = [this](CBmpMenu &, QMenu *, QPoint, BmpMenuOwner *) { ++menusShown; };
    s.openDevice = [this](const std::string &path) {
      opened.push_back(path);
      return opener(path);
    };
    return s;
  }

  std::vector<std::string> TextsWithCaption(std::string_view caption) const {
    std::vector<std::string> texts;
    for (const ShownBox &box : boxes)
      if (box.caption == caption) texts.push_back(box.text);
    return texts;
  }
};

// A settings folder (ORLAMO_SYSTEM_DIR) and an installation folder holding
// the programs the window looks for.
class Installation {
 public:
  Installation() { ::setenv(kSystemDirVariable, system_.Path().c_str(), 1); }
  ~Installation() { ::unsetenv(kSystemDirVariable); }

  std::string SettingsPath() const { return system_.File(kSettingsFileName); }
  std::string Folder() const { return programs_.Folder(); }
  std::string ProgramsPath() const { return programs_.Path(); }
  void AddProgram(const std::string &name) const { std::ofstream(programs_.File(name)) << "#!/bin/sh\n"; }

  // The record an installation writes, with this folder as it is given.
  void WriteSettings(int language, const std::string &folder) const {
    const InstallerRecordResult made = MakeInstallerSettingsRecord(language, folder);
    WriteSettingsRecord(SettingsPath(), made.record);
  }
  void WriteSettings(int language) const { WriteSettings(language, Folder()); }

 private:
  TempDir system_;
  TempDir programs_;
};

// A disk image of `sectors` sectors: a master boot record with one FAT
// partition entry, and `text` repeated over the sectors of [first, last).
inline void WriteImage(const std::string &path, std::uint32_t sectors, std::uint32_t partStart,
                       std::uint32_t partSize, std::uint32_t textFirst, std::uint32_t textLast) {
  std::vector<unsigned char> bytes(std::size_t{sectors} * 512, 0);
  unsigned char *entry = bytes.data() + 446;
  entry[1] = 1;
  entry[2] = 1;
  entry[4] = 0x06;
  for (int i = 0; i < 4; ++i) {
    entry[8 + i] = static_cast<unsigned char>(partStart >> (8 * i));
    entry[12 + i] = static_cast<unsigned char>(partSize >> (8 * i));
  }
  bytes[510] = 0x55;
  bytes[511] = 0xAA;
  const std::string line = "Dear Anna,\r\nthe minutes of the meeting are attached below.\r\n";
  for (std::uint32_t s = textFirst; s < textLast; ++s)
    for (std::size_t i = 0; i < 512; ++i) bytes[std::size_t{s} * 512 + i] = static_cast<unsigned char>(line[i % line.size()]);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orlamo::testing
