#pragma once
// Finding a freedesktop desktop entry by its id and turning its Exec line
// into the argument list that opens one address.

#include <QString>
#include <QStringList>
#include <optional>

namespace orlamo {

class DesktopEntryLookup {
 public:
  // Data directories in search order; entries live in <dir>/applications.
  explicit DesktopEntryLookup(QStringList dataDirs);

  // $XDG_DATA_HOME (else ~/.local/share), then $XDG_DATA_DIRS (else
  // /usr/local/share and /usr/share).
  static QStringList DefaultDataDirs();

  // The file of a desktop id such as "browser.desktop"; a "-" in the id may
  // also stand for a subdirectory ("vendor-browser.desktop" in vendor/).
  std::optional<QString> FindEntryFile(const QString &desktopId) const;

  const QStringList &DataDirs() const { return dataDirs_; }

 private:
  QStringList dataDirs_;
};

// The value of Exec in the [Desktop Entry] group, with the string escapes of
// the key file format resolved. Empty when the file or key is missing.
std::optional<QString> ReadExecLine(const QString &entryPath);

// The Exec line cut where its first %u, %U, %f or %F begins (with the quote
// that opens it, if any), split into arguments by the entry format's quoting
// rules, followed by the address as one argument of its own. Other field codes
// are dropped. Empty on unbalanced quotes or when no program is left.
std::optional<QStringList> CommandForAddress(const QString &exec, const QString &address);

}  // namespace orlamo
