/*
 * Browses the tracks of the game settings by index and passes the chosen one on to the car
 * selection. SelectTrack is the path for the buttons, Awake and Open alike: it wraps the index,
 * then refreshes the captions and the shop button. OnSelect reads TrackIndex back, stores the
 * track in WorldLoading and opens the next window.
 */
#include "racekit/SelectTrackMenuUI.h"

#include "platform/racing/Settings.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PresetLockedContent.h"
#include "ui/WindowsController.h"

namespace bt {

namespace {
// Returns a reference into the settings, not a copy, so callers read the list in place.
const std::vector<TrackPreset>& Tracks() {
    return Settings::Instance().GetGameSettings().Tracks;
}
}  // namespace

void SelectTrackMenuUI::Awake() {
    Ref<SelectTrackMenuUI> self(this);
    if (Button* b = SetNextTrackButton.Get())
        KeepConnection(b->AddListener([self] {
            if (self) self->NextTrack();
        }));
    if (Button* b = SetPrevTrackButton.Get())
        KeepConnection(b->AddListener([self] {
            if (self) self->PrevTrack();
        }));
    SelectTrack(0);
    WindowWithShopLogic::Awake();
}

void SelectTrackMenuUI::Open() {
    SelectTrack(TrackIndex);  // money or wins may have changed the lock
    WindowWithShopLogic::Open();
}

void SelectTrackMenuUI::SelectTrack(int index) {
    const auto& tracks = Tracks();
    if (tracks.empty()) return;
    const int n = static_cast<int>(tracks.size());
    // The double remainder keeps negative steps in range: with 4 tracks, -1 becomes 3 and 4
    // becomes 0. An empty list returns above, which also avoids dividing by zero.
    TrackIndex = (index % n + n) % n;
    const TrackPreset& track = tracks[static_cast<size_t>(TrackIndex)];
    if (Text* t = TrackCaptionText.Get()) t->SetText(track.TrackCaption);
    auto regime = Settings::Instance().GetGameSettings().FindRegime(track.RegimeName);
    // A regime name that matches nothing clears the caption, so the previous track's regime does
    // not stay on screen.
    if (Text* t = RegimeCaptionText.Get()) t->SetText(regime ? regime->RegimeCaption() : "");
    RefreshButtonState(PresetLockedContent::ForTrack(track));
}

std::string SelectTrackMenuUI::SelectedTrackName() const {
    const auto& tracks = Tracks();
    // TrackIndex can be set from the scene file, and SelectTrack leaves it alone when there are no
    // tracks, so it is checked before use.
    if (TrackIndex < 0 || TrackIndex >= static_cast<int>(tracks.size())) return "";
    return tracks[static_cast<size_t>(TrackIndex)].TrackName;
}

// The car and colour in force are passed back unchanged; only the track, its regime and the number
// of AI cars are new.
void SelectTrackMenuUI::OnSelect() {
    const auto& tracks = Tracks();
    if (TrackIndex < 0 || TrackIndex >= static_cast<int>(tracks.size())) return;
    const TrackPreset& track = tracks[static_cast<size_t>(TrackIndex)];
    auto regime = Settings::Instance().GetGameSettings().FindRegime(track.RegimeName);
    // The car follows in the car selection.
    WorldLoading::SetLoadingParams(WorldLoading::PlayerCar(), WorldLoading::SelectedColor(), track,
                                   regime, AIsCount);
    // Opened only after the parameters are stored, because the car selection asks WorldLoading for
    // its cars when it opens.
    WindowsController* windows = WindowsController::Instance();
    if (windows && SelectCarWindow) windows->OpenWindow(SelectCarWindow.Get());
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<SelectTrackMenuUI> r("SelectTrackMenuUI");
    WindowWithShopLogic::AddFields(r)
        .Field("SetNextTrackButton", &SelectTrackMenuUI::SetNextTrackButton)
        .Field("SetPrevTrackButton", &SelectTrackMenuUI::SetPrevTrackButton)
        .Field("TrackCaptionText", &SelectTrackMenuUI::TrackCaptionText)
        .Field("RegimeCaptionText", &SelectTrackMenuUI::RegimeCaptionText)
        .Field("SelectCarWindow", &SelectTrackMenuUI::SelectCarWindow)
        .Field("AIsCount", &SelectTrackMenuUI::AIsCount)
        .Field("TrackIndex", &SelectTrackMenuUI::TrackIndex)
        .Method("NextTrack", &SelectTrackMenuUI::NextTrack)
        .Method("PrevTrack", &SelectTrackMenuUI::PrevTrack)
        .Method("SelectTrack", &SelectTrackMenuUI::SelectTrack)
        .Property("SelectedTrackName", &SelectTrackMenuUI::SelectedTrackName);
    return r.Register();
}();
}  // namespace

}  // namespace bt
