#pragma once
// The images of the topic tree: strips of three 16 x 16 pictures whose
// black pixels are transparent.

#include <QPixmap>
#include <QString>
#include <optional>
#include <vector>

namespace orlamo::help {

constexpr int kTreeImageSize = 16;

// Images 0 to 2 from the first strip, 3 to 5 from the second; nothing when
// either picture is missing or too small to hold three images.
std::optional<std::vector<QPixmap>> LoadTreeImages(const QString &firstStrip, const QString &secondStrip);

}  // namespace orlamo::help
