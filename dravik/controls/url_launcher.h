#pragma once
// Opens an address in the user's browser: the desktop's URL opener first,
// then the program of the default text/html handler's desktop entry.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "dravik/controls/desktop_entry.h"

namespace orlamo {

class UrlLauncher {
 public:
  // True when the desktop accepted the address.
  using Opener = std::function<bool(const QUrl &)>;
  // The desktop id of the default text/html handler, empty when none.
  using HandlerQuery = std::function<QString()>;
  // Starts argv[0] with the arguments, without a shell and without waiting;
  // 0 on success, else the errno value of the failure.
  using Starter = std::function<int(const QStringList &argv)>;

  UrlLauncher();

  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  void SetHandlerQuery(HandlerQuery query) { handlerQuery_ = std::move(query); }
  void SetDataDirs(QStringList dirs) { lookup_ = DesktopEntryLookup(std::move(dirs)); }
  void SetStarter(Starter starter) { starter_ = std::move(starter); }

  // A code of open_code: above 32 when the address was handed on. When the
  // fallback has no handler, entry or Exec line, the opener's failure
  // (no association) is returned.
  int GotoURL(const QString &address) const;

  static bool OpenWithDesktop(const QUrl &url);
  static QString QueryDefaultHtmlHandler();
  static int StartDetached(const QStringList &argv);

 private:
  Opener opener_;
  HandlerQuery handlerQuery_;
  DesktopEntryLookup lookup_;
  Starter starter_;
};

}  // namespace orlamo
