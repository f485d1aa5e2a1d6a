// Compilations run one at a time on a thread of their own, so that the
// server goes on answering while the compiler works, and a newer text of a
// document stops the compilation of the older one.
#pragma once

#include "call_off.h"
#include "compile_runner.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zel::lsp {

struct CompileJob {
    std::string uri;
    std::int64_t version = 0; // of the document whose text is compiled
    CompileRequest request;
};

class CompileWorker {
public:
    // Called on the worker's thread with the outcome of a job that is still
    // the document's latest, while the worker's lock is held: once Cancel
    // or Submit for a document has returned, no outcome of an earlier job
    // of it is delivered, and a document's outcomes come in the order of
    // its jobs.
    using Deliver = std::function<void(const CompileJob &, const CompileOutcome &)>;

    // Compiles in folders below `scratch`, which must outlive the worker.
    CompileWorker(ScratchArea &scratch, Deliver deliver);
    // Stops the running compilation and waits for the thread.
    ~CompileWorker();
    CompileWorker(const CompileWorker &) = delete;
    CompileWorker &operator=(const CompileWorker &) = delete;

    // Queues a compilation of the job's document in place of one that
    // waits, and stops one of it that runs.
    void Submit(CompileJob job);
    // Drops the document's waiting compilation and stops its running one.
    void Cancel(const std::string &uri);

private:
    struct Queued {
        CompileJob job;
        std::uint64_t generation;
    };
    void Run();
    // With mutex_ held: the running job is of `uri`, stop it.
    void StopRunning(const std::string &uri);
    bool IsLatest(const std::string &uri, std::uint64_t generation) const;

    ScratchArea &scratch_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Every Submit and Cancel gives the document a new generation; only an
    // outcome of its latest is delivered.
    std::uint64_t nextGeneration_ = 0;
    std::map<std::string, std::uint64_t> latest_;
    // Waiting jobs, one a document, taken in URI order.
    std::map<std::string, Queued> waiting_;
    std::optional<std::string> runningUri_;
    CallOff callOff_;
    bool stopping_ = false;
    // Started with the first job, so that a server that never compiles has
    // no thread.
    std::thread thread_;
};

} // namespace zel::lsp
