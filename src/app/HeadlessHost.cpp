/*
 * Builds one session with a console over it, opens the scene the options name, then feeds the
 * console a script or standard input and returns its code through WithSaveOutcome, or 2 for an
 * unusable option or script.
 */
#include "app/HeadlessHost.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/ConsoleInput.h"
#include "app/GameSession.h"
#include "app/SaveOutcome.h"
#include "app/StopSignals.h"
#include "platform/services/Log.h"

namespace bt {
int RunHeadless(const HostOptions& options) {
    StopSignals::Install();
    GameSession session(options);
    if (!session.ok()) return 2;
    Console console(session);
    if (options.scene) {
        std::string error;
        if (!console.RunLine("scene " + *options.scene, error)) {
            Log::Error(error);
            return WithSaveOutcome(session, 1);
        }
    }
    if (options.script) {
        std::ifstream in(*options.script);
        // Opening a directory as a stream can succeed on Linux, so the stream's state alone could
        // let one through as an empty script.
        if (!in || std::filesystem::is_directory(*options.script)) {
            Log::Error("cannot read script " + *options.script);
            return 2;
        }
        return WithSaveOutcome(session, console.Run(in));
    }
    ConsoleInput input(STDIN_FILENO);
    std::istream stdinLines(&input);
    return WithSaveOutcome(session, console.Run(stdinLines));
}

}  // namespace bt
