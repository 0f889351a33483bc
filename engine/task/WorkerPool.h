#pragma once
// A small pool of worker threads for file work and other blocking jobs that
// touch no game state. Results travel to the main thread: Run gives a Task
// that ends there; Enqueue with a `done` action posts it there.
//
//   engine::Task<std::string> text = engine::WorkerPool::Run([path] { return ReadWholeFile(path); });
//
// The pool starts on first use. Shutdown (App::Shutdown calls it) lets the
// jobs under way finish, drops the queued ones (their tasks end as
// cancelled) and joins the threads; the next use starts it again.
// Every job counts in JobsInFlight from Enqueue until it has run and posted
// its `done` (or was dropped).

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace engine {

class WorkerPool {
public:
    // Runs work on a worker; the task ends on the main thread with what work
    // returns or throws. A token cancelled before the job starts ends the
    // task as cancelled without running it. Call from the main thread.
    template <typename F>
    static auto Run(F work, CancellationToken token = {}) -> Task<std::invoke_result_t<F&>> {
        using R = std::invoke_result_t<F&>;
        TaskCompletionSource<R> source;
        Task<R> task = source.GetTask();
        auto job = std::make_shared<F>(std::move(work));
        Enqueue([source, job, token]() mutable {
            if (token.IsCancellationRequested()) {
                source.SetCanceled();
                return;
            }
            try {
                if constexpr (std::is_void_v<R>) {
                    (*job)();
                    source.SetResult();
                } else {
                    source.SetResult((*job)());
                }
            } catch (...) {
                source.SetException(std::current_exception());
            }
        });
        return task;
    }

    // Any thread. Runs work on a worker (what it throws is logged); then, when
    // given, posts done to the main-thread queue, also after a failure. A job
    // dropped by Shutdown runs neither.
    static void Enqueue(std::function<void()> work, std::function<void()> done = {});

    // Threads of the next start (1 to 16); the default is small, 2 to 4.
    static void SetThreadCount(int count);
    static int ThreadCount();
    // Jobs queued and not yet taken by a worker.
    static std::size_t Pending();
    static void Shutdown();
};

}  // namespace engine
