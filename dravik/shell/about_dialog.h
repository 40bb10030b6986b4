#pragma once
// The About box: a picture without caption bar, the product text scrolling
// through it in the language of the settings file, and a link to the
// vendor's web site. Opening it repairs a missing or damaged settings file.

#include <QDialog>
#include <QPixmap>
#include <optional>

#include "common/message_sink.h"

class QPushButton;

namespace orlamo {

class CScrollHotStatic;
class LinkStatic;

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget *owner = nullptr);

  // Reads the language from the settings file, writing the default record
  // first when the file is missing or fails its check, and fills the text.
  // Messages go to `sink`. An exit code when the default record cannot be
  // written: the program ends then.
  std::optional<int> Prepare(const MessageSink &sink);

  int Language() const { return language_; }
  CScrollHotStatic *ScrollText() const { return scroll_; }
  LinkStatic *Link() const { return link_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void FillText();

  int language_ = 1;
  QPixmap background_;
  CScrollHotStatic *scroll_ = nullptr;
  LinkStatic *link_ = nullptr;
  QPushButton *ok_ = nullptr;
};

}  // namespace orlamo
