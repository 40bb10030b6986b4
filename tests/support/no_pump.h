#pragma once

#include "dravik/disk/message_pump.h"

namespace orlamo::testing {

// No window, no events to handle.
struct NoPump final : MessagePump {
  void PumpOneMessage() override {}
};

}  // namespace orlamo::testing
