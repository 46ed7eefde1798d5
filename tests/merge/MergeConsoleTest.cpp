// The console's board words, driven through the registry with a small console of our own: the
// answers for bad input name what was wrong.

#include "merge/MergeSceneFixture.h"
#include "platform/console/ConsoleRegistry.h"

namespace bt::test {
namespace {

// Runs console commands against a merge board and compares what they print or the error they give.
// Run looks a command up in the ConsoleRegistry and calls its handler with this console as the
// context; the handler can then call back into ResolveTarget to find objects and Print to answer,
// and the printed text gathers in lines. The board tests use the scene that MergeSceneTest loads,
// while the last one has a bare world in which no GridController exists.
class TestConsole : public ConsoleContext {
  public:
    explicit TestConsole(World& w) : world_(w) {}
    World& world() override { return world_; }
    void Print(std::string line) override { lines.push_back(std::move(line)); }
    void RunFrames(int count) override {
        for (int i = 0; i < count; ++i) world_.Step(1.0f / 60);
    }
    [[nodiscard]] float FrameTime() const override { return 1.0f / 60; }
    // Only the registered target words; enough for the board's commands.
    bool ResolveTarget(const std::vector<std::string>& args, size_t& index, SceneObject*& object,
                       Component*&, std::string& error) override {
        if (index >= args.size()) {
            error = "a target is missing";
            return false;
        }
        const auto* target = ConsoleRegistry::FindTarget(args[index]);
        if (!target) {
            error = "unknown component type '" + args[index] + "'";
            return false;
        }
        // For "cell 0 0 bin" at index 0, cell takes two arguments, so 0 + 1 + 2 = 3 words are
        // needed out of 4.
        if (index + 1 + static_cast<size_t>(target->argumentCount) > args.size()) {
            error = "'" + args[index] + "' wants " + std::to_string(target->argumentCount) +
                    " arguments";
            return false;
        }
        std::vector<std::string> words(
            args.begin() + static_cast<std::ptrdiff_t>(index + 1),
            args.begin() + static_cast<std::ptrdiff_t>(index + 1 + target->argumentCount));
        // The index moves past the word and its arguments before the resolver runs, so it has
        // advanced even when the resolver fails. In "cell 0 0 bin" it goes from 0 to 3, where the
        // next target starts.
        index += 1 + target->argumentCount;
        object = target->resolver(*this, words, error);
        return object != nullptr;
    }
    bool RunLine(const std::string&, std::string& error) override {
        error = "not here";
        return false;
    }

    std::string Run(const std::string& command, const std::vector<std::string>& args) {
        // Lines are dropped first, so the answer holds the output of this command alone.
        lines.clear();
        std::string error;
        const auto* c = ConsoleRegistry::FindCommand(command);
        if (!c) return "no command";
        if (!c->handler(*this, args, error)) return "error: " + error;
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> lines;

  private:
    World& world_;
};

using MergeConsoleTest = MergeSceneTest;

TEST_F(MergeConsoleTest, BoardPrintsEveryCellThenTheLoadout) {
    TestConsole console(world);
    Put(0, 1, types::TREDMILL, 9);
    loadout().SetCapPartToIndex(3);
    std::string out = console.Run("board", {});
    // The first 47 characters cover the four cells of row 0 and end just after "1,0 ", which also
    // proves that the cells come row by row.
    EXPECT_EQ(out.substr(0, 47), "0,0 free\n0,1 TreadMill 9\n0,2 free\n0,3 free\n1,0 ");
    EXPECT_NE(out.find("\n4,2 locked\nloadout Cap 3 DumbBell -1 TreadMill -1\n"),
              std::string::npos);
    EXPECT_EQ(console.Run("board", {"extra"}), "error: usage: board");
}

TEST_F(MergeConsoleTest, DragMergesThroughThePointerAndNamesBadTargets) {
    TestConsole console(world);
    Put(0, 0, types::CAP, 2);
    Put(0, 1, types::CAP, 2);
    // Two level 2 caps make one of level 3, and it lies in the cell that was dropped on.
    EXPECT_EQ(console.Run("drag", {"cell", "0", "0", "cell", "0", "1"}), "");
    EXPECT_EQ(Stored(0, 1), "Cap 3");

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // The text from ResolveTarget comes back wrapped with the end of the drag it belongs to and
    // the usage, as for 'moon'; a cell's own complaint, such as "no cell 9,9", comes back bare.
    for (const Bad& b : std::vector<Bad>{
             {{"bin", "cell", "0", "0"},
              "error: drag: FROM must be a cell; usage: drag cell R C cell R C|character|bin"},
             {{"cell", "9", "9", "bin"}, "error: no cell 9,9 on the board"},
             {{"cell", "a", "0", "bin"}, "error: cell wants a row and a column, not 'a 0'"},
             {{"cell", "0", "0"}, "error: usage: drag cell R C cell R C|character|bin"},
             {{"cell", "0", "0", "moon"},
              "error: drag: TO: unknown component type 'moon'; usage: drag cell R C cell R "
              "C|character|bin"},
             {{"cell", "0", "0", "bin", "bin"},
              "error: usage: drag cell R C cell R C|character|bin"},
         }) {
        EXPECT_EQ(console.Run("drag", b.args), b.error);
    }
}

TEST(MergeConsoleNoBoardTest, CommandsSayThereIsNoBoard) {
    World world;
    TestConsole console(world);
    EXPECT_EQ(console.Run("board", {}), "error: no GridController in the loaded scenes");
    EXPECT_EQ(console.Run("drag", {"cell", "0", "0", "bin"}),
              "error: no GridController in the loaded scenes");
}

}  // namespace
}  // namespace bt::test
