/*
 * Parses the command line, answers a bad one with the usage and exit code 2, and otherwise hands
 * the options to the headless or the windowed runner.
 */
#include "app/Host.h"

#include <iostream>

#include "app/HeadlessHost.h"
#include "app/HostOptions.h"

namespace bt {

int RunHost(int argc, char** argv, const WindowRunner& runWindow) {
    std::string error;
    auto options = ParseHostOptions(argc, argv, error);
    if (!options) {
        std::cerr << "brisktide: " << error << '\n' << HostUsage();
        return 2;
    }
    if (options->help) {
        std::cout << HostUsage();
        return 0;
    }
    if (options->headless || !runWindow) return RunHeadless(*options);
    return runWindow(*options);
}

}  // namespace bt
