#pragma once

namespace orlamo {

// Lets the window handle one pending event during a long read; a terminal
// has nothing to do here.
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual void PumpOneMessage() = 0;
};

}  // namespace orlamo
