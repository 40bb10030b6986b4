#pragma once
// Where the scrolling text block stands: it slides in from the bottom edge
// (phase 1, top offset T counting down to 0), then out over the top edge
// (phase 0, source offset O counting up to the height), and starts again.

namespace orlamo {

class ScrollState {
 public:
  static constexpr int kSlidingOut = 0;
  static constexpr int kSlidingIn = 1;

  // Turns a finished pass into the next one. `height` is the client height;
  // a height of 0 or less leaves the state alone.
  void Normalize(int height);
  // One pixel of movement while running.
  void Advance();

  void SetRunning(bool running) { running_ = running; }
  bool Running() const { return running_; }
  int Phase() const { return phase_; }
  int Top() const { return top_; }
  int Source() const { return source_; }

  // The rows of the drawn text shown this frame: copied from Source() to
  // Top(), CopyHeight(height) rows.
  int CopyHeight(int height) const;

 private:
  int phase_ = kSlidingOut;
  int top_ = 0;
  int source_ = 0;
  bool running_ = true;
  bool started_ = false;
};

}  // namespace orlamo
