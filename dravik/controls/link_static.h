#pragma once
// A text link: link colours, underline, hover colour, hand cursor, tool tip;
// a click opens the vendor web site.

#include <QColor>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "dravik/controls/url_launcher.h"

namespace orlamo {

class LinkStatic : public QLabel {
  Q_OBJECT

 public:
  // The vendor web site: what a click opens, the tool tip and the text of a
  // link that has none.
  static const QString &VendorAddress();

  static constexpr int kUnderlineHover = -1;
  static constexpr int kUnderlineNever = 0;
  static constexpr int kUnderlineAlways = 1;
  static constexpr int kLeaveCheckMs = 10;

  static constexpr QRgb kLinkColor = qRgb(0, 0, 238);
  static constexpr QRgb kVisitedColor = qRgb(85, 26, 139);
  static constexpr QRgb kHoverColor = qRgb(255, 0, 0);

  explicit LinkStatic(QWidget *parent = nullptr);

  // Stores the address and fits the control to its text.
  void SetURL(const QString &url);
  QString URL() const { return url_; }
  void SetVisited(bool visited);
  bool Visited() const { return visited_; }
  void SetUnderline(int mode);
  int Underline() const { return underlineMode_; }
  void SetAdjustToFit(bool adjust) { adjustToFit_ = adjust; }

  // Resizes the control to hold its text exactly, keeping the edge (or the
  // centre) that its alignment names.
  void AdjustToFit();

  bool IsOver() const { return over_; }
  bool IsUnderlined() const { return underlined_; }
  QColor CurrentTextColor() const;

  UrlLauncher &Launcher() { return launcher_; }
  // Where the mouse is now, in global coordinates.
  void SetCursorProbe(std::function<QPoint()> probe) { cursorProbe_ = std::move(probe); }
  // Shows a failure text to the user.
  void SetErrorReporter(std::function<void(const QString &)> report) {
    reportError_ = std::move(report);
  }

 public slots:
  // The leave check of the running timer: ends the hover state once the
  // mouse is outside.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void OnClicked();
  QFont UnderlineFont() const;

  bool over_ = false;
  bool visited_ = false;
  bool underlined_ = false;
  bool fitted_ = false;
  int underlineMode_ = kUnderlineHover;
  bool adjustToFit_ = true;
  QString url_;
  QTimer leaveTimer_;
  UrlLauncher launcher_;
  std::function<QPoint()> cursorProbe_;
  std::function<void(const QString &)> reportError_;
};

}  // namespace orlamo
