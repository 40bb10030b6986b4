#pragma once
// Where shared code hands a message for the user: the caller shows it in
// its own way (a message box, a terminal line, a recording fake).

#include <functional>
#include <string_view>

namespace orlamo {

using MessageSink = std::function<void(std::string_view caption, std::string_view text)>;

}  // namespace orlamo
