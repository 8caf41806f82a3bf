#pragma once
// What the scripted runs through the game executable share: playing a script on a test folder's
// data folder, the bot's own lines of a run, and the first minute every new player plays.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::e2e {

// Writes `script` to `dir / name` and plays it headless on the data folder `dir / "data"`, with
// every tutorial step recorded as done before the first scene (--tutorials done).
testkit::ProcessResult Play(const testkit::TempDir& dir, const std::string& name, const std::string& script);
// The same with the tutorials as a new player meets them; `more` goes after the other options.
testkit::ProcessResult PlayWithTutorials(const testkit::TempDir& dir, const std::string& name,
                                         const std::string& script, const std::vector<std::string>& more = {});

// A colour in a shot the game wrote, and the share of pixels within 12 of it in the canvas
// rectangle (x0, y0)-(x1, y1), y upwards (the off-screen picture is the canvas at one pixel a
// unit), every second pixel of every second row.
struct Rgb {
  int r, g, b;
};
double Share(const std::filesystem::path& file, Rgb colour, int x0, int y0, int x1, int y1);

// The lines the bot prints for the integrator: its figures and how the run ended.
std::string BotLines(const std::string& output);

// From the title to the home screen of a player with a save.
inline const std::string kToHome =
    "wait 2\n"
    "expect scene Login\n"
    "tapname btnTitlePlay\n"
    "wait 5\n"
    "expect scene GamePlay\n";

// On the board just opened: the first chain merged into the toolbox on (2,5), as the drills
// teach it; then the toolbox selected and tapped twice, which drops its first two candles.
inline const std::string kFirstToolboxAndCandles =
    "dragcell 2 4 3 4\n"
    "wait 1\n"
    "dragcell 3 4 4 4\n"
    "wait 1\n"
    "dragcell 4 4 2 5\n"
    "wait 1\n"
    "expect cell 2 5 1_2_4\n"
    "tapcell 2 5\n"
    "wait 0.5\n"
    "tapcell 2 5\n"
    "wait 1\n"
    "tapcell 2 5\n"
    "wait 1\n";

}  // namespace lumidell::e2e
