#pragma once
// The audio and puppy scene (--scene AudioSkeleton): the audio manager with
// its helper, a button per sound clip, the music and sound switches, pause
// and resume of the app, and the drawn puppy in an animator container with a
// button per script, reset and stop. Canvas/Status shows what plays.
//
//   Canvas/Status/Switches   "Music: on, sounds: on"
//   Canvas/Status/Music      "Music: playing, volume 0.30" (playing | paused | stopped)
//   Canvas/Status/Track      "Track: 0 music_loop"
//   Canvas/Status/Pool       "Pool: click, -, -, -" (each one-shot source's clip)
//   Canvas/Status/Puppy      "Puppy: 0 sleep" (track and animation, "none" when idle)
//   Canvas/Status/TimeScale  "Time scale: 1"
//   Canvas/Status/App        "App: running" | "App: paused"
//   Canvas/Stage/Puppy       the puppy's skeleton graphic
//   Canvas/Scripts/Script_<N> (N 0-11: the ten pet scripts, then "sleep" and
//                            "happy_late", which holds still for 1.5 s first),
//   Canvas/Scripts/Reset, Canvas/Scripts/Stop
//   Canvas/Sounds/<clip>     Tap, Fanfare, SelectLetter, ... (an AudioPlayer each)
//   Canvas/Controls/MusicToggle, Canvas/Controls/SoundsToggle,
//   Canvas/Controls/Pause, Canvas/Controls/Resume

namespace app {

class AudioSkeletonScene {
public:
    static constexpr const char* kName = "AudioSkeleton";
    // How long "happy_late" holds still before it moves.
    static constexpr float kOffsetSeconds = 1.5f;
    static void Register();
};

}  // namespace app
