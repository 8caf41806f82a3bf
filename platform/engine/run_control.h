#pragma once
// What the game may ask of the run it is part of. The app registers it on the World; tests that
// run a bare world leave it out, and a part that finds none simply cannot stop the run.

namespace lumidell::platform {

class IRunControl {
 public:
  virtual ~IRunControl() = default;
  // Ends the run after the current frame with `exitCode`. Nothing is saved at the end of a run
  // stopped with a code other than 0: it was stopped so that nothing would be changed.
  virtual void StopRun(int exitCode) = 0;
};

}  // namespace lumidell::platform
