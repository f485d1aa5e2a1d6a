/*
 * Turns each client message into answers and notifications, and changed documents into
 * compilations. HandleMessage parses a body and Dispatch looks its method up in a table, checks it
 * against the lifecycle flags and calls the handler, whose exceptions come back to HandleMessage
 * as error answers or log lines. initialize must come first: it settles the folders, compiler,
 * options and position encoding that later work reads. Edits only mark a document;
 * CompileChangedDocuments, called separately, submits the jobs. Outcomes arrive through
 * PublishOutcome on the compiling thread, so all output meets in Send, under one mutex.
 */
#include "language_server.h"

#include "compiler_report.h"
#include "completions.h"
#include "diagnostic_json.h"
#include "name_information.h"
#include "record_definitions_search.h"
#include "request_id.h"
#include "text_positions.h"
#include "uri.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iterator>
#include <string_view>
#include <system_error>

namespace zel::lsp {

namespace fs = std::filesystem;

namespace {

constexpr const char kServerName[] = "zel-lsp";
constexpr const char kServerVersion[] = "0.1.0";

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// window/logMessage types.
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

// The compiler options a client may ask for; each changes what a source
// means. Options that name files or the working folder (-a) have no place
// in a compilation of one buffer.
struct CompilerOptionEntry {
    std::string_view text;
    // Empty for an option that leaves the prefix rule as it is; false is a real setting, not an
    // absence.
    std::optional<bool> atPrefix; // what the option sets the prefix rule to
};
constexpr CompilerOptionEntry kCompilerOptions[] = {
    {"-@", true}, {"-n@", false}, {"-e", std::nullopt}, {"-ne", std::nullopt},
};

// The protocol's CompletionItemKind values, by what a candidate is.
// Changes together with CandidateKind.
constexpr int kCompletionKinds[] = {
    14, // Keyword
    5,  // ElvorVariable: Field, a value of the simulator's record
    6,  // ProcedureVariable: Variable
    18, // PortConnection: Reference, it stands for a connected stream
    9,  // Qualifier: Module, it opens another record
};
// Catches a kind added after Qualifier or a missing entry, but not two entries in the wrong order:
// the array is indexed by the enumerator's value, so Qualifier must stay last and the order must
// match.
static_assert(std::size(kCompletionKinds) == static_cast<std::size_t>(CandidateKind::Qualifier) + 1);

// Never throws on bytes that are not UTF-8: a token the compiler quotes may
// hold any byte of the source.
std::string Serialised(const Json &message) {
    // Indent -1 keeps the message on one line. The replace handler writes U+FFFD for an invalid
    // sequence, such as a lone byte 0xE9, where the default handler would throw and the message
    // would be lost.
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Throws a Json::exception when the key is missing or its value is not a string. Handlers leave
// that uncaught, and HandleMessage turns it into an invalid-parameters answer or a log line.
std::string TextAt(const Json &params, const char *key) { return params.at(key).get<std::string>(); }

std::string DocumentUri(const Json &params) { return TextAt(params.at("textDocument"), "uri"); }

// The document and position of a hover or completion request, read whole
// before anything is looked up, so that a malformed request is refused
// whether or not its document is open.
struct RequestedPosition {
    std::string uri;
    std::size_t line;
    // Counted in units of the negotiated encoding, so it is not a byte offset until ByteOfColumn
    // has converted it. Just after a leading "é", UTF-16 gives 1 where the byte offset is 2.
    std::size_t character;
};

RequestedPosition RequestedPositionOf(const Json &params) {
    const Json &position = params.at("position");
    return RequestedPosition{DocumentUri(params), position.at("line").get<std::size_t>(),
                             position.at("character").get<std::size_t>()};
}

// A position of the protocol turned into the line and byte the analyses use.
SourcePosition SourcePositionOf(const RequestedPosition &requested, const std::string &text,
                                PositionEncoding encoding) {
    const LineIndex lines(text);
    return SourcePosition{requested.line, ByteOfColumn(lines.Line(requested.line), requested.character, encoding)};
}

// Replaces a range of the text, given in the protocol's positions.
void ApplyChange(std::string &text, const Json &change, PositionEncoding encoding) {
    // A change without a range carries the whole new text. This is the form that the sync kind
    // announced by Initialize asks for; ranges are handled all the same.
    if (!change.contains("range")) {
        text = TextAt(change, "text");
        return;
    }
    const Json &range = change.at("range");
    // Built afresh for each change, because the positions of a later change refer to the text that
    // the earlier ones left.
    const LineIndex lines(text);
    auto offsetOf = [&](const Json &position) {
        const std::size_t line = position.at("line").get<std::size_t>();
        // A line past the last one means the end of the text, so an edit there appends.
        if (line >= lines.LineCount()) {
            return text.size();
        }
        return lines.LineStart(line) +
               ByteOfColumn(lines.Line(line), position.at("character").get<std::size_t>(), encoding);
    };
    const std::size_t start = offsetOf(range.at("start"));
    // A range whose end lies before its start becomes an insertion at the start: offsets 10 and 4
    // give end 10 and a length of 0. Without the max, the unsigned subtraction would wrap and the
    // replace would erase everything from the start on.
    const std::size_t end = std::max(start, offsetOf(range.at("end")));
    text.replace(start, end - start, TextAt(change, "text"));
}

constexpr const char kUtf8Encoding[] = "utf-8";

// The client's offer of position encodings; UTF-16 unless it takes UTF-8,
// the compiler's own count.
PositionEncoding NegotiatedEncoding(const Json &params) {
    // contains is false for anything but an object, so params of another type also end here. Each
    // missing or misshapen level below falls back to UTF-16 in the same way, without failing
    // initialize.
    if (!params.contains("capabilities")) {
        return PositionEncoding::Utf16;
    }
    const Json &capabilities = params.at("capabilities");
    if (!capabilities.is_object() || !capabilities.contains("general") || !capabilities.at("general").is_object()) {
        return PositionEncoding::Utf16;
    }
    const Json &general = capabilities.at("general");
    if (!general.contains("positionEncodings") || !general.at("positionEncodings").is_array()) {
        return PositionEncoding::Utf16;
    }
    // The client's order of preference does not count: an offer of utf-16 followed by utf-8 still
    // gives UTF-8. Elements that are not strings simply compare unequal.
    for (const Json &offered : general.at("positionEncodings")) {
        if (offered == kUtf8Encoding) {
            return PositionEncoding::Utf8;
        }
    }
    return PositionEncoding::Utf16;
}

// The error_code overload makes a missing or unreachable file a plain false instead of an
// exception. The regular-file test is needed because access also grants X_OK on folders that may
// be searched.
bool IsExecutableFile(const fs::path &file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

// Tries the folders of PATH in order and takes the first hit. Empty entries are skipped, not read
// as the working folder: "/a::/b" looks in /a and /b only. An unset PATH finds nothing.
std::optional<fs::path> SearchPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        // With no colon left, find gives npos and substr takes the whole rest, which is the last
        // folder; the step at the end of the loop then empties the view and stops it.
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty() && IsExecutableFile(fs::path(folder) / program)) {
            return fs::path(folder) / program;
        }
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

// A handler that dereferences its id must be marked true here, since that flag is what makes
// Dispatch turn away a call without one. The handlers marked false ignore the id and send no
// result.
const LanguageServer::MethodEntry LanguageServer::kMethods[] = {
    {"initialize", &LanguageServer::Initialize, true},
    {"initialized", &LanguageServer::Initialized, false},
    {"shutdown", &LanguageServer::Shutdown, true},
    {"exit", &LanguageServer::Exit, false},
    {"textDocument/didOpen", &LanguageServer::DidOpen, false},
    {"textDocument/didChange", &LanguageServer::DidChange, false},
    {"textDocument/didSave", &LanguageServer::DidSave, false},
    {"textDocument/didClose", &LanguageServer::DidClose, false},
    {"textDocument/hover", &LanguageServer::Hover, true},
    {"textDocument/completion", &LanguageServer::Completion, true},
    {"textDocument/codeAction", &LanguageServer::CodeAction, true},
};

// The worker is set up by its member initializer, with a callback that ends in Send. send_ and
// sendMutex_ are declared before it, so they are built earlier and destroyed later than the worker
// that uses them.
LanguageServer::LanguageServer(ServerSettings settings, std::function<void(const Json &)> send)
    : settings_(std::move(settings)), send_(std::move(send)) {}

void LanguageServer::Send(Json message) {
    // Held while send_ runs, so messages of the two threads cannot interleave. The mutex is not
    // recursive: the send_ callback must not call back into anything that sends.
    const std::lock_guard lock(sendMutex_);
    send_(message);
}

void LanguageServer::Respond(const Json &id, Json result) {
    Send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::RespondError(const Json &id, int code, const std::string &message) {
    // The nested pairs become a JSON object because each is a two-element list that begins with a
    // string.
    Send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::Notify(const char *method, Json params) {
    Send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void LanguageServer::Log(int type, const std::string &message) {
    Notify("window/logMessage", Json{{"type", type}, {"message", message}});
}

void LanguageServer::HandleFramingProblem(const std::string &problem, const std::string &body) {
    // This does not pass through Dispatch, so a refused frame is answered before initialize and
    // after shutdown too.
    RespondError(RequestIdOf(body), kInvalidRequest, "Message refused: " + problem + ".");
}

void LanguageServer::HandleMessage(const std::string &body) {
    // Parsing without exceptions gives a discarded value for bad text. That keeps a syntax error
    // apart from the Json exceptions that handlers throw for wrong parameters.
    Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        RespondError(RequestIdOf(body), kParseError, "The message is not JSON.");
        return;
    }
    // Points into message, so it is valid only while message lives. An array or a bare value has
    // no id here and is refused by Dispatch.
    const Json *id = message.is_object() && message.contains("id") ? &message.at("id") : nullptr;
    // Null and fractional ids are refused too, and the answer then carries a null id, as there is
    // none that could be echoed.
    if (id != nullptr && !id->is_number_integer() && !id->is_string()) {
        RespondError(nullptr, kInvalidRequest, "A request's id must be a number or a string.");
        return;
    }
    // Json::exception derives from std::exception, so its handler has to stand first; otherwise
    // wrong parameters would be reported as internal errors. Without an id there is nobody to
    // answer, so the failure goes to the log.
    try {
        Dispatch(message);
    } catch (const Json::exception &error) {
        if (id != nullptr) {
            RespondError(*id, kInvalidParams, std::string("Invalid parameters: ") + error.what());
        } else {
            Log(kLogError, std::string("Notification ignored, invalid parameters: ") + error.what());
        }
    } catch (const std::exception &error) {
        if (id != nullptr) {
            RespondError(*id, kInternalError, error.what());
        } else {
            Log(kLogError, error.what());
        }
    }
}

void LanguageServer::Dispatch(const Json &message) {
    const Json *id = message.is_object() && message.contains("id") ? &message.at("id") : nullptr;
    if (!message.is_object() || !message.contains("method") || !message.at("method").is_string()) {
        if (message.is_object() && id != nullptr && (message.contains("result") || message.contains("error"))) {
            return; // an answer to a request of ours; the server sends none that wait for one
        }
        RespondError(id ? *id : Json(nullptr), kInvalidRequest, "A message must be an object with a method.");
        return;
    }
    const std::string method = message.at("method").get<std::string>();
    // Stands in for absent params, so a handler can call contains and at on an object. Params that
    // are present but null are passed on, and at throws on them.
    static const Json kNoParams = Json::object();
    const Json &params = message.contains("params") ? message.at("params") : kNoParams;
    for (const MethodEntry &entry : kMethods) {
        if (method != entry.name) {
            continue;
        }
        // Checked before the lifecycle tests and the call, because request handlers dereference id
        // without looking.
        if (entry.isRequest && id == nullptr) {
            Log(kLogWarning, method + " sent as a notification; it needs an id to be answered.");
            return;
        }
        // Requests get an error here, while notifications are dropped silently, as they have no
        // answer. Only known methods get this far: an unknown one is answered with
        // method-not-found in any state.
        if (!initialized_ && method != "initialize" && method != "exit") {
            if (id != nullptr) {
                RespondError(*id, kServerNotInitialized, "The server has not been initialized.");
            }
            return;
        }
        // After shutdown only exit gets through; a hover, or even another initialize, is answered
        // with the invalid-request error.
        if (shutdownRequested_ && method != "exit") {
            if (id != nullptr) {
                RespondError(*id, kInvalidRequest, "The server is shutting down.");
            }
            return;
        }
        (this->*entry.handler)(params, id);
        return;
    }
    if (id != nullptr) {
        RespondError(*id, kMethodNotFound, "Unknown method " + method + ".");
    }
}

void LanguageServer::Initialize(const Json &params, const Json *id) {
    // A second initialize must not get further: it would change the position encoding, which the
    // compiling thread reads without a lock.
    if (initialized_) {
        RespondError(*id, kInvalidRequest, "The server is already initialized.");
        return;
    }
    // An initialize that threw on bad parameters leaves initialized_ false and may be sent again,
    // so folders from that attempt are dropped first.
    workspaceFolders_.clear();
    if (params.contains("workspaceFolders") && params.at("workspaceFolders").is_array()) {
        for (const Json &folder : params.at("workspaceFolders")) {
            if (std::optional<fs::path> path = PathOfFileUri(TextAt(folder, "uri"))) {
                workspaceFolders_.push_back(*path);
            }
        }
    }
    // Only a fallback, for when no workspace folder gave a path. The string test matters because
    // the protocol lets rootUri be null.
    if (workspaceFolders_.empty() && params.contains("rootUri") && params.at("rootUri").is_string()) {
        if (std::optional<fs::path> path = PathOfFileUri(TextAt(params, "rootUri"))) {
            workspaceFolders_.push_back(*path);
        }
    }
    ReadInitializationOptions(params.contains("initializationOptions") ? params.at("initializationOptions")
                                                                      : Json::object());
    positionEncoding_ = NegotiatedEncoding(params);
    // Set only after everything that can throw on the client's parameters, so a refused initialize
    // leaves the server uninitialized.
    initialized_ = true;
    // Sync kind 1 asks for the full text with each change, and includeText makes the client send
    // the text on save, which DidSave takes over.
    Json capabilities{
        {"positionEncoding", positionEncoding_ == PositionEncoding::Utf8 ? kUtf8Encoding : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", true}}}}},
        {"hoverProvider", true},
        {"completionProvider", {{"triggerCharacters", {"@", "."}}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
    };
    Respond(*id, Json{{"capabilities", capabilities}, {"serverInfo", {{"name", kServerName}, {"version", kServerVersion}}}});
}

// Values of the wrong type and empty paths are passed over as if not given. FindCompiler runs in
// every case, since a default compiler is needed even without options.
void LanguageServer::ReadInitializationOptions(const Json &options) {
    std::optional<std::string> zelPath;
    if (options.is_object()) {
        if (options.contains("zelPath") && options.at("zelPath").is_string() &&
            !options.at("zelPath").get<std::string>().empty()) {
            zelPath = options.at("zelPath").get<std::string>();
        }
        if (options.contains("recordDefinitions") && options.at("recordDefinitions").is_string() &&
            !options.at("recordDefinitions").get<std::string>().empty()) {
            configuredRecordDefinitions_ = fs::path(options.at("recordDefinitions").get<std::string>());
        }
        if (options.contains("compilerOptions") && options.at("compilerOptions").is_array()) {
            for (const Json &option : options.at("compilerOptions")) {
                // A value that is not a string is named by its type, so 5 becomes "a number": it
                // matches no table entry and still reads well in the warning.
                const std::string text = option.is_string() ? option.get<std::string>() : std::string("a ") + option.type_name();
                const CompilerOptionEntry *known = nullptr;
                for (const CompilerOptionEntry &entry : kCompilerOptions) {
                    known = entry.text == text ? &entry : known;
                }
                if (known == nullptr) {
                    Log(kLogWarning, "Compiler option " + text + " ignored: only -@, -n@, -e and -ne apply to a buffer.");
                    continue;
                }
                compilerOptions_.push_back(text);
                // Tests whether the option says anything about the prefix rule, not what it says:
                // -n@ holds false and must still be applied. The last one wins, so -@ followed by
                // -n@ leaves the rule off.
                if (known->atPrefix) {
                    languageOptions_.atPrefix = *known->atPrefix;
                }
            }
        }
    }
    FindCompiler(zelPath);
}

void LanguageServer::FindCompiler(const std::optional<std::string> &configured) {
    // An empty problem means that a compiler was found; StartCompilation relies on this before it
    // uses compiler_.
    compilerProblem_.clear();
    if (configured || settings_.compiler) {
        fs::path named = configured ? fs::path(*configured) : *settings_.compiler;
        // True only for a bare name: "zel" equals its own filename, "bin/zel" does not. A bare
        // name that is executable in the working folder is taken before PATH is searched.
        if (named.filename() == named && !IsExecutableFile(named)) {
            if (std::optional<fs::path> onPath = SearchPath(named.string())) {
                named = *onPath;
            }
        }
        compiler_ = named;
        if (!IsExecutableFile(compiler_)) {
            compilerProblem_ = "The compiler host " + compiler_.string() + " is not an executable file.";
        }
        // A compiler named explicitly does not fall back to the default search, so a mistyped path
        // is reported instead of another compiler being used quietly.
        return;
    }
    if (IsExecutableFile(settings_.ownFolder / "zel")) {
        compiler_ = settings_.ownFolder / "zel";
    } else if (std::optional<fs::path> onPath = SearchPath("zel")) {
        compiler_ = *onPath;
    } else {
        compilerProblem_ = "The compiler host zel was found neither beside zel-lsp (in " +
                           settings_.ownFolder.string() + ") nor on PATH; set its path in the zelPath option.";
    }
}

void LanguageServer::Initialized(const Json &, const Json *) {
    // Shown once as a message here; the same text is later published as a diagnostic for each
    // document that would have been compiled.
    if (!compilerProblem_.empty()) {
        Notify("window/showMessage", Json{{"type", kLogError}, {"message", compilerProblem_}});
    }
}

void LanguageServer::Shutdown(const Json &, const Json *id) {
    shutdownRequested_ = true;
    Respond(*id, nullptr);
}

// Only raises a flag, which the loop that feeds messages has to poll. Without an earlier shutdown,
// ExitCode stays 1.
void LanguageServer::Exit(const Json &, const Json *) { exitRequested_ = true; }

void LanguageServer::DidOpen(const Json &params, const Json *) {
    const Json &document = params.at("textDocument");
    documents_.Open(TextAt(document, "uri"), TextAt(document, "text"),
                    document.contains("version") ? document.at("version").get<std::int64_t>() : 0);
}

void LanguageServer::DidChange(const Json &params, const Json *) {
    const std::string uri = DocumentUri(params);
    OpenDocument *document = documents_.Find(uri);
    if (document == nullptr) {
        Log(kLogWarning, "Change of " + uri + " ignored: the document is not open.");
        return;
    }
    // The changes are applied to a copy. If a malformed one throws halfway through the list, the
    // stored document keeps its old text instead of a half-applied edit.
    std::string text = document->text;
    for (const Json &change : params.at("contentChanges")) {
        ApplyChange(text, change, positionEncoding_);
    }
    document->text = std::move(text);
    // The compilation of the older text can only give stale diagnostics.
    compilations_.Cancel(uri);
    const Json &identifier = params.at("textDocument");
    // A missing or null version is no reason to refuse the change; the document then keeps its
    // previous number.
    if (identifier.contains("version") && identifier.at("version").is_number_integer()) {
        document->version = identifier.at("version").get<std::int64_t>();
    }
    documents_.MarkChanged(uri);
}

void LanguageServer::DidSave(const Json &params, const Json *) {
    const std::string uri = DocumentUri(params);
    OpenDocument *document = documents_.Find(uri);
    if (document == nullptr) {
        return;
    }
    if (params.contains("text") && params.at("text").is_string()) {
        document->text = params.at("text").get<std::string>();
    }
    compilations_.Cancel(uri);
    // Saving is when users expect the record definitions beside the file to
    // be read again too.
    documents_.MarkChanged(uri);
}

void LanguageServer::DidClose(const Json &params, const Json *) {
    const std::string uri = DocumentUri(params);
    documents_.Close(uri);
    // Comes before the empty list is published: a result of the running compilation arriving
    // afterwards would bring back diagnostics for a closed document.
    compilations_.Cancel(uri);
    Publish(uri, nullptr, Json::array());
}

std::optional<fs::path> LanguageServer::RecordDefinitionsOf(const std::string &uri, std::string *missing) {
    const RecordDefinitionsSearch search =
        FindRecordDefinitions(PathOfFileUri(uri), workspaceFolders_, configuredRecordDefinitions_);
    // The message is built only for a caller that wants it; hover and completion pass null and do
    // without definitions.
    if (!search.found && missing != nullptr) {
        *missing = MissingRecordDefinitionsMessage(search);
    }
    return search.found;
}

const trx::Catalogue *LanguageServer::CatalogueFor(const std::string &uri) {
    const std::optional<fs::path> file = RecordDefinitionsOf(uri, nullptr);
    if (!file) {
        return nullptr;
    }
    std::error_code error;
    // Time and size are taken before the file is loaded. If it is written during the load, the
    // stored stamp is older than the file, and the next call sees the difference and reads it
    // again.
    const auto modified = fs::last_write_time(*file, error);
    const auto size = fs::file_size(*file, error);
    // Keyed by the definitions file, so documents that share one share its catalogue. A first
    // lookup creates an entry with a null load, which forces the read below.
    CachedCatalogue &cached = catalogues_[*file];
    if (!cached.load || cached.modified != modified || cached.size != size) {
        cached = CachedCatalogue{modified, size, std::make_shared<CatalogueLoad>(LoadRecordCatalogue(*file))};
    }
    // The cache owns the catalogue, and a later call may replace the entry and free it, so callers
    // must not keep this pointer beyond the current request. A failed load is cached as well,
    // giving null until the file's time or size changes.
    return cached.load->catalogue.get();
}

void LanguageServer::Publish(const std::string &uri, const OpenDocument *document, Json diagnostics) {
    Json params{{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    if (document != nullptr) {
        params["version"] = document->version;
    }
    Notify("textDocument/publishDiagnostics", std::move(params));
}

void LanguageServer::StartCompilation(const std::string &uri, const OpenDocument &document) {
    // What is published now must not be followed by what an earlier
    // compilation gives.
    if (!compilerProblem_.empty()) {
        compilations_.Cancel(uri);
        Publish(uri, &document, OneDiagnostic(compilerProblem_, document.text, positionEncoding_));
        return;
    }
    std::string missing;
    // Searched again for each compilation, so a definitions file added later is picked up by the
    // next change or save.
    const std::optional<fs::path> recordDefinitions = RecordDefinitionsOf(uri, &missing);
    if (!recordDefinitions) {
        compilations_.Cancel(uri);
        Publish(uri, &document, OneDiagnostic(missing, document.text, positionEncoding_));
        return;
    }
    // The version travels with the text it belongs to, because the document may have moved on by
    // the time the outcome is published.
    compilations_.Submit(CompileJob{
        uri, document.version,
        CompileRequest{compiler_, compilerOptions_, *recordDefinitions, document.text, settings_.timeLimit}});
}

// On the compiling thread: only the job's own data and Send are used.
void LanguageServer::PublishOutcome(const CompileJob &job, const CompileOutcome &outcome) {
    // Spans are converted with the text that was compiled, not the open document's, which may have
    // changed since and belongs to the other thread.
    Notify("textDocument/publishDiagnostics",
           Json{{"uri", job.uri},
                {"diagnostics",
                 DiagnosticsJson(DiagnosticsOf(outcome), job.request.sourceText, job.uri, positionEncoding_)},
                {"version", job.version}});
}

void LanguageServer::CompileChangedDocuments() {
    for (const std::string &uri : documents_.TakeChanged()) {
        // A document may have been closed after it was marked; Find then gives null and it is
        // skipped.
        if (const OpenDocument *document = documents_.Find(uri)) {
            StartCompilation(uri, *document);
        }
    }
}

void LanguageServer::Hover(const Json &params, const Json *id) {
    const RequestedPosition requested = RequestedPositionOf(params);
    const OpenDocument *document = documents_.Find(requested.uri);
    // A document that is not open gives a null result, meaning no hover, rather than an error.
    if (document == nullptr) {
        Respond(*id, nullptr);
        return;
    }
    const std::optional<std::string> description = DescribeNameAt(
        document->text, SourcePositionOf(requested, document->text, positionEncoding_), CatalogueFor(requested.uri), languageOptions_);
    if (!description) {
        Respond(*id, nullptr);
        return;
    }
    Respond(*id, Json{{"contents", {{"kind", "markdown"}, {"value", *description}}}});
}

void LanguageServer::Completion(const Json &params, const Json *id) {
    const RequestedPosition requested = RequestedPositionOf(params);
    const OpenDocument *document = documents_.Find(requested.uri);
    Json items = Json::array();
    // For a document that is not open the list stays empty, and the request is still answered.
    if (document != nullptr) {
        for (const CompletionCandidate &candidate :
             CompletionsAt(document->text, SourcePositionOf(requested, document->text, positionEncoding_), CatalogueFor(requested.uri),
                           languageOptions_)) {
            items.push_back(Json{{"label", candidate.label},
                                 {"kind", kCompletionKinds[static_cast<int>(candidate.kind)]},
                                 {"detail", candidate.detail}});
        }
    }
    // isIncomplete false lets the client narrow this list itself as the user types on, without
    // asking again.
    Respond(*id, Json{{"isIncomplete", false}, {"items", std::move(items)}});
}

// Works from the request alone and looks up no document, so it does not depend on what is open.
void LanguageServer::CodeAction(const Json &params, const Json *id) { Respond(*id, QuickFixes(params)); }

// Gives code outside this file access to Serialised, which has internal linkage.
std::string SerialisedMessage(const Json &message) { return Serialised(message); }

} // namespace zel::lsp
