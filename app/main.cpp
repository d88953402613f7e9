/*
 * Turns the command line into options and then an exit status: a parse error goes to stderr, help
 * to stdout, and neither starts the engine.
 */
#include <cstdio>

#include "app/game.h"
#include "app/options.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "shawarma: %s\n", error->c_str());
        return app::kExitUsage;
    }
    const auto& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return app::kExitOk;
    }
    return app::runGame(options);
}
