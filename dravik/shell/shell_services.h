#pragma once
// What the main window asks of the world outside it: the host, other
// programs, the clock, the folder picker, modal boxes and the disks. The
// program uses the real ones; tests and the screenshot tour put their own in.

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/start_program.h"
#include "dravik/disk/physical_drives.h"
#include "dravik/recovery/window_side.h"
#include "platform/host_family.h"

class QDialog;
class QMenu;
class QWidget;

namespace orlamo {

class BmpMenuOwner;
class CBmpMenu;

struct ShellServices {
  std::function<HostFamily()> hostFamily;
  // Starts a program of the suite; nobody waits for it.
  std::function<StartResult(const std::string &path, std::string_view argument)> startProgram;
  // Blocks the user-interface thread.
  std::function<void(int milliseconds)> sleep;
  // The folder the user picked, or nothing when the picker was cancelled.
  std::function<std::optional<QString>(QWidget *owner, const QString &title)> browseForFolder;
  std::function<MessageAnswer(QWidget *owner, std::string_view caption, std::string_view text,
                              MessageButtons buttons)>
      messageBox;
  // Runs a dialog modally and returns its result.
  std::function<int(QDialog &dialog)> runDialog;
  // Shows a bitmap menu at a point and returns when it has closed.
  std::function<void(CBmpMenu &menuWindow, QMenu *menu, QPoint at, BmpMenuOwner *owner)> trackMenu;
  DeviceOpener openDevice;

  // The real services of the running program.
  static ShellServices System();
};

}  // namespace orlamo
