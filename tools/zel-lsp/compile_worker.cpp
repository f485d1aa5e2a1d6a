/*
 * Runs queued compilations one after another on a single thread. Submit and Cancel change the maps
 * under mutex_ and raise the call-off to cut a running job short. Run holds that lock except while
 * it waits or compiles, and hands over an outcome only if its generation is still its document's
 * newest.
 */
#include "compile_worker.h"

namespace zel::lsp {

CompileWorker::CompileWorker(ScratchArea &scratch, Deliver deliver)
    : scratch_(scratch), deliver_(std::move(deliver)) {}

CompileWorker::~CompileWorker() {
    {
        // Stopping under the lock leaves no gap: Run either sees stopping_ before taking a job, or
        // has already cleared the call-off, so the raise reaches the job it took.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
        callOff_.Raise();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CompileWorker::StopRunning(const std::string &uri) {
    if (runningUri_ == uri) {
        callOff_.Raise();
    }
}

bool CompileWorker::IsLatest(const std::string &uri, std::uint64_t generation) const {
    const auto latest = latest_.find(uri);
    return latest != latest_.end() && latest->second == generation;
}

void CompileWorker::Submit(CompileJob job) {
    {
        const std::lock_guard lock(mutex_);
        const std::string uri = job.uri;
        const std::uint64_t generation = ++nextGeneration_;
        latest_[uri] = generation;
        StopRunning(uri);
        waiting_.insert_or_assign(uri, Queued{std::move(job), generation});
        if (!thread_.joinable()) {
            thread_ = std::thread(&CompileWorker::Run, this);
        }
    }
    wake_.notify_one();
}

void CompileWorker::Cancel(const std::string &uri) {
    const std::lock_guard lock(mutex_);
    // The counter never goes back, so a job submitted later cannot share a generation with one
    // still finishing.
    latest_.erase(uri);
    waiting_.erase(uri);
    StopRunning(uri);
}

void CompileWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        Queued queued = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        runningUri_ = queued.job.uri;
        // A call-off meant for an earlier job must not stop this one.
        callOff_.Clear();
        queued.job.request.callOff = callOff_.Descriptor();
        lock.unlock();
        const CompileOutcome outcome = Compile(scratch_, queued.job.request);
        lock.lock();
        runningUri_.reset();
        // deliver_ runs with mutex_ locked, so calling Submit or Cancel from it would deadlock.
        // The generation check also drops a job that finished just before its call-off.
        if (!stopping_ && !outcome.calledOff && IsLatest(queued.job.uri, queued.generation)) {
            deliver_(queued.job, outcome);
        }
    }
}

} // namespace zel::lsp
