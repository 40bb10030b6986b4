// Splash: the product picture fading in while Dravik starts. It reads and
// writes no file and ends by itself with exit code 1 after the fade.

#include <QApplication>

#include "splash/splash_host_dialog.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Splash"));
  orlamo::SplashHostDialog host;
  host.show();
  return QApplication::exec();
}
