/*
 * Turns argv into a HostOptions in one pass from left to right, starting from the struct's
 * defaults and a save folder taken from the environment. A flag stands alone or takes the next
 * argument as its value, and numbers are checked as they are read. The first problem ends the pass
 * with a message in error, so the caller gets a full set of options or none. A repeated flag keeps
 * its last value.
 */
#include "app/HostOptions.h"

#include <charconv>
#include <cstdlib>

#include "platform/services/InvariantText.h"

namespace bt {

std::filesystem::path DefaultSaveDir() {
    // An empty variable counts as unset; otherwise it would give the relative path "brisktide"
    // instead of falling through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brisktide";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brisktide";
    return std::filesystem::path(".") / "brisktide-save";
}

std::string HostUsage() {
    return "usage: brisktide [--headless [--script FILE] [--dt SECONDS]] [--save-dir DIR] [--seed "
           "N]\n"
           "                 [--culture NAME] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--remote-config "
           "FILE]\n"
           "                 [--ads FILE] [--scene NAME] [--screenshot FILE [--frames N]]\n";
}

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions o;
    o.saveDir = DefaultSaveDir();
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Moves the loop's own i forward, so the value is not read again as a flag. Whatever comes
        // next is taken, even with dashes: "--script --headless" makes "--headless" the script's
        // name.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--script" || flag == "--save-dir" || flag == "--seed" ||
                   flag == "--culture" || flag == "--clock" || flag == "--remote-config" ||
                   flag == "--ads" || flag == "--scene" || flag == "--screenshot" ||
                   flag == "--dt" || flag == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            if (flag == "--script")
                o.script = *v;
            else if (flag == "--save-dir")
                o.saveDir = *v, o.saveDirGiven = true;
            else if (flag == "--culture")
                o.culture = *v;
            else if (flag == "--clock")
                o.clock = *v;
            else if (flag == "--remote-config")
                o.remoteConfig = *v;
            else if (flag == "--ads")
                o.ads = *v;
            else if (flag == "--scene")
                o.scene = *v;
            else if (flag == "--screenshot")
                o.screenshot = *v;
            else if (flag == "--frames") {
                int frames = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
                // from_chars stops at the first character it cannot use without calling that an
                // error: "30x" gives 30 with p at the x. Comparing p with the end refuses it,
                // while ec covers text with no number and values too large for an int.
                if (ec != std::errc{} || p != v->data() + v->size() || frames < 1) {
                    error = "--frames wants a whole number above 0, not '" + *v + "'";
                    return std::nullopt;
                }
                o.screenshotFrames = frames;
            } else if (flag == "--seed") {
                unsigned seed = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
                // Zero is a valid seed. "-1" is refused, since from_chars takes no minus sign for
                // an unsigned type.
                if (ec != std::errc{} || p != v->data() + v->size()) {
                    error = "--seed wants a whole number, not '" + *v + "'";
                    return std::nullopt;
                }
                o.seed = seed;
            } else {
                auto dt = InvariantText::ParseDouble(*v);
                if (!dt || !(*dt > 0 && *dt <= 1)) {  // NaN fails both
                    error = "--dt wants seconds between 0 and 1, not '" + *v + "'";
                    return std::nullopt;
                }
                o.frameTime = static_cast<float>(*dt);
            }
        } else {
            error = "unknown option '" + flag + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace bt
