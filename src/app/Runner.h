#pragma once
#include "app/Options.h"

namespace app {

// Runs the game as the options say; returns the process exit code. Content errors end the
// run with one line on stderr and exit code 1.
int Run(const Options& options);

}  // namespace app
