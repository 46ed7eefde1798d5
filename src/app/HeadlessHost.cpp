#include "app/HeadlessHost.h"

#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/services/Log.h"

namespace bt {

int RunHeadless(const HostOptions& options) {
    GameSession session(options);
    if (!session.ok()) return 2;
    Console console(session);
    if (options.scene) {
        std::string error;
        if (!console.RunLine("scene " + *options.scene, error)) {
            Log::Error(error);
            return 1;
        }
    }
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
            Log::Error("cannot read script " + *options.script);
            return 2;
        }
        return console.Run(in);
    }
    return console.Run(std::cin);
}

}  // namespace bt
