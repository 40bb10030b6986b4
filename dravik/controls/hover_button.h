#pragma once
// A push button whose face is one frame of a strip of three pictures:
// normal, pressed, mouse over.

#include <QPixmap>
#include <QPushButton>
#include <functional>

namespace orlamo {

class CHoverButton : public QPushButton {
  Q_OBJECT

 public:
  // Blocks the user-interface thread for the given milliseconds; the frame
  // changes pause briefly so the picture change is seen.
  using Pause = std::function<void(int milliseconds)>;

  static constexpr int kHoverPauseMs = 40;
  static constexpr int kPressedPauseMs = 80;

  explicit CHoverButton(QWidget *parent = nullptr);

  // Loads the strip from the bitmap resource of that number and resizes the
  // button to one frame. False, with no strip kept, when it cannot be loaded.
  bool LoadBitmap(int resourceId);
  bool LoadBitmapFile(const QString &path);

  // Empty text does nothing; a later call replaces the text.
  void SetToolTipText(const QString &text, bool activate = true);

  void SetPause(Pause pause);
  bool IsHover() const { return hover_; }
  QSize FrameSize() const { return frameSize_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  void SetHover(bool hover);

  bool hover_ = false;
  QSize frameSize_;
  QPixmap strip_;
  QString toolTipText_;
  Pause pause_;
};

}  // namespace orlamo
