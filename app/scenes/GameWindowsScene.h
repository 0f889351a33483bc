#pragma once
// The development scene of a level's small windows (--scene GameWindows),
// over the game's development start-up. Once the game's scope is built the
// panel shows; each button opens its window as the game screen or the play
// engine would:
//
//   Canvas/Buttons/OpenSkip (skip confirmation costing 70 coins),
//   Canvas/Buttons/OpenBrushes, Canvas/Buttons/OpenNotEnoughCoins,
//   Canvas/Buttons/OpenPetTutorial, Canvas/Buttons/FeedPet (the pet is fed,
//   then the pet-eating window opens), Canvas/Buttons/OpenNoRewards,
//   Canvas/Buttons/CollectBone (the sample cell's bone is collected and flies
//   into the bones counter; a new sample cell with a bone takes its place)
//   Canvas/CoinsPanel/Row/Count (the coin counter), Canvas/CounterBonesView
//   (its values under Window/Up|Center|Down/TextPrev|TextNew), Canvas/Pet,
//   Canvas/Cell (the sample cell), Canvas/Brush ("Brush: brush_0, colour 0"),
//   Canvas/Event (the last window callback: "Skip: confirmed", "Brushes:
//   changed", "Pet eating: continued", "Pet tutorial: closed", "No rewards:
//   closed", "Bone: landed", or "Event: none")

namespace app {

class GameWindowsScene {
public:
    static constexpr const char* kName = "GameWindows";
    // Registers the scene (after UiTemplates::Register and GameTemplates::Register).
    static void Register();
};

}  // namespace app
