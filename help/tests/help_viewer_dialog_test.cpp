/*
 * Tests the help viewer end to end with Qt Test, using a temporary folder of every topic file,
 * each holding its own name, so a pane shows which file a selection read. Dialogs come from
 * MakeDialog, which records each message box call in messages_ instead of showing it. Items are
 * chosen with setCurrentItem, so selection runs the viewer's own handler. Data-driven slots cover
 * each language, each layout and the pane line rules; other slots cover the settings file,
 * dragging, painting, the About command, closing, tree images, resource sizes and dialog-unit
 * layout.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/folder_encoding.h"
#include "common/settings_file.h"
#include "common/settings_record.h"
#include "help/drag_tree_ctrl.h"
#include "help/help_about_dialog.h"
#include "help/help_settings.h"
#include "help/help_viewer_dialog.h"
#include "help/tree_images.h"

using namespace orlamo;
using namespace orlamo::help;

namespace {

// One captured message box call: its text and whether it was a warning.
struct Message {
  QString text;
  bool warning;
};

// Writes `bytes` as the topic file `name` in `folder`.
void WriteTopic(const QString &folder, const QString &name, const QByteArray &bytes) {
  QFile file(folder + '/' + name);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QStringList PaneLines(const QPlainTextEdit *pane) {
  const QString text = pane->toPlainText();
  // An empty pane gives an empty list rather than one empty line, so it compares equal to
  // QStringList{}.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

QTreeWidgetItem *FindItem(QTreeWidget *tree, const QString &text) {
  const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  // Returns null unless exactly one item matches, so a title that appears twice makes Select fail.
  return found.size() == 1 ? found.front() : nullptr;
}

// Every topic file a viewer in any language can read, each holding its own
// name, so a pane shows which file was read.
void WriteAllTopics(const QString &folder) {
  for (const char *suffix : {"e", "fr", "d", "ita", "es", "r"}) {
    QStringList names = {QStringLiteral("c%1.tkv").arg(suffix), QStringLiteral("l%1.tkv").arg(suffix)};
    // For each language: the contact file c, the licence file l and files 1 to 14; French, for
    // example, gives cfr.tkv, lfr.tkv and 1fr.tkv to 14fr.tkv.
    for (int number = 1; number <= 14; ++number) names << QStringLiteral("%1%2.tkv").arg(number).arg(suffix);
    for (const QString &name : names) WriteTopic(folder, name, name.toLatin1() + "\n");
  }
  // Romanian has no licence file of its own, so a Romanian viewer that shows its licence must be
  // reading le.tkv.
  QFile::remove(folder + "/lr.tkv");
}

}  // namespace

class HelpViewerDialogTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir topics_;
  std::vector<Message> messages_;

  // messages_ is cleared first, so each check of it sees only this dialog's calls.
  std::unique_ptr<HelpViewerDialog> MakeDialog(int language, const std::string &folder) {
    messages_.clear();
    auto dialog = std::make_unique<HelpViewerDialog>(
        HelpSettings{language, folder}, [this](const QString &text, bool warning) { messages_.push_back({text, warning}); });
    return dialog;
  }
  std::unique_ptr<HelpViewerDialog> MakeDialog(int language) {
    // The folder ends in a slash because the viewer appends file names to it directly.
    return MakeDialog(language, topics_.path().toStdString() + "/");
  }
  static void Select(HelpViewerDialog &dialog, const QString &title) {
    QTreeWidgetItem *item = FindItem(dialog.Tree(), title);
    QVERIFY2(item, qPrintable(title));
    // Changing the current item emits currentItemChanged, which runs the viewer's handler before
    // this returns.
    dialog.Tree()->setCurrentItem(item);
  }
  static bool TextLayout(const HelpViewerDialog &dialog) {
    // isVisibleTo looks only at the widgets' own flags, so these checks hold even though the
    // dialog is never shown.
    return dialog.TextPane()->isVisibleTo(&dialog) && !dialog.CaptionPane()->isVisibleTo(&dialog) &&
           !dialog.PictureButton()->isVisibleTo(&dialog);
  }
  static bool PictureLayout(const HelpViewerDialog &dialog) {
    return !dialog.TextPane()->isVisibleTo(&dialog) && dialog.CaptionPane()->isVisibleTo(&dialog) &&
           dialog.PictureButton()->isVisibleTo(&dialog);
  }

 private slots:
  void initTestCase() {
    QVERIFY(topics_.isValid());
    // Written once for every slot; slots that need other contents use folders of their own.
    WriteAllTopics(topics_.path());
  }

  void startsInTheLanguageOfTheSettings_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("english") << 1 << "Help" << "Exit" << QStringList{"Overview", "Operation", "How to", "Order"};
    QTest::newRow("french") << 2 << "Aide" << "Sortie"
                            << QStringList{"Vue d'ensemble", "Opération", "Comment à", "Ordre."};
    QTest::newRow("german") << 3 << "Hilfe" << "Exit" << QStringList{"Überblick", "Betrieb", "Wie zu", "Contact"};
    QTest::newRow("italian") << 4 << "Aiuto" << "Fine"
                             << QStringList{"Descrizione", "Funzionamento", "Come a", "Contact"};
    QTest::newRow("spanish") << 5 << "Ayuda" << "Salir"
                             << QStringList{"Descripción", "Operación", "Cómo a", "Contact"};
    QTest::newRow("romanian") << 6 << "Ajutor" << "Iesire"
                              << QStringList{"Generalitati", "Operatiuni", "Cum sa", "Comanda"};
    // Languages 0 and 9 fall back to English in the constructor.
    QTest::newRow("zero-reads-english") << 0 << "Help" << "Exit"
                                        << QStringList{"Overview", "Operation", "How to", "Order"};
    QTest::newRow("nine-reads-english") << 9 << "Help" << "Exit"
                                        << QStringList{"Overview", "Operation", "How to", "Order"};
  }
  void startsInTheLanguageOfTheSettings() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, exit);
    QFETCH(QStringList, groups);
    const auto dialog = MakeDialog(language);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->ExitButton()->text(), exit);
    QTreeWidgetItem *root = dialog->RootItem();
    QCOMPARE(dialog->Tree()->topLevelItemCount(), 1);
    QCOMPARE(root->text(0), QStringLiteral("Tekvora OrlamoRecovery"));
    QStringList shown;
    for (int i = 0; i < root->childCount(); ++i) shown << root->child(i)->text(0);
    QCOMPARE(shown, groups);
    // Three, four (with the safe-mode topic), seven and two topics.
    const QList<int> sizes = {root->child(0)->childCount(), root->child(1)->childCount(),
                              root->child(2)->childCount(), root->child(3)->childCount()};
    QCOMPARE(sizes, (QList<int>{3, 4, 7, 2}));
    // The tree starts collapsed, and both the root and a topic carry images from the list.
    QVERIFY(!root->isExpanded());
    QVERIFY(!root->icon(0).isNull());
    QVERIFY(!root->child(2)->child(0)->icon(0).isNull());
    // Before any selection the text pane holds only the root's title, and no file has been loaded.
    QCOMPARE(PaneLines(dialog->TextPane()), QStringList{"Tekvora OrlamoRecovery"});
    QVERIFY(TextLayout(*dialog));
    QCOMPARE(dialog->CurrentFileNumber(), 0);
    QVERIFY(messages_.empty());
  }

  // Each row gives a title, the file whose name the pane must then show, and the expected picture.
  // Titles must match exactly, so the Italian rows with and without two trailing blanks reach
  // different items and files.
  void selectingATopicShowsItsFileInItsLayout_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("picture");  // 0: text layout
    QTest::newRow("en-text") << 1 << "About this technology" << "1e.tkv" << 0;
    QTest::newRow("en-first-picture") << 1 << "Choose Safe Mode or Normal Mode" << "7e.tkv" << 148;
    QTest::newRow("en-select-disk-one-higher") << 1 << "Select Disk" << "9e.tkv" << 149;
    QTest::newRow("en-set-language") << 1 << "Set language" << "14e.tkv" << 154;
    QTest::newRow("en-safe-mode-topic") << 1 << "What Safe Mode stand for" << "8e.tkv" << 0;
    QTest::newRow("fr-select-disk") << 2 << "Balayage et réparation" << "8fr.tkv" << 149;
    QTest::newRow("fr-trailing-blank") << 2 << "Au sujet de cette technologie " << "1fr.tkv" << 0;
    QTest::newRow("de-contact-topic") << 3 << "Tekvora" << "cd.tkv" << 0;
    QTest::newRow("it-row-9-two-blanks") << 4 << "Inizio esplorazione  " << "5ita.tkv" << 0;
    QTest::newRow("it-row-14") << 4 << "Inizio esplorazione" << "9ita.tkv" << 150;
    QTest::newRow("es-range") << 5 << "Sistema gama de la exploración" << "11es.tkv" << 152;
    QTest::newRow("ro-licence-is-english") << 6 << "Licenta" << "le.tkv" << 0;
    QTest::newRow("ro-safe-mode-topic") << 6 << "Ce este Safe Mode si Normal Mode" << "14r.tkv" << 0;
  }
  void selectingATopicShowsItsFileInItsLayout() {
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(int, picture);
    const auto dialog = MakeDialog(language);
    Select(*dialog, title);
    // Picture topics put their file in the caption pane, text topics in the text pane.
    if (picture == 0) {
      QVERIFY(TextLayout(*dialog));
      QCOMPARE(PaneLines(dialog->TextPane()), QStringList{file});
    } else {
      QVERIFY(PictureLayout(*dialog));
      QCOMPARE(dialog->ShownPicture(), picture);
      QVERIFY(!dialog->PictureButton()->icon().isNull());
      QCOMPARE(PaneLines(dialog->CaptionPane()), QStringList{file});
    }
    QVERIFY(messages_.empty());
  }

  void rootAndGroupsLeaveEverythingAsItWas() {
    const auto dialog = MakeDialog(1);
    Select(*dialog, "Select Disk");
    // After Select Disk, root and group items are not topics, so each one leaves picture 149, file
    // number 8 and the caption text 9e.tkv in place.
    for (const char *title : {"Tekvora OrlamoRecovery", "Overview", "How to", "Order"}) {
      Select(*dialog, title);
      QVERIFY(PictureLayout(*dialog));
      QCOMPARE(dialog->ShownPicture(), 149);
      QCOMPARE(dialog->CurrentFileNumber(), 8);
      QCOMPARE(PaneLines(dialog->CaptionPane()), QStringList{"9e.tkv"});
    }
  }

  void layoutsSwitchBetweenTopics() {
    const auto dialog = MakeDialog(1);
    // Walks text, picture, another picture, then text again, covering both switches and a move
    // between two picture topics.
    Select(*dialog, "General description");
    QVERIFY(TextLayout(*dialog));
    Select(*dialog, "Scan and Recover");
    QVERIFY(PictureLayout(*dialog));
    QCOMPARE(dialog->ShownPicture(), 150);
    Select(*dialog, "Stop Process in progress");
    QVERIFY(PictureLayout(*dialog));
    QCOMPARE(dialog->ShownPicture(), 151);
    QCOMPARE(PaneLines(dialog->CaptionPane()), QStringList{"11e.tkv"});
    Select(*dialog, "Licence agreement");
    QVERIFY(TextLayout(*dialog));
    // Licence and system requirements follow each other in the text layout, and the second
    // replaces the first rather than adding to it.
    QCOMPARE(PaneLines(dialog->TextPane()), QStringList{"le.tkv"});
    Select(*dialog, "System requirments");
    QCOMPARE(PaneLines(dialog->TextPane()), QStringList{"3e.tkv"});
  }

  void aMissingFileIsReportedForItsPaneAndTheNextSelectionWorks() {
    QTemporaryDir sparse;
    // Only two files exist, one for a text topic and one for a picture topic, so each pane meets
    // both a missing file and a present one.
    WriteTopic(sparse.path(), "2e.tkv", "general\n");
    WriteTopic(sparse.path(), "10e.tkv", "scan\n");
    const auto dialog = MakeDialog(1, sparse.path().toStdString() + "/");
    Select(*dialog, "About this technology");
    QCOMPARE(messages_.size(), size_t{1});
    QCOMPARE(messages_[0].text, QStringLiteral(" Info file missing:Contact vendor"));
    QVERIFY(TextLayout(*dialog));
    QVERIFY(dialog->TextPane()->toPlainText().isEmpty());
    Select(*dialog, "General description");
    QCOMPARE(PaneLines(dialog->TextPane()), QStringList{"general"});

    Select(*dialog, "Select Disk");
    QCOMPARE(messages_.size(), size_t{2});
    QCOMPARE(messages_[1].text, QStringLiteral("Info file missing:Contact vendor"));
    QVERIFY(PictureLayout(*dialog));
    QCOMPARE(dialog->ShownPicture(), 149);
    QVERIFY(dialog->CaptionPane()->toPlainText().isEmpty());
    Select(*dialog, "Scan and Recover");
    QCOMPARE(PaneLines(dialog->CaptionPane()), QStringList{"scan"});
    // A successful load adds no message, so the count stays at two.
    QCOMPARE(messages_.size(), size_t{2});
  }

  void paneShowsTheFileLineByLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    // Leading empty lines, including one ending in a carriage return, are not shown, while empty
    // lines after text are.
    QTest::newRow("leading-empty-lines-do-not-show") << QByteArray("\n\r\n\nfirst\n\nlast\n")
                                                     << QStringList{"first", "", "last"};
    // A 300-character line is shown as pieces of 119, 119 and 62 characters.
    QTest::newRow("300-character-line") << QByteArray(119, 'a') + QByteArray(119, 'b') + QByteArray(62, 'c') + "\n"
                                        << QStringList{QString(119, 'a'), QString(119, 'b'), QString(62, 'c')};
    QTest::newRow("last-line-without-line-end") << QByteArray("one\ntwo") << QStringList{"one", "two"};
    QTest::newRow("last-line-with-line-end") << QByteArray("one\ntwo\n") << QStringList{"one", "two"};
    QTest::newRow("empty-file") << QByteArray() << QStringList{};
    // The windows-1252 row expects that code page; in the next row the undefined byte and the NUL
    // each show as U+FFFD.
    QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF" "e \x80 \x93x\x94\n")
                                  << QStringList{QString::fromUtf8("Größe € “x”")};
    QTest::newRow("undefined-bytes-and-nul") << QByteArray("a\x81" "b\0c\n", 6)
                                             << QStringList{QString::fromUtf8("a\uFFFDb\uFFFDc")};
  }
  void paneShowsTheFileLineByLine() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    WriteTopic(folder.path(), "3e.tkv", file);
    // The same bytes go into a text-pane file and a caption-pane file, so both panes are held to
    // the same line rules.
    WriteTopic(folder.path(), "12e.tkv", file);
    const auto dialog = MakeDialog(1, folder.path().toStdString() + "/");
    Select(*dialog, "System requirments");
    QCOMPARE(PaneLines(dialog->TextPane()), lines);
    Select(*dialog, "Set the scan range");
    QCOMPARE(PaneLines(dialog->CaptionPane()), lines);
    QVERIFY(messages_.empty());
  }

  void aPathTooLongIsReportedNotOpened() {
    // 5000 x characters in the folder push the path past the longest the system can open, so the
    // viewer reports it instead of opening it.
    const std::string folder = topics_.path().toStdString() + "/" + std::string(5000, 'x') + "/";
    const auto dialog = MakeDialog(1, folder);
    Select(*dialog, "Help");
    QCOMPARE(messages_.size(), size_t{1});
    QVERIFY(messages_[0].text.contains("too long"));
    QVERIFY(dialog->CaptionPane()->toPlainText().isEmpty());
  }

  // The whole start: settings file, decoded folder, language.
  void startsFromTheSettingsFile_data() {
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("storedLanguage");
    QTest::addColumn<bool>("doubledBackslashes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("licenceTitle");
    QTest::newRow("no-settings-file") << false << 0 << false << "Help" << "Licence agreement";
    QTest::newRow("language-6") << true << 6 << false << "Ajutor" << "Licenta";
    QTest::newRow("folder-with-doubled-backslashes") << true << 2 << true << "Aide" << "Licence agreement";
  }
  void startsFromTheSettingsFile() {
    QFETCH(bool, withFile);
    QFETCH(int, storedLanguage);
    QFETCH(bool, doubledBackslashes);
    QFETCH(QString, caption);
    QFETCH(QString, licenceTitle);
    QTemporaryDir system;
    // Points the settings lookup at this temporary folder.
    qputenv(kSystemDirVariable, system.path().toLocal8Bit());
    // A folder whose name holds a backslash, as a Windows-style path would.
    const QString folder = system.path() + (doubledBackslashes ? "/in\\stall/" : "/install/");
    QVERIFY(QDir().mkpath(folder));
    WriteAllTopics(folder);
    if (withFile) {
      // The installer record stores the folder encoded; a backslash in the name is held doubled in
      // the stored field, and the load must turn it back into one.
      const InstallerRecordResult record = MakeInstallerSettingsRecord(storedLanguage, folder.toStdString());
      QVERIFY(record.ok);
      if (doubledBackslashes) QVERIFY(std::string(record.record.installFolder.data()).find("\\\\") != std::string::npos);
      QVERIFY(WriteSettingsRecord(system.path().toStdString() + "/" + kSettingsFileName, record.record).ok());
    }
    std::vector<std::string> reported;
    const HelpSettings settings = LoadHelpSettings([&](std::string_view text) { reported.emplace_back(text); });
    // Unset right after the load so that later slots do not read this folder's settings.
    qunsetenv(kSystemDirVariable);
    // Without a file, the open error is the only report.
    QCOMPARE(reported.size(), withFile ? size_t{0} : size_t{1});
    const auto dialog = MakeDialog(settings.language, settings.topicFolder);
    QCOMPARE(dialog->windowTitle(), caption);
    Select(*dialog, licenceTitle);
    // Without a file the folder is empty and topic names are used bare, so only the caption is
    // checked.
    if (withFile) {
      QVERIFY(messages_.empty());
      QVERIFY(!dialog->TextPane()->toPlainText().isEmpty());
    }
  }

  void draggingAnItemShowsItAndAMoveDeletesIt_data() {
    QTest::addColumn<int>("targetAction");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("move-deletes") << int(Qt::MoveAction) << true;
    QTest::newRow("copy-keeps") << int(Qt::CopyAction) << false;
    QTest::newRow("refused-keeps") << int(Qt::IgnoreAction) << false;
  }
  void draggingAnItemShowsItAndAMoveDeletesIt() {
    QFETCH(int, targetAction);
    QFETCH(bool, deleted);
    const auto dialog = MakeDialog(1);
    DragTreeCtrl *tree = dialog->Tree();
    QTreeWidgetItem *item = FindItem(tree, "Scan and Recover");
    QTreeWidgetItem *group = item->parent();
    const int before = group->childCount();
    bool highlightedDuringDrag = false;
    bool shownDuringDrag = false;
    Qt::DropActions offered;
    QStringList formats{"unset"};
    // The runner is called in place of running the drag; it records what the tree shows meanwhile
    // and returns the row's drop action.
    tree->SetDragRunner([&](QDrag &drag, Qt::DropActions actions) {
      highlightedDuringDrag = tree->DropHighlighted() == item;
      shownDuringDrag = dialog->ShownPicture() == 150 && tree->currentItem() == item;
      offered = actions;
      formats = drag.mimeData()->formats();
      return Qt::DropAction(targetAction);
    });
    // BeginDrag selects and highlights the item, runs the drag, then clears the highlight and
    // removes the item only on a move.
    tree->BeginDrag(item);
    QVERIFY(highlightedDuringDrag);
    QVERIFY(shownDuringDrag);
    // All three actions are offered, and the drag carries no data formats.
    QCOMPARE(offered, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    QVERIFY(formats.isEmpty());
    QCOMPARE(tree->DropHighlighted(), nullptr);
    QCOMPARE(group->childCount(), deleted ? before - 1 : before);
    QCOMPARE(FindItem(tree, "Scan and Recover") == nullptr, deleted);
  }

  void draggingAGroupTakesItsTopicsAlong() {
    const auto dialog = MakeDialog(1);
    DragTreeCtrl *tree = dialog->Tree();
    tree->SetDragRunner([](QDrag &, Qt::DropActions) { return Qt::MoveAction; });
    tree->BeginDrag(FindItem(tree, "How to"));
    // Moving the How to group removes it together with its topics, leaving three groups and no
    // Select Disk item.
    QCOMPARE(dialog->RootItem()->childCount(), 3);
    QCOMPARE(FindItem(tree, "Select Disk"), nullptr);
  }

  void paintsTheBackgroundAndTheTreeColour() {
    const auto dialog = MakeDialog(1);
    dialog->show();
    const QImage window = dialog->grab().toImage();
    const QImage background(QStringLiteral(":/help/145.png"));
    QVERIFY(!background.isNull());
    // At these points, which lie inside both the 516 x 367 window and the 525 x 369 image, the
    // window must match the background image pixel for pixel.
    for (const QPoint &at : {QPoint(3, 3), QPoint(5, 300), QPoint(200, 20)}) {
      QCOMPARE(window.pixelColor(at), background.pixelColor(at));
    }
    QTreeWidget *tree = dialog->Tree();
    const QImage treeImage = tree->viewport()->grab().toImage();
    // A point near the bottom right of the viewport lies below the collapsed tree's single item,
    // so it shows the base colour.
    const QPoint empty(tree->viewport()->width() - 3, tree->viewport()->height() - 3);
    QCOMPARE(treeImage.pixelColor(empty), QColor(167, 189, 186));
  }

  void aboutCommandOpensTheAboutBox() {
    const auto dialog = MakeDialog(1);
    QString title;
    QString name;
    // The zero-delay timer fires inside the About box's own event loop, reads its title and label,
    // then accepts it so that exec returns.
    QTimer::singleShot(0, [&] {
      auto *about = qobject_cast<HelpAboutDialog *>(QApplication::activeModalWidget());
      if (!about) return;
      title = about->windowTitle();
      name = about->findChild<QLabel *>("name")->text();
      about->accept();
    });
    // The low bits 0x3 are set to show that they are ignored.
    dialog->OnSysCommand(HelpViewerDialog::kAboutCommand | 0x3);
    QCOMPARE(title, QStringLiteral("About..."));
    QCOMPARE(name, QStringLiteral("Help : VKR"));

    bool opened = false;
    QTimer::singleShot(0, [&] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        opened = true;
        modal->close();
      }
    });
    dialog->OnSysCommand(0xF060);  // close
    // Runs the pending timer, which would find and close any modal window that had opened.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
  }

  void messagesAreCaptionedWithTheProgramName_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<int>("icon");
    // A warning shows the warning icon, and a plain message shows none.
    QTest::newRow("warning") << true << int(QMessageBox::Warning);
    QTest::newRow("plain") << false << int(QMessageBox::NoIcon);
  }
  void messagesAreCaptionedWithTheProgramName() {
    QFETCH(bool, warning);
    QFETCH(int, icon);
    QString title;
    QString text;
    int shownIcon = -1;
    QTimer::singleShot(0, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      shownIcon = box->icon();
      box->accept();
    });
    // ModalHelpMessageBox shows the box modally; the timer reads its caption, text and icon, then
    // accepts it.
    ModalHelpMessageBox(nullptr)(" Info file missing:Contact vendor", warning);
    QCOMPARE(title, QStringLiteral("Help"));
    QCOMPARE(text, QStringLiteral(" Info file missing:Contact vendor"));
    QCOMPARE(shownIcon, icon);
  }

  // A language's own screenshot where there is one, the shared picture else.
  void pictureTopicsShowTheirLanguagesPicture_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("en-select-disk") << 1 << "Select Disk" << "e";
    QTest::newRow("fr-select-disk") << 2 << "Balayage et réparation" << "fr";
    QTest::newRow("ro-set-language") << 6 << "Seteaza limba" << "r";
  }
  void pictureTopicsShowTheirLanguagesPicture() {
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    const auto dialog = MakeDialog(language);
    Select(*dialog, title);
    // The expected image follows the viewer's rule: the language's own picture if that resource
    // exists, else the shared one.
    const int picture = dialog->ShownPicture();
    const QString own = QStringLiteral(":/help/%1/%2.png").arg(suffix).arg(picture);
    const QImage expected(QFile::exists(own) ? own : QStringLiteral(":/help/%1.png").arg(picture));
    const QPushButton *button = dialog->PictureButton();
    // The icon is rendered at the button's icon size and converted to the expected image's format,
    // so the comparison is like for like.
    const QImage shown = button->icon().pixmap(button->iconSize()).toImage().convertToFormat(expected.format());
    QCOMPARE(shown, expected);
  }

  void exitEnterAndEscapeCloseTheViewer_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("exit-button") << "exit";
    QTest::newRow("enter") << "enter";
    QTest::newRow("escape") << "escape";
  }
  void exitEnterAndEscapeCloseTheViewer() {
    QFETCH(QString, how);
    const auto dialog = MakeDialog(1);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    // Focus goes to the text pane so that Enter and Escape reach the dialog through a child
    // widget.
    dialog->TextPane()->setFocus();
    if (how == "exit") QTest::mouseClick(dialog->ExitButton(), Qt::LeftButton);
    if (how == "enter") QTest::keyClick(dialog.get(), Qt::Key_Return);
    if (how == "escape") QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Exit and Enter accept, Escape rejects, and each one hides the dialog.
    QVERIFY(!dialog->isVisible());
  }

  // Each image is its 16 x 16 cell of the strip; black shows the tree through.
  void treeImagesAreCutFromTheirStrips() {
    QTemporaryDir folder;
    const QString first = folder.filePath("first.png");
    const QString second = folder.filePath("second.png");
    // Each strip is 3 x 3 cells of 16 pixels, with one coloured pixel at (5, 7) in each top-row
    // cell.
    QImage strip(48, 48, QImage::Format_RGB32);
    strip.fill(Qt::black);
    const QColor cells[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) strip.setPixelColor(i * 16 + 5, 7, cells[i]);
    QVERIFY(strip.save(first));
    strip.fill(Qt::white);
    QVERIFY(strip.save(second));

    const std::optional<std::vector<QPixmap>> images = LoadTreeImages(first, second);
    QVERIFY(images);
    QCOMPARE(images->size(), size_t{6});
    for (int i = 0; i < 3; ++i) {
      const QImage image = (*images)[i].toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(image.size(), QSize(16, 16));
      QCOMPARE(image.pixelColor(5, 7), cells[i]);
      // Black on the first strip becomes fully transparent.
      QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
    // White on the second strip stays opaque, and its cells follow the first strip's three.
    QCOMPARE((*images)[3].toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(0, 0), QColor(Qt::white));

    // A missing file or, next, a strip cut to 47 x 16 makes loading fail.
    QVERIFY(!LoadTreeImages(first, folder.filePath("missing.png")));
    QVERIFY(strip.copy(0, 0, 47, 16).save(second));
    QVERIFY(!LoadTreeImages(first, second));
  }

  // Pictures at the sizes the window is laid out for.
  void picturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tree-groups") << ":/help/129.png" << QSize(48, 48);
    QTest::newRow("tree-topics") << ":/help/131.png" << QSize(48, 48);
    QTest::newRow("background") << ":/help/145.png" << QSize(525, 369);
    // All seven how-to pictures, 148 to 154, share one size.
    for (int number = 148; number <= 154; ++number) {
      QTest::addRow("how-to-%d", number) << QStringLiteral(":/help/%1.png").arg(number) << QSize(331, 169);
    }
  }
  void picturesHaveTheirSizes() {
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QCOMPARE(QImage(resource).size(), size);
  }

  void layoutFollowsTheDialogUnits() {
    const auto dialog = MakeDialog(1);
    // 344 x 226 dialog units come out as 516 x 367 pixels, and the Exit button's 286, 7, 55, 13 as
    // 429, 11, 82, 21.
    QCOMPARE(dialog->size(), QSize(516, 367));
    QCOMPARE(dialog->ExitButton()->geometry(), QRect(429, 11, 82, 21));
    QCOMPARE(dialog->Tree()->geometry(), QRect(10, 45, 165, 282));
    QCOMPARE(dialog->TextPane()->geometry(), QRect(175, 45, 336, 282));
    // The picture button and caption pane stack to cover the text pane exactly: 45 + 172 = 217,
    // and 217 + 110 = 327 = 45 + 282.
    QCOMPARE(dialog->PictureButton()->geometry(), QRect(175, 45, 336, 172));
    QCOMPARE(dialog->CaptionPane()->geometry(), QRect(175, 217, 336, 110));
  }
};

// QTEST_MAIN supplies main with the QApplication the widgets need.
QTEST_MAIN(HelpViewerDialogTest)
#include "help_viewer_dialog_test.moc"
