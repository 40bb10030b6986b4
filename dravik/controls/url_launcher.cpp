/*
 * Opens an address by first handing it to the desktop opener. When that fails, it asks for the
 * default text/html handler, finds that handler's desktop entry through the data-directory lookup,
 * reads its Exec line, builds a command for the address and starts it detached. The opener,
 * handler query and starter are replaceable function objects that default to the static members.
 * Any fallback step that finds nothing returns the no-association code, and only an error from the
 * starter is translated with OpenCodeForStartError.
 */
#include "dravik/controls/url_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QDesktopServices>
#include <QProcess>
#include <string>
#include <thread>
#include <vector>

#include "dravik/controls/hyperlink_error.h"

// posix_spawnp receives this so the browser inherits the program's environment.
extern char **environ;

namespace orlamo {

namespace {

// How long the handler query may take before the fallback gives up on it.
constexpr int kHandlerQueryTimeoutMs = 5000;

}  // namespace

UrlLauncher::UrlLauncher()
    : opener_(&UrlLauncher::OpenWithDesktop),
      handlerQuery_(&UrlLauncher::QueryDefaultHtmlHandler),
      lookup_(DesktopEntryLookup::DefaultDataDirs()),
      starter_(&UrlLauncher::StartDetached) {}

int UrlLauncher::GotoURL(const QString &address) const {
  // fromUserInput turns a bare host name or a file path into a full URL before it is opened.
  if (opener_(QUrl::fromUserInput(address))) return open_code::kOpened;
  const int openerFailure = open_code::kNoAssociation;

  // This runs xdg-mime synchronously and may block the caller for up to 5 seconds.
  const QString handler = handlerQuery_();
  if (handler.isEmpty()) return openerFailure;
  const std::optional<QString> entry = lookup_.FindEntryFile(handler);
  if (!entry) return openerFailure;
  const std::optional<QString> exec = ReadExecLine(*entry);
  if (!exec) return openerFailure;
  const std::optional<QStringList> argv = CommandForAddress(*exec, address);
  if (!argv) return openerFailure;

  const int error = starter_(*argv);
  return error == 0 ? open_code::kOpened : OpenCodeForStartError(error);
}

bool UrlLauncher::OpenWithDesktop(const QUrl &url) { return QDesktopServices::openUrl(url); }

QString UrlLauncher::QueryDefaultHtmlHandler() {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  if (!query.waitForFinished(kHandlerQueryTimeoutMs)) {
    // Kills the process, then waits for it, so the stalled query is reaped.
    query.kill();
    query.waitForFinished();
    return {};
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
  // trimmed removes the newline at the end of xdg-mime's output.
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

int UrlLauncher::StartDetached(const QStringList &argv) {
  if (argv.isEmpty()) return ENOENT;
  std::vector<std::string> storage;
  storage.reserve(argv.size());
  for (const QString &arg : argv) storage.push_back(arg.toLocal8Bit().toStdString());
  std::vector<char *> pointers;
  // The pointers are taken only after storage is complete, so they stay valid.
  for (std::string &arg : storage) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches PATH for argv[0] and returns the error number instead of setting errno.
  const int error =
      posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
  if (error != 0) return error;
  // Nobody waits for the browser; reap it when it ends so it leaves no zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return 0;
}

}  // namespace orlamo
