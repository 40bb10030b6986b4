/*
 * Sets one application-wide palette with a separate colour for each role the tests read, including
 * disabled WindowText. Tests call it from initTestCase, before any widget is built or any expected
 * colour is read from QApplication::palette().
 */
#pragma once
// An application palette whose roles all differ, so a pixel shows which
// system colour a control painted.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace orlamo::test {

inline void UseDistinctPalette() {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(200, 190, 180));
  palette.setColor(QPalette::ButtonText, QColor(10, 20, 30));
  palette.setColor(QPalette::Light, QColor(250, 245, 240));
  palette.setColor(QPalette::Midlight, QColor(225, 215, 205));
  palette.setColor(QPalette::Dark, QColor(120, 110, 100));
  palette.setColor(QPalette::Shadow, QColor(30, 40, 51));
  palette.setColor(QPalette::Highlight, QColor(40, 90, 200));
  palette.setColor(QPalette::HighlightedText, QColor(255, 255, 250));
  palette.setColor(QPalette::Window, QColor(220, 225, 230));
  palette.setColor(QPalette::WindowText, QColor(5, 5, 60));
  palette.setColor(QPalette::ToolTipText, QColor(60, 0, 0));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 140, 160));
  QApplication::setPalette(palette);
}

}  // namespace orlamo::test
