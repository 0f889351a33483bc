#pragma once
// The program's start from its read options to the first scene, shared by
// main and the benchmarks that run the game in process: every scene and
// template registered, the debug log level, the seed, the folders, the
// configuration overrides, the launch link, one windowed game per data
// folder, the preference store, the display and the first scene loaded.
//
//   app::ProgramStart start;
//   if (int code = start.Start(options); code >= 0) return code;
//   ... run frames ...
//   start.End();

#include <memory>

#include "engine/app/Options.h"

namespace engine::native {
class DesktopDisplayMetrics;
class InstanceSocket;
}  // namespace engine::native

namespace app {

class ProgramStart {
public:
    ProgramStart();
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // -1 when the run goes on; else the program's exit code (2 for an unknown
    // scene or a bad configuration file, 1 for a data folder it cannot make,
    // 0 when another window of the same data folder took the launch link).
    int Start(const engine::Options& o);
    // What every run ends with: the preference store saved, the engine, audio
    // and fonts shut down.
    void End();

    // The display facts the window keeps up to date; set by Start.
    engine::native::DesktopDisplayMetrics& Metrics() const { return *_metrics; }

private:
    std::shared_ptr<engine::native::DesktopDisplayMetrics> _metrics;
    std::unique_ptr<engine::native::InstanceSocket> _instance;
};

}  // namespace app
