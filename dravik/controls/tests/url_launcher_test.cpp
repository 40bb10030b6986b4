// Opening the vendor address: the desktop's opener first, then the default
// text/html handler's desktop entry; the result codes from the real causes
// and the texts shown for them.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "dravik/controls/hyperlink_error.h"
#include "dravik/controls/url_launcher.h"

using orlamo::UrlLauncher;

namespace {

// The address every test opens; the opener and argv checks compare against it exactly.
const QString kAddress = QStringLiteral("https://www.tekvora.example/orlamo-recovery/");

// Writes <dataDir>/applications/<relativePath> with the given Exec line.
void WriteEntry(const QString &dataDir, const QString &relativePath, const QString &exec) {
  // relativePath may hold a subdirectory, which mkpath creates first.
  const QString path = dataDir + QStringLiteral("/applications/") + relativePath;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
  file.write("[Desktop Entry]\nType=Application\nName=Fake browser\n");
  // A null exec leaves out the Exec key entirely; failures uses this for its entry without Exec.
  if (!exec.isNull()) file.write(("Exec=" + exec + "\n").toUtf8());
  // An action section with its own Exec follows. No expected argv contains its program, so only
  // the main group's Exec is used.
  file.write("[Desktop Action private]\nExec=wrong-program --private %u\n");
}

// Counts opener and starter calls and keeps the last argument list the starter received.
struct Recorder {
  int opened = 0;
  int started = 0;
  QStringList argv;
};

}  // namespace

class UrlLauncherTest : public QObject {
  Q_OBJECT

 private slots:
  void desktopOpenerFirst() {
    Recorder record;
    UrlLauncher launcher;
    launcher.SetOpener([&](const QUrl &url) {
      ++record.opened;
      // Success from the opener for the exact address must leave the starter unused.
      return url == QUrl(kAddress);
    });
    launcher.SetHandlerQuery([] { return QStringLiteral("browser.desktop"); });
    // Counts the call and returns 0, which OpenSucceeded accepts here.
    launcher.SetStarter([&](const QStringList &) { return ++record.started, 0; });
    const int code = launcher.GotoURL(kAddress);
    QVERIFY(orlamo::OpenSucceeded(code));
    QCOMPARE(record.opened, 1);
    QCOMPARE(record.started, 0);
  }

  void fallbackCommand_data() {
    QTest::addColumn<QString>("desktopId");
    QTest::addColumn<QString>("entryPath");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("argv");
    const QString a = kAddress;
    // Each row gives the desktop id returned by the query, the entry's path under applications/,
    // its Exec value and the argv expected at the starter, which always ends with the address.
    QTest::newRow("%u cut off") << "fake.desktop" << "fake.desktop" << "fakebrowser %u"
                                << QStringList{"fakebrowser", a};
    // A quoted field code is dropped with its quotes and everything after it. The quoted program
    // path stays one argument despite its space.
    QTest::newRow("quoted %u cut off with its quotes")
        << "fake.desktop" << "fake.desktop" << "\"/opt/fake browser/run\" --new \"%u\" --tail"
        << QStringList{"/opt/fake browser/run", "--new", a};
    QTest::newRow("%U") << "fake.desktop" << "fake.desktop" << "run --a %U"
                        << QStringList{"run", "--a", a};
    QTest::newRow("%f") << "fake.desktop" << "fake.desktop" << "run %f"
                        << QStringList{"run", a};
    QTest::newRow("%F") << "fake.desktop" << "fake.desktop" << "run %F"
                        << QStringList{"run", a};
    QTest::newRow("no field code keeps the whole line")
        << "fake.desktop" << "fake.desktop" << "run --window"
        << QStringList{"run", "--window", a};
    // Only the first field code is replaced, and the rest of the line after it is cut.
    QTest::newRow("only the first code counts")
        << "fake.desktop" << "fake.desktop" << "run %u %U"
        << QStringList{"run", a};
    // %c is dropped, %% becomes a single %, and the address is appended at the cut.
    QTest::newRow("other codes and %% before the cut")
        << "fake.desktop" << "fake.desktop" << "run --name %c --pct 100%% %u"
        << QStringList{"run", "--name", "--pct", "100%", a};
    // The literal holds a key-file \s, which becomes a space before the line is split, so it
    // yields two arguments.
    QTest::newRow("key-file escape \\s") << "fake.desktop" << "fake.desktop"
                                         << "/opt/my\\sbrowser %u"
                                         << QStringList{"/opt/my", "browser", a};
    // The dash in the desktop id matches a subdirectory: vendor-fake.desktop is found at
    // applications/vendor/fake.desktop.
    QTest::newRow("vendor prefix in a subdirectory")
        << "vendor-fake.desktop" << "vendor/fake.desktop" << "vendorbrowser %u"
        << QStringList{"vendorbrowser", a};
  }

  void fallbackCommand() {
    QFETCH(QString, desktopId);
    QFETCH(QString, entryPath);
    QFETCH(QString, exec);
    QFETCH(QStringList, argv);
    QTemporaryDir data;
    QTemporaryDir empty;
    WriteEntry(data.path(), entryPath, exec);
    Recorder record;
    UrlLauncher launcher;
    launcher.SetOpener([&](const QUrl &) { return ++record.opened, false; });
    launcher.SetHandlerQuery([=] { return desktopId; });
    // The empty directory comes first, so the entry is found only by searching past it.
    launcher.SetDataDirs({empty.path(), data.path()});
    launcher.SetStarter([&](const QStringList &args) {
      ++record.started;
      record.argv = args;
      return 0;
    });
    QVERIFY(orlamo::OpenSucceeded(launcher.GotoURL(kAddress)));
    QCOMPARE(record.opened, 1);
    QCOMPARE(record.started, 1);
    QCOMPARE(record.argv, argv);
  }

  // Both directories hold fake.desktop; the one listed first in SetDataDirs decides the program.
  void earlierDataDirWins() {
    QTemporaryDir home;
    QTemporaryDir system;
    WriteEntry(home.path(), "fake.desktop", "mine %u");
    WriteEntry(system.path(), "fake.desktop", "theirs %u");
    QStringList argv;
    UrlLauncher launcher;
    launcher.SetOpener([](const QUrl &) { return false; });
    launcher.SetHandlerQuery([] { return QStringLiteral("fake.desktop"); });
    launcher.SetDataDirs({home.path(), system.path()});
    launcher.SetStarter([&](const QStringList &args) { return argv = args, 0; });
    launcher.GotoURL(kAddress);
    QCOMPARE(argv.value(0), QStringLiteral("mine"));
  }

  // Each failure of the fallback and the code the caller gets.
  void failures_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("exec");  // null: entry without Exec; "-": no entry at all
    QTest::addColumn<int>("startError");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("started");
    // A failure before starting gives 31 and never calls the starter. An errno from the starter
    // maps to its own code, such as ENOENT to 2.
    QTest::newRow("no default handler") << "" << "run %u" << 0 << 31 << false;
    QTest::newRow("handler without entry file") << "gone.desktop" << "-" << 0 << 31 << false;
    QTest::newRow("entry without Exec") << "fake.desktop" << QString() << 0 << 31 << false;
    QTest::newRow("Exec with an open quote") << "fake.desktop" << "\"run --x %u" << 0 << 31
                                             << false;
    QTest::newRow("program not found") << "fake.desktop" << "run %u" << ENOENT << 2 << true;
    QTest::newRow("access denied") << "fake.desktop" << "run %u" << EACCES << 5 << true;
    QTest::newRow("out of memory") << "fake.desktop" << "run %u" << ENOMEM << 8 << true;
    QTest::newRow("path not found") << "fake.desktop" << "run %u" << ENOTDIR << 3 << true;
    QTest::newRow("not a program") << "fake.desktop" << "run %u" << ENOEXEC << 11 << true;
    // EAGAIN gives 0, which OpenSucceeded still treats as failure.
    QTest::newRow("out of resources") << "fake.desktop" << "run %u" << EAGAIN << 0 << true;
  }

  void failures() {
    QFETCH(QString, handler);
    QFETCH(QString, exec);
    QFETCH(int, startError);
    QFETCH(int, code);
    QFETCH(bool, started);
    QTemporaryDir data;
    // The "-" sentinel writes no entry at all, while a null exec writes one without Exec.
    if (exec != QStringLiteral("-")) WriteEntry(data.path(), "fake.desktop", exec);
    bool didStart = false;
    UrlLauncher launcher;
    launcher.SetOpener([](const QUrl &) { return false; });
    launcher.SetHandlerQuery([=] { return handler; });
    launcher.SetDataDirs({data.path()});
    launcher.SetStarter([&](const QStringList &) { return didStart = true, startError; });
    const int result = launcher.GotoURL(kAddress);
    QCOMPARE(result, code);
    QVERIFY(!orlamo::OpenSucceeded(result));
    QCOMPARE(didStart, started);
  }

  // The real starter reports the real causes.
  void realStarterCauses() {
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("browser"));
    QFile file(notExecutable);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // With only owner read and write permissions, the script is not executable.
    QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner);

    // StartDetached returns an error value that OpenCodeForStartError maps; a missing path gives
    // 2.
    const int missing = UrlLauncher::StartDetached({dir.filePath(QStringLiteral("nothing"))});
    QCOMPARE(orlamo::OpenCodeForStartError(missing), 2);
    if (geteuid() != 0) {
      const int denied = UrlLauncher::StartDetached({notExecutable});
      QCOMPARE(orlamo::OpenCodeForStartError(denied), 5);
    }
    // Starting true succeeds, so the result is 0.
    QCOMPARE(UrlLauncher::StartDetached({QStringLiteral("true")}), 0);
  }

  void errorTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "The operating system is out\nof memory or resources.";
    QTest::newRow("2") << 2 << "The specified file was not found.";
    QTest::newRow("3") << 3 << "The specified path was not found.";
    QTest::newRow("5") << 5 << "The operating system denied\naccess to the specified file.";
    QTest::newRow("8") << 8 << "There was not enough memory to complete the operation.";
    QTest::newRow("11") << 11
                        << "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    // The trailing space is part of the expected text.
    QTest::newRow("26") << 26 << "A sharing violation occurred. ";
    QTest::newRow("27") << 27 << "The filename association is\nincomplete or invalid.";
    QTest::newRow("28") << 28
                        << "The DDE transaction could not\nbe completed because the request "
                           "timed out.";
    QTest::newRow("29") << 29 << "The DDE transaction failed.";
    QTest::newRow("30") << 30
                        << "The DDE transaction could not\nbe completed because other DDE "
                           "transactions\nwere being processed.";
    QTest::newRow("31") << 31
                        << "There is no application associated\nwith the given filename "
                           "extension.";
    QTest::newRow("32") << 32 << "The specified dynamic-link library was not found.";
    // Codes outside the table, negative ones included, get the generic text with the number in
    // parentheses.
    QTest::newRow("1, not in the table") << 1 << "Unknown Error (1) occurred.";
    QTest::newRow("4, not in the table") << 4 << "Unknown Error (4) occurred.";
    QTest::newRow("negative") << -7 << "Unknown Error (-7) occurred.";
  }

  void errorTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    // Each message starts with the same heading followed by a blank line.
    QCOMPARE(orlamo::HyperlinkErrorMessage(code), "Unable to open hyperlink:\n\n" + text);
  }
};

QTEST_MAIN(UrlLauncherTest)
#include "url_launcher_test.moc"
