#pragma once

#include "app/options.h"

namespace app {

enum ExitStatus { kExitOk = 0, kExitScriptFailed = 1, kExitUsage = 2, kExitSceneFailed = 3 };

// Sets up the engine from the options, loads the first scene and runs the frame loop (or replays
// the play script) until the game quits or a limit is reached. Returns the exit status.
int runGame(const Options& options);

} // namespace app
