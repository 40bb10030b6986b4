#pragma once
// How the help viewer shows a message: an OK box captioned with the
// program's name. Tests pass a recorder instead.

#include <QString>
#include <functional>

class QWidget;

namespace orlamo::help {

// `warning` asks for the exclamation icon.
using HelpMessageBox = std::function<void(const QString &text, bool warning)>;

inline constexpr char kProgramName[] = "Help";

// Modal boxes over `parent` (may be null).
HelpMessageBox ModalHelpMessageBox(QWidget *parent);

}  // namespace orlamo::help
