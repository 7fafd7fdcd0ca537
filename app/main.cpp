// Puddle Panic: step the duck out of the balls' way.
#include <cstdio>

#include "app/Options.h"
#include "app/QuitSignal.h"
#include "app/Runner.h"

// Turns the command line into one run of the game; bad options exit with 2, while help and version
// print and exit 0 before anything of the game starts.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "puddle-panic: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("puddle-panic %s\n", PP_VERSION);
        return 0;
    }
    // Comes before the run, whose frame loop polls for a quit signal and then still finishes its
    // saves.
    installQuitSignals();
    return runGame(options);
}
