/*
 * Turns a soak plan into a list of console lines, using random draws from one generator seeded by
 * the plan. Button paths are read from the scene files first. A loop then writes one action after
 * another through a small line buffer, which also adds up the game time the lines will take, and
 * that sum ends the loop. Checkpoints and invariant line numbers are taken from the buffer's
 * length as the lines go in, so they stay valid only while nothing is inserted earlier. The
 * finished script can also be cut from a given line for a restart.
 */
#include "proof/SoakScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "proof/GameProcess.h"
#include "support/TestPaths.h"

namespace bt::proof {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
const char* const kKeys[] = {"Escape", "Return", "Space", "Up", "Down", "Left",
                             "Right",  "C",      "A",     "D",  "W",    "S"};

// Only Frames and Wait add to the time. Text passed straight to Line counts as taking none, so a
// "frames" or "wait" written that way would make the script run longer than planned.
class Writer {
  public:
    explicit Writer(float frameTime) : frameTime_(frameTime) {}
    void Line(const std::string& line) { lines_.push_back(line); }
    void Frames(int n) {
        Line("frames " + std::to_string(n));
        seconds_ += n * frameTime_;
    }
    void Wait(double seconds) {
        std::ostringstream line;
        line << "wait " << seconds;
        Line(line.str());
        seconds_ += seconds;
    }
    // Read right after Line, this is the 1-based number of the line just written.
    [[nodiscard]] int LineCount() const { return static_cast<int>(lines_.size()); }
    [[nodiscard]] double Seconds() const { return seconds_; }
    // Empties the buffer, so it comes last, after every use of LineCount.
    std::vector<std::string> Take() { return std::move(lines_); }

  private:
    std::vector<std::string> lines_;
    double seconds_ = 0;
    float frameTime_;
};

}  // namespace

std::vector<std::string> ReadListFile(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of a CRLF file first, so that a blank line there counts as
        // empty below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ButtonPaths(const std::string& scene) {
    std::vector<std::string> paths;
    std::string text =
        ReadFile(std::filesystem::path(bt::test::AssetsDir()) / "scenes" / (scene + ".json"));
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // result is an empty list.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) return paths;
    struct Node {
        std::string name;
        long long parent = -1;
        bool button = false;
        bool isTemplate = false;
    };
    // Ordered by id, so the paths come out in the same order on each run and a random index means
    // the same button.
    std::map<long long, Node> nodes;
    for (const auto& o : json["objects"]) {
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) continue;
        Node node;
        node.name = o.value("name", std::string());
        if (o.contains("parent") && o["parent"].is_number_integer()) node.parent = o["parent"];
        node.isTemplate = o.value("template", false);
        if (o.contains("components") && o["components"].is_array()) {
            for (const auto& c : o["components"]) {
                if (c.is_object() && c.value("type", std::string()) == "Button") node.button = true;
            }
        }
        nodes[o["id"].get<long long>()] = node;
    }
    for (const auto& [id, node] : nodes) {
        if (!node.button) continue;
        std::string path = node.name;
        // Paths go unquoted into the console line, so a button with a space in its own name or a
        // parent's is left out, as is one inside a template.
        bool usable = !node.isTemplate && path.find(' ') == std::string::npos;
        long long up = node.parent;
        // Climbs to the root, putting each parent in front: AcceptButton under ConsentPanel under
        // Canvas gives "@Canvas/ConsentPanel/AcceptButton". The depth limit ends the climb if the
        // parents form a loop.
        for (int depth = 0; up >= 0 && depth < 64 && usable; ++depth) {
            auto it = nodes.find(up);
            if (it == nodes.end() || it->second.isTemplate) {
                usable = false;
                break;
            }
            if (it->second.name.find(' ') != std::string::npos) usable = false;
            path = it->second.name + "/" + path;
            up = it->second.parent;
        }
        if (usable) paths.push_back("@" + path);
    }
    return paths;
}

SoakScript MakeSoakScript(const SoakPlan& plan) {
    std::mt19937 random(plan.seed);
    // Gives 0 to n - 1, so n must be at least 1. Each draw moves the shared generator on; an added
    // or removed draw changes the rest of the script for a given seed.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto chance = [&](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random) < p;
    };
    auto x = [&] { return std::to_string(pick(kWidth)); };
    auto y = [&] { return std::to_string(pick(kHeight)); };

    std::map<std::string, std::vector<std::string>> buttons;
    for (const auto& scene : plan.scenes) buttons[scene] = ButtonPaths(scene);

    Writer w(plan.frameTime);
    SoakScript script;
    std::string scene = plan.scenes.empty() ? "Boot" : plan.scenes[0];
    w.Line("scene " + scene);
    int actions = 0;
    while (w.Seconds() < plan.gameSeconds) {
        ++actions;
        // Comes before the action, so the checkpoint holds the scene in force before any change
        // this action makes. The interval must not be 0, as it is a divisor.
        if (actions % plan.checkpointEvery == 0) {
            w.Line("log");  // the console keeps log lines until asked: drained here
            w.Line("scenes");
            script.checkpoints.push_back({w.LineCount(), scene});
        }
        if (!plan.invariantLines.empty() && actions % plan.invariantEvery == 0) {
            for (const auto& line : plan.invariantLines) {
                w.Line(line);
                script.invariantLineNumbers.insert(w.LineCount());
            }
        }
        // The bounds are cumulative: below 25 is a 25% share, 25 to 39 is 15%, and so on. With a
        // single scene, rolls 78 to 80 fall through to the wait.
        int roll = pick(100);
        if (roll < 25) {  // a tap anywhere
            w.Line("tap " + x() + " " + y());
            w.Frames(1 + pick(20));
        } else if (roll < 40) {  // a drag
            w.Line("press " + x() + " " + y());
            w.Frames(1);
            for (int i = 0, n = 1 + pick(8); i < n; ++i) {
                w.Line("move " + x() + " " + y());
                w.Frames(1 + pick(3));
            }
            w.Line("release " + x() + " " + y());
            w.Frames(1 + pick(10));
        } else if (roll < 60) {  // a button of this scene, where the player sees it
            const auto& list = buttons[scene];
            // Adds no game time, but the action still counts towards the checkpoint and invariant
            // intervals.
            if (list.empty()) continue;
            const std::string& target = list[pick(static_cast<int>(list.size()))];
            w.Line("press-at " + target);
            w.Frames(1);
            w.Line("release-at " + target);
            w.Frames(1 + pick(30));
        } else if (roll < 66) {
            w.Line("tap-free");
            w.Frames(2);
        } else if (roll < 72) {
            w.Line(std::string("key ") + kKeys[pick(static_cast<int>(std::size(kKeys)))]);
            w.Frames(1 + pick(5));
        } else if (roll < 76) {  // the phone's app switcher
            bool pause = chance(0.5);
            w.Line(pause ? "app pause" : "app focus-lost");
            // Falls between leaving and coming back, so the clock jumps while the game is away.
            // The jump is not added to the script's game time.
            if (chance(0.5)) w.Line("clock advance " + std::to_string(pick(7200)));
            w.Line(pause ? "app resume" : "app focus-gained");
            w.Frames(1 + pick(5));
        } else if (roll < 78) {
            w.Line("ads close");
            w.Frames(1);
        } else if (roll < 81 && plan.scenes.size() > 1) {
            // Later button picks and checkpoints rely on this variable, so it must change together
            // with the "scene" line. The draw may give the same scene again.
            scene = plan.scenes[pick(static_cast<int>(plan.scenes.size()))];
            w.Line("scene " + scene);
        } else {
            // From 0.1 to 3.0 seconds; never zero, so this branch always brings the end nearer.
            w.Wait(0.1 + pick(30) / 10.0);
        }
    }
    // Checks the invariants once more after the last action, ahead of the closing checkpoint,
    // whose "scenes" must remain the last line.
    for (const auto& line : plan.invariantLines) {
        w.Line(line);
        script.invariantLineNumbers.insert(w.LineCount());
    }
    w.Line("log");
    w.Line("scenes");
    script.checkpoints.push_back({w.LineCount(), scene});
    script.gameSeconds = w.Seconds();
    script.lines = w.Take();
    return script;
}

std::string SoakScript::From(int from, const std::string& scene) const {
    std::string text = "scene " + scene + "\n";
    // Raising FROM to 1 before the subtraction keeps the unsigned index from wrapping. A FROM past
    // the end leaves just the "scene" line.
    for (size_t i = static_cast<size_t>(std::max(from, 1)) - 1; i < lines.size(); ++i) {
        text += lines[i];
        text += '\n';
    }
    return text;
}

}  // namespace bt::proof
