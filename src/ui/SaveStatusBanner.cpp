/*
 * Compares the save store's status version with the last one seen and, when they differ, turns the
 * status into two independent displays. Show sets the banner from the save state and the notice
 * from the list of files moved aside. The dismissal count is static, so a notice closed in one
 * scene stays closed when another scene brings a new component, whose own seen version starts
 * afresh.
 */
#include "ui/SaveStatusBanner.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace bt {

std::size_t SaveStatusBanner::dismissed_ = 0;

// An empty result is also the signal to hide the banner: Show makes no other test of the state.
// MemoryOnly is as silent as Saving.
std::string SaveStatusBanner::BannerWords(const SaveStatus& status) {
    switch (status.state) {
        case SaveState::Saving:
        case SaveState::MemoryOnly:
            return {};
        case SaveState::Retrying:
            return "Your progress is not being saved right now. The game keeps it and tries "
                   "again.";
        case SaveState::NeverSaves:
            return "Your save could not be read, so this game started fresh and will not be "
                   "saved. The old save is left as it was.";
        case SaveState::InUse:
            return "This save is open in another running game: progress made here is not "
                   "saved.";
    }
    return {};
}

std::string SaveStatusBanner::NoticeWords(const std::string& movedTo) {
    // The kind of notice is read from the path itself: "a.replaced-1" gets the replaced wording,
    // and a path without the marker gets the unreadable one.
    const bool replaced = movedTo.find(".replaced-") != std::string::npos;
    std::string words = replaced ? "Your save file was replaced while the game ran. "
                                 : "Your old save could not be read. ";
#if defined(__EMSCRIPTEN__)
    // A browser's folders mean nothing to its player: that the file was kept is enough.
    words += replaced ? "The other file was kept." : "It was kept.";
#else
    words += (replaced ? "The other file was kept at " : "It was kept at ") + movedTo + ".";
#endif
    return words + " Your progress goes on in a new save.";
}

void SaveStatusBanner::Awake() {
    // seenVersion_ starts at the largest 64-bit value, so any other version counts as a change and
    // both objects are set at creation.
    Update();
}

void SaveStatusBanner::Update() {
    // One number a frame; the status itself only when it changed.
    const std::uint64_t version = SaveStore::StatusVersion();
    if (version == seenVersion_) return;
    seenVersion_ = version;
    Show(SaveStore::Status());
}

void SaveStatusBanner::DismissNotice() {
    // A count is stored, not a name: after a dismissal with two files listed, the notice returns
    // once the list holds a third.
    dismissed_ = SaveStore::Status().movedAside.size();
    if (SceneObject* notice = Notice.Get()) notice->SetLive(false);
}

void SaveStatusBanner::Show(const SaveStatus& status) {
    std::string words = BannerWords(status);
    const bool banner = !words.empty();
    if (Text* text = BannerText.Get(); text && banner) text->SetText(std::move(words));
    if (SceneObject* holder = Banner.Get()) holder->SetLive(banner);
    // A file moved aside since the last dismissal: the newest one is named.
    const bool notice = status.movedAside.size() > dismissed_;
    // A size above dismissed_ is at least 1, so back() has an element to return.
    if (Text* text = NoticeText.Get(); text && notice)
        text->SetText(NoticeWords(status.movedAside.back()));
    if (SceneObject* holder = Notice.Get()) holder->SetLive(notice);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<SaveStatusBanner>("SaveStatusBanner")
        .Field("Banner", &SaveStatusBanner::Banner)
        .Field("BannerText", &SaveStatusBanner::BannerText)
        .Field("Notice", &SaveStatusBanner::Notice)
        .Field("NoticeText", &SaveStatusBanner::NoticeText)
        .Method("DismissNotice", &SaveStatusBanner::DismissNotice)
        .Register();
}  // namespace

}  // namespace bt
