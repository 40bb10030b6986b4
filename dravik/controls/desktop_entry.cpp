/*
 * Turns a freedesktop desktop id into a command line. FindEntryFile looks the id up under each
 * data directory, ReadExecLine pulls the Exec value out of the found file, and CommandForAddress
 * cuts that value at its first file or URL field code and splits it into arguments, with the
 * address added last. The helpers in the anonymous namespace handle, in order, the key-file
 * escapes, the search for the field code and the Exec quoting.
 */
#include "dravik/controls/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace orlamo {

namespace {

QString ResolveKeyFileEscapes(const QString &value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const QChar next = value[++i];
    switch (next.unicode()) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default:
        // Not a key-file escape: it belongs to the Exec quoting layer.
        out += '\\';
        out += next;
    }
  }
  return out;
}

// A "%%" pair is skipped as a whole, so "app %%u %f" returns 8, the index of "%f", and not the
// "%u" inside "%%u".
qsizetype FirstFileFieldCode(const QString &exec) {
  for (qsizetype i = 0; i + 1 < exec.size(); ++i) {
    if (exec[i] != '%') continue;
    const QChar code = exec[i + 1];
    if (code == 'u' || code == 'U' || code == 'f' || code == 'F') return i;
    if (code == '%') ++i;
  }
  return -1;
}

// Splits by the Exec quoting rules; nullopt on an unterminated quote.
std::optional<QStringList> SplitExec(const QString &text) {
  QStringList args;
  QString current;
  bool inArgument = false;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch == '"') {
        quoted = false;
      } else if (ch == '\\' && i + 1 < text.size()) {
        current += text[++i];
      } else {
        current += ch;
      }
    } else if (ch == '"') {
      quoted = true;
      inArgument = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\n') {
      if (inArgument) args << current;
      current.clear();
      inArgument = false;
    } else {
      current += ch;
      inArgument = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inArgument) args << current;
  return args;
}

// Matches a whole argument such as "%i". "%%" is not matched, so CommandForAddress keeps it and
// turns it into a single "%".
bool IsFieldCode(const QString &arg) {
  return arg.size() == 2 && arg[0] == '%' && arg[1] != '%';
}

}  // namespace

DesktopEntryLookup::DesktopEntryLookup(QStringList dataDirs) : dataDirs_(std::move(dataDirs)) {}

// The data home always comes first. Empty entries in XDG_DATA_DIRS, as from "::", are dropped.
QStringList DesktopEntryLookup::DefaultDataDirs() {
  QStringList dirs;
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  dirs << (dataHome.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : dataHome);
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString &dir : dataDirs.split(':', Qt::SkipEmptyParts)) dirs << dir;
  return dirs;
}

std::optional<QString> DesktopEntryLookup::FindEntryFile(const QString &desktopId) const {
  // An id containing '/' is refused, so it cannot name a path.
  if (desktopId.isEmpty() || desktopId.contains('/')) return std::nullopt;
  QStringList candidates{desktopId};
  // Each candidate turns just one dash into '/'. A leading dash is never used. For
  // "vendor-web-browser.desktop" the candidates are "vendor/web-browser.desktop" and
  // "vendor-web/browser.desktop".
  for (qsizetype dash = desktopId.indexOf('-'); dash > 0; dash = desktopId.indexOf('-', dash + 1)) {
    QString nested = desktopId;
    nested[dash] = '/';
    candidates << nested;
  }
  // Data directories form the outer loop, so an earlier directory wins over a better candidate
  // name in a later one.
  for (const QString &dir : dataDirs_) {
    for (const QString &name : candidates) {
      const QString path = dir + QStringLiteral("/applications/") + name;
      if (QFileInfo(path).isFile()) return path;
    }
  }
  return std::nullopt;
}

std::optional<QString> ReadExecLine(const QString &entryPath) {
  QFile file(entryPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  bool inMainGroup = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    // Each group header turns the search on or off, so an Exec key in any other group is ignored.
    if (line.startsWith('[')) {
      inMainGroup = line == QStringLiteral("[Desktop Entry]");
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf('=');
    // The key must be exactly "Exec", so localized keys such as "Exec[de]" are skipped.
    if (equals < 0 || line.left(equals).trimmed() != QStringLiteral("Exec")) continue;
    const QString value = ResolveKeyFileEscapes(line.mid(equals + 1).trimmed());
    // The first Exec key in the group decides: an empty value gives nullopt and the search stops.
    if (value.isEmpty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<QStringList> CommandForAddress(const QString &exec, const QString &address) {
  QString prefix = exec;
  const qsizetype code = FirstFileFieldCode(exec);
  // The quote right before the field code is cut as well, or it would leave an open quote. For
  // `browser --new "%u"` the prefix is `browser --new `, which gives browser, --new, then the
  // address. Everything after the first field code is dropped.
  if (code >= 0) prefix = exec.left(code > 0 && exec[code - 1] == '"' ? code - 1 : code);
  std::optional<QStringList> split = SplitExec(prefix);
  if (!split) return std::nullopt;
  QStringList args;
  for (QString arg : *split) {
    if (IsFieldCode(arg)) continue;
    args << arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
  }
  if (args.isEmpty()) return std::nullopt;
  args << address;
  return args;
}

}  // namespace orlamo
