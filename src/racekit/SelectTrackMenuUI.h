#pragma once
// The track selection of the car race menus: browse the tracks of the racing settings, buy or
// see what unlocks a locked one, and choose one; choosing stores the track with its regime and
// the number of AI cars, then opens the car selection.

#include <string>

#include "platform/runtime/Ref.h"
#include "ui/WindowWithShopLogic.h"

namespace bt {

class Button;
class Text;

class SelectTrackMenuUI : public WindowWithShopLogic {
  public:
    // --- scene-file fields
    Ref<Button> SetNextTrackButton;
    Ref<Button> SetPrevTrackButton;
    Ref<Text> TrackCaptionText;
    Ref<Text> RegimeCaptionText;
    Ref<Window> SelectCarWindow;
    int AIsCount = 3;  // AI cars of the race

    // --- state
    int TrackIndex = 0;

    void SelectTrack(int index);  // wrapped into the track list
    void NextTrack() { SelectTrack(TrackIndex + 1); }
    void PrevTrack() { SelectTrack(TrackIndex - 1); }
    [[nodiscard]] std::string SelectedTrackName() const;

    void OnSelect() override;
    void Open() override;
    void Awake() override;
};

}  // namespace bt
