// The console on arbitrary bytes: the tokenizer on the first line, then the first lines run on
// a headless session with its save in memory (the save file has a target of its own). Lines
// that would run many frames or load a big scene are left out, so one input takes a few
// milliseconds, not a fifth of a second, and the test suite's inputs reach the commands.

#include <sstream>

#include "FuzzSupport.h"
#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/runtime/Assets.h"
#include "platform/services/InvariantText.h"

namespace {

// Frames or seconds beyond these make an input slow without reaching new code.
constexpr double kMaxFrames = 20;
constexpr double kMaxSeconds = 0.3;
constexpr int kMaxLines = 24;

// Loading the big scenes (the merge board, the fights, the tracks) takes a quarter of a second
// under the sanitizers; the scene target fuzzes their loader, the e2e scripts their play. Here
// the small scenes stand in, so the console's own code gets the inputs.
constexpr std::uintmax_t kMaxSceneBytes = 16 * 1024;

bool BigScene(const std::string& name) {
    auto path = bt::Assets::PathOf("scenes", name, ".json");
    std::error_code ec;
    return path && std::filesystem::file_size(*path, ec) > kMaxSceneBytes && !ec;
}

// Any word, so that `expect frames 99999 == ...` is cut too.
bool TooSlow(const std::vector<std::string>& words) {
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "scene" && BigScene(words[i + 1])) return true;
        if (words[i] != "frames" && words[i] != "wait") continue;
        auto amount = bt::InvariantText::ParseDouble(words[i + 1]);
        if (!amount || *amount > (words[i] == "frames" ? kMaxFrames : kMaxSeconds)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    std::string text(bt::fuzz::AsText(data, size));
    std::string error;
    (void)bt::Console::Tokenize(text.substr(0, text.find('\n')), error);

    bt::fuzz::Scratch().Clear();
    bt::HostOptions options;
    options.headless = true;
    options.saveInMemory = true;
    options.saveDir = bt::fuzz::Scratch().Path();  // analytics write their file here
    options.saveDirGiven = true;
    options.seed = 1;
    options.clock = "2026-01-01 12:00:00";
    bt::GameSession session(options);
    bt::Console console(session);
    std::istringstream lines(text);
    std::string line;
    for (int n = 0; n < kMaxLines && std::getline(lines, line); ++n) {
        std::string tokenError;
        auto words = bt::Console::Tokenize(line, tokenError);
        if (!words || TooSlow(*words)) continue;
        if (!words->empty() && (*words)[0] == "app" && words->size() > 1 && (*words)[1] == "quit") {
            break;
        }
        (void)console.RunLine(line, error);
    }
    return 0;
}
