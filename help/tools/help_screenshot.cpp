// Saves a picture of the help viewer showing one topic, as the user sees
// it, without a display.
//
// Usage: help_screenshot OUTPUT.png LANGUAGE TOPIC_FOLDER TITLE_ROW
// LANGUAGE is 1 to 6; TOPIC_FOLDER holds the topic files; TITLE_ROW is the
// row of the topic's title (5 "About this technology", 12 "Choose Safe Mode
// or Normal Mode", ...).

#include <QApplication>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>

#include "help/help_viewer_dialog.h"
#include "help/drag_tree_ctrl.h"
#include "help/topic_titles.h"

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s OUTPUT.png LANGUAGE TOPIC_FOLDER TITLE_ROW\n", argv[0]);
    return 2;
  }
  using namespace orlamo::help;
  const int language = std::atoi(argv[2]);
  std::string folder = argv[3];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  bool failed = false;
  HelpViewerDialog dialog(HelpSettings{language, folder}, [&failed](const QString &text, bool) {
    std::fprintf(stderr, "help viewer: %s\n", qPrintable(text));
    failed = true;
  });
  const std::string_view title = TopicTitle(std::atoi(argv[4]), dialog.Language());
  const QList<QTreeWidgetItem *> items = dialog.Tree()->findItems(
      QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), Qt::MatchExactly | Qt::MatchRecursive);
  if (items.size() != 1) {
    std::fprintf(stderr, "no tree item for title row %s\n", argv[4]);
    return 2;
  }
  dialog.Tree()->expandAll();
  dialog.Tree()->setCurrentItem(items.front());
  dialog.show();
  if (failed) return 1;
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
