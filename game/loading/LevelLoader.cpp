/*
 * Carries out a load plan as a chain of queued tasks. Next performs one step; for a read it calls
 * ReadText, whose callback feeds the text to the plan and calls Next again, until Deliver or Fail
 * reaches Finish. The shared LoadRun holds the plan and the caller's callback, and is kept alive
 * by the task callbacks that capture it.
 */
#include "game/loading/LevelLoader.h"

#include <memory>
#include <utility>

#include "data/DM.h"
#include "engine/core/Log.h"

namespace Client {
namespace {
using lm::DM;
using lm::OrderTaskProvider;
using lm::OrderTaskResultDataType;
using lm::TaskText;
using lm::ProgressManager::LevelModel;

struct LoadRun {
    LevelLoadPlan plan;
    LevelLoader::Done done;
    bool cacheDownloads;
};

// The callback is taken out of the run before it is invoked, so the run no longer holds on to
// whatever it captured, however long a task keeps the run.
void Finish(const std::shared_ptr<LoadRun>& run, std::optional<LevelModel> level, bool saved) {
    auto done = std::move(run->done);
    run->done = nullptr;
    lm::detail::InvokeCallback("LevelLoader", done, std::move(level), saved);
}

// Declared ahead because ReadText and Next call each other.
void Next(const std::shared_ptr<LoadRun>& run, LevelLoadStep step);

// A load that cannot even be ordered is reported to the plan as no text, so the next source is
// tried instead of the run stopping.
void ReadText(const std::shared_ptr<LoadRun>& run, OrderTaskProvider provider, const std::string& path) {
    try {
        DM::OrderTask()
            ->GetOrderTaskBuilder<TaskText>(provider, OrderTaskResultDataType::String, path, 0)
            .SetCallback([run](TaskText text) { Next(run, run->plan.Continue(text)); })
            .BuildAndOrder();
    } catch (const std::exception& e) {
        engine::Log::Error("[LevelLoader] cannot order the load of {}: {}", path, e.what());
        Next(run, run->plan.Continue(std::nullopt));
    }
}

void Next(const std::shared_ptr<LoadRun>& run, LevelLoadStep step) {
    // Done before the step itself, so the removal is asked for before a later step of this run
    // orders a save to the same path.
    if (step.removeCachedFile) DM::Files()->Remove(run->plan.Inputs().cachedFile, true);
    switch (step.action) {
        case LevelLoadAction::ReadCache: ReadText(run, OrderTaskProvider::Files, step.target); return;
        case LevelLoadAction::ReadShipped: ReadText(run, OrderTaskProvider::StreamingAssets, step.target); return;
        case LevelLoadAction::RequestHosts: ReadText(run, OrderTaskProvider::ServersAll, step.target); return;
        case LevelLoadAction::Deliver: {
            if (!step.cache || !run->cacheDownloads) {
                // No save is needed here. A level found on the device has cache false and reports
                // saved as true; a download with caching turned off reports false.
                Finish(run, std::move(step.level), !step.cache);
                return;
            }
            // Shared so that the record lives until the save reports back, and is still at hand in
            // the catch branch when the order fails.
            auto level = std::make_shared<LevelModel>(std::move(*step.level));
            try {
                DM::OrderTask()
                    ->GetOrderTaskBuilder<LevelModel>(OrderTaskProvider::Files, OrderTaskResultDataType::Json,
                                                      step.target, 0)
                    .SetSaveObj(*level)
                    .SetCallback([run, level](bool saved) { Finish(run, std::move(*level), saved); })
                    .BuildAndOrder();
            } catch (const std::exception& e) {
                engine::Log::Error("[LevelLoader] cannot order the save of {}: {}", step.target, e.what());
                // A failed save does not cost the caller the level; it is delivered with saved
                // false.
                Finish(run, std::move(*level), false);
            }
            return;
        }
        case LevelLoadAction::Fail: Finish(run, std::nullopt, false); return;
    }
}

}  // namespace

void LevelLoader::Run(LevelLoadPlan plan, Done done, bool cacheDownloads) {
    auto run = std::make_shared<LoadRun>(LoadRun{std::move(plan), std::move(done), cacheDownloads});
    // With no cached file, no usable shipped copy and no hosts, Start already answers Fail and the
    // run finishes within this call.
    Next(run, run->plan.Start());
}

}  // namespace Client
