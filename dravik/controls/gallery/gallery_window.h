#pragma once
// A window that shows every skinned control with the sample pictures, so a
// person can try them.

#include <QMenu>
#include <QWidget>

#include "dravik/controls/bmp_menu.h"
#include "dravik/controls/bmp_menu_owner.h"

class QLabel;

namespace orlamo {

class CHoverButton;

class GalleryWindow : public QWidget, public BmpMenuOwner {
  Q_OBJECT

 public:
  explicit GalleryWindow(QWidget *parent = nullptr);

  // Shows the language menu under its button and returns at once.
  void OpenLanguageMenuWithoutWaiting();

  QWidget *OwnerWindow() const override { return const_cast<GalleryWindow *>(this); }
  void OnInitMenu(QMenu *menu) override;
  void OnInitMenuPopup(QMenu *menu) override;
  void OnEnterMenuLoop(QMenu *menu, QWidget *menuWindow) override;
  void OnMenuSelect(int item, unsigned flags, QMenu *menu) override;
  MenuCharAnswer OnMenuChar(QChar ch, QMenu *menu) override;
  void OnCommand(int id) override;
  void OnExitMenuLoop() override;

 private:
  CHoverButton *AddButton(QWidget *row, int bitmap, const QString &tip);
  void BuildLanguageMenu();
  void ShowLanguageMenu();
  QPoint LanguageMenuPoint() const;
  void Report(const QString &text);

  QMenu languageMenu_;
  QMenu sampleSubmenu_;
  CBmpMenu menuWindow_;
  CHoverButton *languageButton_ = nullptr;
  QLabel *status_ = nullptr;
  int language_ = 1;
};

}  // namespace orlamo
