// Opening a damaged save: save.db holds the fuzz bytes. The store opens (keeping what it can, or
// moving the file aside), plays on, and what it then writes reads back after a restart.

#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/store/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    const auto& dir = bt::fuzz::Scratch().Path();
    bt::fuzz::Scratch().Clear();
    {
        std::ofstream out(dir / "save.db", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = bt::PrefsStore::Open(dir);
        store->ForEach([](std::string_view, bt::PrefsStore::Type, int, float, std::string_view) {});
        store->SetInt("fuzz.after", 7);
        store->SetString("fuzz.text", "kept");
        store->CommitNow();
    }
    auto again = bt::PrefsStore::Open(dir);
    if (again->IsFileBacked() && !again->GetFigures().failing &&
        (again->GetInt("fuzz.after", 0) != 7 || again->GetString("fuzz.text", "") != "kept")) {
        std::abort();  // a write the store took was lost
    }
    return 0;
}
