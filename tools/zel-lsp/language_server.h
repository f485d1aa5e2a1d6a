// The server's side of the protocol: the lifecycle, the documents, and the
// compilations whose messages become the documents' diagnostics.
#pragma once

#include "compile_runner.h"
#include "compile_worker.h"
#include "document_store.h"
#include "record_catalogue.h"
#include "source_position.h"
#include "text_positions.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zel::lsp {

using Json = nlohmann::json;

struct ServerSettings {
    // Given with --zel; the client's initializationOptions.zelPath wins.
    std::optional<std::filesystem::path> compiler;
    // Where zel-lsp itself lies: a zel beside it is the default compiler.
    std::filesystem::path ownFolder;
    std::chrono::milliseconds timeLimit{30000};
};

class LanguageServer {
public:
    // `send` writes one message to the client. It is called from the
    // thread that compiles too, never from two at once.
    LanguageServer(ServerSettings settings, std::function<void(const Json &)> send);

    // One message body as the client sent it.
    void HandleMessage(const std::string &body);
    // A message the framing refused, with what there is of its body:
    // answered with an error, to the request's id when the body shows one.
    void HandleFramingProblem(const std::string &problem, const std::string &body);

    // Starts a compilation of each document changed since its last one; its
    // diagnostics are published when it ends, unless a newer change or the
    // document's close came first. Returns at once: requests are answered
    // while the compiler runs.
    void CompileChangedDocuments();
    bool AnyDocumentChanged() const { return documents_.AnyChanged(); }

    bool ExitRequested() const { return exitRequested_; }
    // The protocol's rule: 0 when shutdown came before exit, 1 otherwise.
    int ExitCode() const { return shutdownRequested_ ? 0 : 1; }

private:
    using Handler = void (LanguageServer::*)(const Json &params, const Json *id);
    struct MethodEntry {
        const char *name;
        Handler handler;
        bool isRequest; // answered with a result
    };
    static const MethodEntry kMethods[];

    void Dispatch(const Json &message);
    void Send(Json message);
    void Respond(const Json &id, Json result);
    void RespondError(const Json &id, int code, const std::string &message);
    void Notify(const char *method, Json params);
    void Log(int type, const std::string &message);

    void Initialize(const Json &params, const Json *id);
    void Initialized(const Json &params, const Json *id);
    void Shutdown(const Json &params, const Json *id);
    void Exit(const Json &params, const Json *id);
    void DidOpen(const Json &params, const Json *id);
    void DidChange(const Json &params, const Json *id);
    void DidSave(const Json &params, const Json *id);
    void DidClose(const Json &params, const Json *id);
    void Hover(const Json &params, const Json *id);
    void Completion(const Json &params, const Json *id);
    void CodeAction(const Json &params, const Json *id);

    void ReadInitializationOptions(const Json &options);
    void FindCompiler(const std::optional<std::string> &configured);
    void StartCompilation(const std::string &uri, const OpenDocument &document);
    void PublishOutcome(const CompileJob &job, const CompileOutcome &outcome);
    void Publish(const std::string &uri, const OpenDocument *document, Json diagnostics);
    // The catalogue of a document's record definitions, read again when the
    // file changed; null when there is none or it does not read.
    const trx::Catalogue *CatalogueFor(const std::string &uri);
    std::optional<std::filesystem::path> RecordDefinitionsOf(const std::string &uri, std::string *missing);

    ServerSettings settings_;
    std::function<void(const Json &)> send_;
    std::mutex sendMutex_;
    DocumentStore documents_;
    ScratchArea scratch_;
    // After scratch_, so that it ends first: its compilations use it.
    CompileWorker compilations_{scratch_, [this](const CompileJob &job, const CompileOutcome &outcome) {
                                       PublishOutcome(job, outcome);
                                   }};

    bool initialized_ = false;
    bool shutdownRequested_ = false;
    bool exitRequested_ = false;
    // Agreed at initialize, before any compilation is submitted; the
    // compiling thread only reads it.
    PositionEncoding positionEncoding_ = PositionEncoding::Utf16;

    std::vector<std::filesystem::path> workspaceFolders_;
    std::optional<std::filesystem::path> configuredRecordDefinitions_;
    std::filesystem::path compiler_;
    std::string compilerProblem_;
    std::vector<std::string> compilerOptions_;
    LanguageOptions languageOptions_;

    struct CachedCatalogue {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::shared_ptr<CatalogueLoad> load;
    };
    std::map<std::filesystem::path, CachedCatalogue> catalogues_;
};

// A message as it goes out: compact, and with any byte that is not UTF-8
// replaced, since a token the compiler quotes may hold any byte.
std::string SerialisedMessage(const Json &message);

} // namespace zel::lsp
