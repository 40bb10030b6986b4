/*
 * Supplies the real ShellServices of the running program: Qt message boxes and folder picker, a
 * blocking sleep, modal dialog runs, bitmap menu tracking, raw device opening, and program start
 * with background reaping of the child.
 */
#include "dravik/shell/shell_services.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

#include "dravik/controls/bmp_menu.h"
#include "platform/child_reaper.h"
#include "platform/raw_device.h"
#include "dravik/shell/qt_text.h"

namespace orlamo {
namespace {

// Ok boxes always return kOk. Question boxes default to No, and any answer other than Yes counts
// as kNo.
MessageAnswer ShowMessageBox(QWidget *owner, std::string_view caption, std::string_view text,
                             MessageButtons buttons) {
  const QString title = FromUtf8(caption);
  const QString body = FromUtf8(text);
  if (buttons == MessageButtons::kOk) {
    QMessageBox::information(owner, title, body, QMessageBox::Ok);
    return MessageAnswer::kOk;
  }
  const auto answer = QMessageBox::question(owner, title, body, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes ? MessageAnswer::kYes : MessageAnswer::kNo;
}

// A cancelled picker returns an empty string, which becomes nothing.
std::optional<QString> PickFolder(QWidget *owner, const QString &title) {
  const QString folder = QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

// Only a program that actually started has its pid handed to ReapInBackground, so the shell never
// waits for it.
StartResult StartAndReap(const std::string &path, std::string_view argument) {
  StartResult started = StartProgram(path, argument);
  if (started.started) ReapInBackground(started.pid);
  return started;
}

}  // namespace

ShellServices ShellServices::System() {
  ShellServices services;
  services.hostFamily = QueryHostFamily;
  services.startProgram = StartAndReap;
  services.sleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
  services.browseForFolder = PickFolder;
  services.messageBox = ShowMessageBox;
  services.runDialog = [](QDialog &dialog) { return dialog.exec(); };
  services.trackMenu = [](CBmpMenu &menuWindow, QMenu *menu, QPoint at, BmpMenuOwner *owner) {
    menuWindow.TrackPopupMenu(menu, at.x(), at.y(), owner);
  };
  services.openDevice = OpenRawDevice;
  return services;
}

}  // namespace orlamo
