// The controls gallery. With --screenshot FILE it saves a picture of the
// screen after a short moment and ends; --open-menu opens the language menu
// first.

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "dravik/controls/gallery/gallery_window.h"

namespace {

// Long enough for the scrolling text to slide into view.
constexpr int kScreenshotDelayMs = 2500;

void SaveScreenshot(QWidget &window, const QString &path) {
  QPixmap picture;
  if (QScreen *screen = window.screen()) picture = screen->grabWindow(0);
  if (picture.isNull()) picture = window.grab();
  if (!picture.save(path)) {
    qCritical("cannot save %s", qPrintable(path));
    QCoreApplication::exit(1);
    return;
  }
  QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("controls-gallery"));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Save a screenshot to FILE and end."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption openMenu(QStringLiteral("open-menu"),
                                    QStringLiteral("Open the language menu at start."));
  parser.addOption(screenshot);
  parser.addOption(openMenu);
  parser.process(app);

  orlamo::GalleryWindow window;
  window.move(20, 20);
  window.show();
  if (parser.isSet(openMenu)) {
    QTimer::singleShot(300, &window, [&window] { window.OpenLanguageMenuWithoutWaiting(); });
  }
  if (parser.isSet(screenshot)) {
    const QString path = parser.value(screenshot);
    QTimer::singleShot(kScreenshotDelayMs, &window, [&window, path] { SaveScreenshot(window, path); });
  }
  return app.exec();
}
