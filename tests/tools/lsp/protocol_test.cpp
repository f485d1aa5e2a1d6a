// The language server as an editor meets it: a child process spoken to
// through the protocol, compiling with the real zel host.
#include "lsp_session.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <thread>

namespace zel::test {
namespace {

// A diagnostic reduced to what an editor shows: where, how bad, and what.
struct Shown {
    int line;
    int startCharacter;
    // The position just after the last character shown, so a single ')' at column 12 spans 12 to
    // 13.
    int endCharacter;
    // The protocol's numbers: 1 is an error, 2 a warning.
    int severity;
    std::string message;
    // Compares field by field, so a vector of Shown is equal only when the diagnostics also come
    // in the same order.
    bool operator==(const Shown &) const = default;
};

// GoogleTest finds this operator through the namespace of Shown and uses it when an EXPECT_EQ
// fails; without it the failure would print raw bytes.
std::ostream &operator<<(std::ostream &out, const Shown &shown) {
    return out << shown.line << ":" << shown.startCharacter << "-" << shown.endCharacter << " severity "
               << shown.severity << " " << shown.message;
}

// Takes the whole notification, not the bare array. Tests that hold only the array wrap it again
// in "params" and "diagnostics" before calling.
std::vector<Shown> ShownDiagnostics(const Json &notification) {
    std::vector<Shown> shown;
    for (const Json &diagnostic : notification["params"]["diagnostics"]) {
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns one.
        EXPECT_EQ(diagnostic["source"], "zel");
        const Json &range = diagnostic["range"];
        // Shown keeps one line number only, so a range that runs over several lines has to be
        // caught here; the comparison in the tests would not notice it.
        EXPECT_EQ(range["start"]["line"], range["end"]["line"]);
        shown.push_back(Shown{range["start"]["line"].get<int>(), range["start"]["character"].get<int>(),
                              range["end"]["character"].get<int>(), diagnostic["severity"].get<int>(),
                              diagnostic["message"].get<std::string>()});
    }
    return shown;
}

// Reads the answer form that has the entries under "items", and keeps their order and any
// duplicates, which the completion test counts.
std::vector<std::string> Labels(const Json &answer) {
    std::vector<std::string> labels;
    for (const Json &item : answer["result"]["items"]) {
        labels.push_back(item["label"].get<std::string>());
    }
    return labels;
}

// The whole label must be equal: a list with TEMP in it does not hold @TEMP.
bool Holds(const std::vector<std::string> &labels, const std::string &label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// A workspace with the small catalogue and a document in it.
class ProtocolTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each starts from a folder with this one
    // file in it. The test that lists the workspace at its end relies on that.
    ProtocolTest() { workspace.write("RECDEF.qzr", kSmallCatalogue); }

    // Names a file that is not written to disk. The server gets the text through didOpen and
    // didChange alone, and the listing of the workspace in a later test would show a mixer.zel if
    // one appeared.
    std::string DocumentUri() const { return FileUri(workspace / "mixer.zel"); }

    // A member, so it outlives the LspSession objects, which are locals of the test bodies.
    ScratchDirectory workspace;
};

// One fault of each kind the compiler reports: a syntax error with its
// caret, an undeclared name (a warning) and a type error.
constexpr char kFaultySource[] = "TRANSLATE MIXER\n"
                                 "INTEGER N\n"
                                 "REAL T\n"
                                 "N = @NFEEDS\n"
                                 "T = @TEMP + )\n"
                                 "Q = 1\n"
                                 "N = \"abc\"\n"
                                 "T = 2.0\n";

constexpr char kFixedSource[] = "TRANSLATE MIXER\n"
                                "INTEGER N\n"
                                "REAL T, Q\n"
                                "N = @NFEEDS\n"
                                "T = @TEMP + 1.0\n"
                                "Q = 1\n"
                                "N = 3\n"
                                "T = 2.0\n";

// Walks one document through a whole session: opened as version 1 with three diagnostics, replaced
// as version 2 with none, then an orderly end.
TEST_F(ProtocolTest, DiagnosticsFollowTheDocumentUntilItIsFixed) {
    LspSession server;
    const Json answer = server.Initialize(workspace.path());
    // 1 is the protocol's full synchronisation: each change carries the complete new text. That is
    // why the didChange messages built in these tests have "text" and no "range".
    EXPECT_EQ(answer["result"]["capabilities"]["textDocumentSync"]["change"], 1);
    EXPECT_EQ(answer["result"]["capabilities"]["hoverProvider"], true);

    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), kFaultySource));
    const Json published = server.NextNotification("textDocument/publishDiagnostics");
    EXPECT_EQ(published["params"]["uri"], DocumentUri());
    // The version tells the client which text the diagnostics belong to; the tests with stale
    // compilations and bursts of changes depend on it.
    EXPECT_EQ(published["params"]["version"], 1);
    // Each message stands at its construct's span: the parse error at ')',
    // the undeclared name on the name, the type error on the whole
    // assignment, on its own line 7.
    const std::vector<Shown> expected{
        {4, 12, 13, 1, "parse error"},
        {5, 0, 1, 2, "Undeclared/unknown variable Q. Assumed scalar real."},
        {6, 0, 9, 1, "Illegal assignment to variable N - datatypes don't match"},
    };
    // The columns can be counted in the source: in "T = @TEMP + )" the ')' is character 12, and "N
    // = \"abc\"" is nine characters long, hence 0 to 9.
    EXPECT_EQ(ShownDiagnostics(published), expected);

    server.Notify("textDocument/didChange",
                  Json{{"textDocument", {{"uri", DocumentUri()}, {"version", 2}}},
                       {"contentChanges", Json::array({Json{{"text", kFixedSource}}})}});
    const Json fixed = server.NextNotification("textDocument/publishDiagnostics");
    EXPECT_EQ(fixed["params"]["version"], 2);
    // An empty list has to be sent, not left out: a client keeps showing the last diagnostics it
    // got for a document until another list replaces them.
    EXPECT_EQ(fixed["params"]["diagnostics"], Json::array());

    // The protocol's order of ending: shutdown is a request and gets a null result, exit is a
    // notification without an answer. Only exit after shutdown ends the process with code 0.
    EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr);
    server.Notify("exit", nullptr);
    EXPECT_EQ(server.Finish(), 0);
}

TEST_F(ProtocolTest, HoverAndCompletionKnowTheProcedureAndItsRecord) {
    LspSession server;
    server.Initialize(workspace.path());
    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), kFixedSource));
    // Takes the notification caused by didOpen off the session before the requests begin.
    server.NextNotification("textDocument/publishDiagnostics");

    // Gives the text of the hover at a position, or an empty string when the result is null, which
    // is the answer where no name stands. The EXPECT_NE lines below would therefore report a
    // missing hover as a text not found.
    auto hover = [&](int line, int character) {
        const Json answer = server.Request(
            "textDocument/hover",
            Json{{"textDocument", {{"uri", DocumentUri()}}}, {"position", {{"line", line}, {"character", character}}}});
        return answer["result"].is_null() ? std::string() : answer["result"]["contents"]["value"].get<std::string>();
    };
    const std::string declared = hover(3, 0);
    EXPECT_NE(declared.find("procedure variable"), std::string::npos) << declared;
    EXPECT_NE(declared.find("INTEGER"), std::string::npos) << declared;
    // @NFEEDS covers characters 4 to 10, so 7 lies inside the name: the hover must find the whole
    // name from a position in its middle. Its type comes from the record catalogue, since the text
    // does not declare it.
    const std::string elvor = hover(3, 7);
    EXPECT_NE(elvor.find("ELVOR variable"), std::string::npos) << elvor;
    EXPECT_NE(elvor.find("MIXER"), std::string::npos) << elvor;
    EXPECT_NE(elvor.find("INTEGER"), std::string::npos) << elvor;
    // Character 12 is the X of MIXER in "TRANSLATE MIXER". The two answers are compared with each
    // other only; what they say is not checked.
    EXPECT_EQ(hover(0, 12), hover(0, 12)); // stable
    EXPECT_EQ(hover(100, 0), "");           // past the end: no name

    // Asks at the start of the last line, where no part of a name has been typed that could narrow
    // the list.
    const Json completion = server.Request(
        "textDocument/completion",
        Json{{"textDocument", {{"uri", DocumentUri()}}}, {"position", {{"line", 7}, {"character", 0}}}});
    const std::vector<std::string> labels = Labels(completion);
    // Two words of the language and two names from the procedure's record, the latter with the @
    // they are written with in the source.
    for (const char *label : {"TRANSLATE", "ENDIF", "@TEMP", "@NFEEDS"}) {
        EXPECT_TRUE(Holds(labels, label)) << label;
    }
    // A set drops repeats, so its size equals that of the list only when each label comes once.
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << "no duplicates";
}

// Takes the optional as Next() gives it, and marks the test as failed when no message came,
// without ending it.
Json ErrorOf(const std::optional<Json> &message) {
    EXPECT_TRUE(message.has_value());
    return message ? message->value("error", Json()) : Json();
}

// One server takes all the bad input in turn. Each case thereby also shows that the one before it
// left the byte stream in step, because its own bytes are read correctly.
TEST_F(ProtocolTest, BadMessagesAreAnsweredAndTheServerGoesOn) {
    LspSession server;
    // -32002 is the protocol's code for a server that has not been initialized. The refusal must
    // not spoil the session, since Initialize follows on the same server.
    EXPECT_EQ(server.Request("textDocument/hover", Json::object())["error"]["code"], -32002) << "before initialize";
    server.Initialize(workspace.path());

    struct Case {
        const char *what;
        std::string bytes;
        int code;
        std::string message;
    };
    // One byte over the limit: 64 shifted left by 20 is 67108864, and the sum 67108865 is the
    // number the expected message has to quote.
    const std::size_t huge = (64u << 20) + 1;
    // The codes are those of JSON-RPC: -32700 for text that does not parse, -32600 for something
    // that is no valid request. Both short bodies, "{bad}" and "[1,2]", are exactly five bytes, so
    // their framing is right and only the content is refused. The oversized body is really sent in
    // full, and the server has to pass over it to reach the next case.
    const Case cases[] = {
        {"not JSON", "Content-Length: 5\r\n\r\n{bad}", -32700, "The message is not JSON."},
        {"no length", "Content-Type: x\r\n\r\n", -32600, "Message refused: header without Content-Length."},
        {"a length that is no number", "Content-Length: lots\r\n\r\n", -32600,
         "Message refused: Content-Length is not a number of bytes."},
        {"over the size limit", "Content-Length: " + std::to_string(huge) + "\r\n\r\n" + std::string(huge, ' '),
         -32600, "Message refused: message of 67108865 bytes is larger than the limit of 67108864 bytes."},
        {"JSON that is no message", "Content-Length: 5\r\n\r\n[1,2]", -32600,
         "A message must be an object with a method."},
    };
    for (const Case &each : cases) {
        server.SendBytes(each.bytes);
        const Json error = ErrorOf(server.Next());
        EXPECT_EQ(error.value("code", 0), each.code) << each.what;
        EXPECT_EQ(error.value("message", ""), each.message) << each.what;
    }
    // -32601 is the code for a method the server does not have.
    EXPECT_EQ(server.Request("workspace/symbol", Json::object())["error"]["code"], -32601);
    // A hover without a position: the method is known but its parameters are incomplete, which is
    // -32602.
    const Json invalid = server.Request("textDocument/hover", Json{{"textDocument", {{"uri", DocumentUri()}}}});
    EXPECT_EQ(invalid["error"]["code"], -32602);
    // A document the compiler takes badly: NUL bytes, a line the scanner
    // cannot take in. Each gets diagnostics; the server lives on.
    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), std::string("TRANSLATE MIXER\nA = \0\n", 22) +
                                                                        std::string(9000, 'B') + "\n"));
    // The line too long has no record: it stands on the line the scanner
    // was taking in.
    const std::vector<Shown> expected{
        {1, 0, 1, 2, "Undeclared/unknown variable A. Assumed scalar real."},
        {1, 4, 5, 1, "invalid character"},
        {2, 0, 9000, 1, "token too large, exceeds YYLMAX"},
    };
    EXPECT_EQ(ShownDiagnostics(server.NextNotification("textDocument/publishDiagnostics")), expected);
    EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr);
    // After shutdown requests are refused as invalid, but the server is still there to answer and
    // waits for exit.
    EXPECT_EQ(server.Request("textDocument/hover", Json::object())["error"]["code"], -32600) << "after shutdown";
    server.Notify("exit", nullptr);
    EXPECT_EQ(server.Finish(), 0);
}

TEST_F(ProtocolTest, AFrameOfTheWrongSizeCostsOnlyItselfAndIsAnsweredToItsId) {
    LspSession server;
    server.Initialize(workspace.path());
    // A shutdown on purpose. If the server carried it out in spite of the wrong length, it would
    // refuse the completion request that follows, and the check for "result" would fail. The text
    // is 48 bytes long.
    const std::string request = R"({"id":"bad","jsonrpc":"2.0","method":"shutdown"})";
    // Frames the request with a length that need not be true. With 20 the body is cut inside
    // "jsonrpc", after the id, so the error can still name "bad". With 48 + 12 = 60 it also takes
    // in "Content-Leng" from the next header.
    auto framed = [&](std::size_t length) {
        return "Content-Length: " + std::to_string(length) + "\r\n\r\n" + request;
    };
    struct Case {
        const char *what;
        std::string bytes;
        // In the order the server must send them. The id is null where none could be read from the
        // bytes.
        std::vector<std::pair<Json, std::string>> errors; // id and message
    };
    const Case cases[] = {
        // Its body is never waited for.
        {"a length far over the limit", "Content-Length: 100000000000\r\n\r\n",
         {{nullptr, "Message refused: message of 100000000000 bytes is larger than the limit of 67108864 bytes."}}},
        // The rest of the body is refused apart.
        {"a body longer than its length", framed(20),
         {{"bad", "The message is not JSON."}, {nullptr, "Message refused: header without Content-Length."}}},
        // The body takes in the start of the next message's header.
        {"a body shorter than its length", framed(request.size() + 12),
         {{"bad", "Message refused: Content-Length 60 is longer than the body; the next header follows after 48 "
                  "bytes."}}},
    };
    for (const Case &each : cases) {
        server.SendBytes(each.bytes);
        // Sent before the errors are looked at, because the case of the short body needs it: the
        // server can tell that the length is too long only when the next message's header turns up
        // inside the body.
        const Json answer = server.Request("textDocument/completion",
                                           Json{{"textDocument", {{"uri", DocumentUri()}}},
                                                {"position", {{"line", 0}, {"character", 0}}}});
        EXPECT_TRUE(answer.contains("result")) << each.what << ": the next request is answered";
        for (const auto &[id, message] : each.errors) {
            // No waiting: the errors must have come in before the answer to the later request.
            const std::optional<Json> error = server.Next(std::chrono::seconds(0));
            // Fatal, since the next lines dereference the optional.
            ASSERT_TRUE(error.has_value()) << each.what;
            EXPECT_EQ((*error)["id"], id) << each.what;
            EXPECT_EQ((*error)["error"]["message"], message) << each.what;
        }
        // A frame may cost only the errors listed for it; a further one would mean that the server
        // lost its place in the stream.
        EXPECT_FALSE(server.Next(std::chrono::seconds(0)).has_value()) << each.what << ": nothing else";
    }
    EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr);
}

// Writes an executable script in `directory` and gives its path.
std::filesystem::path Script(const ScratchDirectory &directory, const std::string &name, const std::string &body) {
    // Written as a shell script so that a test can put its own program in the compiler's place
    // through the zelPath option.
    directory.write(name, "#!/bin/sh\n" + body + "\n");
    // Replaces the permissions with read, write and execute for the owner. Without the execute bit
    // the server would report the host as not an executable file and the script would not run.
    std::filesystem::permissions(directory / name, std::filesystem::perms::owner_all);
    return directory / name;
}

// When no compilation can be had, the reason itself becomes a diagnostic. Each case needs a server
// of its own, as arguments and options are fixed when it starts.
TEST_F(ProtocolTest, WhatACompilationLacksIsSaidOnTheFirstLine) {
    ScratchDirectory tools;
    ScratchDirectory bare; // a workspace without record definitions
    // Puts the document one folder below the root, so the two places searched differ and the
    // message has to name both.
    bare.write("sub/a.zel", "");
    struct Case {
        const char *what;
        std::vector<std::string> arguments;
        Json options;
        // A reference to a ScratchDirectory that lives in the test or the fixture; both outlast
        // the table.
        const ScratchDirectory &root;
        std::string uri;
        std::string message;
    };
    // exec makes sleep take over the shell's process, so the process the server started is the one
    // that hangs. Its 30 seconds are well beyond the limit of 1 second in the case.
    const std::string hang = Script(tools, "hang", "exec sleep 30").string();
    // $$ is the shell's own process id: the script ends itself by the signal, as a crashing
    // compiler would.
    const std::string crash = Script(tools, "crash", "kill -SEGV $$").string();
    const Case cases[] = {
        {"no RECDEF.qzr beside the document or in the workspace", {}, Json::object(), bare,
         FileUri(bare / "sub/a.zel"),
         "No record definitions: RECDEF.qzr is not in " + (bare / "sub").string() + " or " + bare.path().string() +
             "; the compiler needs it to know the procedure's type."},
        {"no compiler where the options say", {}, Json{{"zelPath", "/nonexistent/zel"}}, workspace, DocumentUri(),
         "The compiler host /nonexistent/zel is not an executable file."},
        {"a compiler that never ends", {"--time-limit", "1"}, Json{{"zelPath", hang}}, workspace, DocumentUri(),
         "The compiler did not finish within 1 seconds and was stopped."},
        {"a compiler that crashes", {}, Json{{"zelPath", crash}}, workspace, DocumentUri(),
         "The compiler ended by signal 11 (Segmentation fault)."},
    };
    for (const Case &each : cases) {
        LspSession server(each.arguments);
        server.Initialize(each.root.path(), each.options);
        server.Notify("textDocument/didOpen", OpenParams(each.uri, "TRANSLATE MIXER\nA = 1\n"));
        const std::vector<Shown> shown =
            ShownDiagnostics(server.NextNotification("textDocument/publishDiagnostics"));
        EXPECT_EQ(shown, (std::vector<Shown>{{0, 0, 15, 1, each.message}})) << each.what;
        EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr) << each.what << ": still answering";
    }
}

TEST_F(ProtocolTest, RequestsAreAnsweredWhileACompilationHangsAndANewerTextStopsIt) {
    // A compiler that hangs, with a process of its group beside it, on a
    // text that says HANG, and is the real one otherwise.
    ScratchDirectory tools;
    // The script reads source.zel from its working directory. It writes the sleeper's id before
    // its own, so once the file "compiler" is there, "sleeper" is too. The wait keeps the shell
    // alive beside its child. Without HANG in the text, exec hands all arguments to the real host.
    const std::string hang = Script(tools, "hang",
                                    "if grep -q HANG source.zel; then\n"
                                    "  sleep 60 & echo $! > " + (tools / "sleeper").string() + "\n"
                                    "  echo $$ > " + (tools / "compiler").string() + "\n"
                                    "  wait\n"
                                    "fi\n"
                                    "exec " ZEL_HOST_PATH " \"$@\"").string();
    // The mark goes after the last line, so the line numbers of kFixedSource still hold for the
    // hover below.
    const std::string hangingSource = std::string(kFixedSource) + "# HANG\n";
    struct Case {
        const char *what;
        Json newer; // the notification that makes the compilation stale
        // The version expected with the next diagnostics: 2 for the new text, null after a close,
        // where the notification carries none.
        Json version;
    };
    const Case cases[] = {
        {"a newer text",
         Json{{"method", "textDocument/didChange"},
              {"params", {{"textDocument", {{"uri", DocumentUri()}, {"version", 2}}},
                          {"contentChanges", Json::array({Json{{"text", kFixedSource}}})}}}},
         2},
        {"the document's close",
         Json{{"method", "textDocument/didClose"}, {"params", {{"textDocument", {{"uri", DocumentUri()}}}}}},
         nullptr},
    };
    for (const Case &each : cases) {
        ScratchDirectory temporary;
        // The second case would otherwise read the process ids left by the first. Removing a file
        // that is not there is no error.
        std::filesystem::remove(tools / "compiler");
        std::filesystem::remove(tools / "sleeper");
        // The second argument gives the session a temporary folder of the test's own, so that
        // whatever the server leaves can be seen there.
        LspSession server({}, temporary.path());
        server.Initialize(workspace.path(), Json{{"zelPath", hang}});
        server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), hangingSource));
        const long compiler = NumberWrittenTo(tools / "compiler");
        const long sleeper = NumberWrittenTo(tools / "sleeper");
        ASSERT_GT(compiler, 0) << each.what << ": the compilation started";

        const Json position{{"textDocument", {{"uri", DocumentUri()}}}, {"position", {{"line", 3}, {"character", 0}}}};
        // No compilation of this document has finished yet, so the answer cannot depend on the
        // result of one.
        const Json hover = server.Request("textDocument/hover", position);
        EXPECT_NE(hover["result"]["contents"]["value"].get<std::string>().find("procedure variable"), std::string::npos)
            << each.what;
        EXPECT_TRUE(Holds(Labels(server.Request("textDocument/completion", position)), "TRANSLATE")) << each.what;
        EXPECT_TRUE(ProcessRunning(static_cast<pid_t>(compiler))) << each.what << ": answered while it runs";

        // A copy, because the table is const; the field that each message needs is added here once
        // for both cases.
        Json newer = each.newer;
        newer["jsonrpc"] = "2.0";
        server.Send(newer);
        // This is the first list published for the document. Version 1 here would come from the
        // compilation that was to be dropped.
        const Json published = server.NextNotification("textDocument/publishDiagnostics");
        EXPECT_EQ(published["params"].value("version", Json()), each.version) << each.what << ": nothing stale";
        EXPECT_EQ(published["params"]["diagnostics"], Json::array()) << each.what;
        // A close is answered at once; the compilation is stopped beside.
        EXPECT_TRUE(ProcessEnds(static_cast<pid_t>(compiler))) << each.what << ": stopped";
        // Ending only the shell would leave its background sleep running for up to a minute; it
        // goes only if the whole process group is stopped.
        EXPECT_TRUE(ProcessEnds(static_cast<pid_t>(sleeper))) << each.what << ": its group with it";
        // Then its folder goes: the server's own is all that is left.
        auto left = [&] {
            // Counts what lies below the temporary folder, leaving out folders directly in it. The
            // server's own folder thus counts 0, and a compilation's folder inside it counts 1, as
            // does each file.
            std::size_t entries = 0;
            for (const auto &entry : std::filesystem::recursive_directory_iterator(temporary.path())) {
                entries += entry.is_directory() && entry.path().parent_path() == temporary.path() ? 0 : 1;
            }
            return entries;
        };
        // The folder is removed some time after the process has ended, so the test looks again
        // every 5 milliseconds and gives up after 20 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (left() != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(left(), 0u) << each.what;

        EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr) << each.what;
        server.Notify("exit", nullptr);
        EXPECT_EQ(server.Finish(), 0) << each.what;
        // Stricter than the count above: once the server has ended, its own folder must be gone as
        // well.
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << each.what;
    }
}

TEST_F(ProtocolTest, CompilationsLeaveNothingBesideTheUsersFilesAndNothingBehind) {
    ScratchDirectory temporary;
    {
        LspSession server({}, temporary.path());
        server.Initialize(workspace.path());
        server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), kFixedSource));
        server.NextNotification("textDocument/publishDiagnostics");
        // A burst of changes: the last diagnostics are those of the last text.
        for (int version = 2; version <= 6; ++version) {
            server.Notify("textDocument/didChange",
                          Json{{"textDocument", {{"uri", DocumentUri()}, {"version", version}}},
                               {"contentChanges", Json::array({Json{{"text", version == 6 ? kFaultySource : kFixedSource}}})}});
        }
        Json last;
        // The server may skip versions that a newer text has overtaken, so the number of
        // notifications is not fixed. The loop passes over whatever comes before version 6.
        do {
            last = server.NextNotification("textDocument/publishDiagnostics");
        } while (last["params"]["version"] != 6);
        // The same three as in the first test of kFaultySource.
        EXPECT_EQ(last["params"]["diagnostics"].size(), 3u);
        server.Notify("textDocument/didClose", Json{{"textDocument", {{"uri", DocumentUri()}}}});
        EXPECT_EQ(server.NextNotification("textDocument/publishDiagnostics")["params"]["diagnostics"], Json::array());
        // No shutdown was requested and no exit sent, so the code is 1 where the orderly sessions
        // give 0. The folder must be cleared on this way out too, as the check after the block
        // shows.
        EXPECT_EQ(server.Finish(), 1) << "the input ended without shutdown";
    }
    std::vector<std::string> beside;
    for (const auto &entry : std::filesystem::directory_iterator(workspace.path())) {
        beside.push_back(entry.path().filename().string());
    }
    // Holds only if neither the compiler's output nor the document itself was written into the
    // workspace.
    EXPECT_EQ(beside, std::vector<std::string>{"RECDEF.qzr"});
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the server's scratch folder is removed";
}

// The largest the server's resident memory grew to, in kilobytes.
long PeakResidentKilobytes(pid_t process) {
    // Linux only. VmHWM is the high-water mark the kernel keeps, so one reading at the end covers
    // the whole run; it has to be taken while the process still exists.
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The rest of the line is blanks, a number and "kB"; stol skips the blanks and stops
            // after the digits.
            return std::stol(line.substr(6));
        }
    }
    // Also the result when the status file cannot be opened. The caller's check for more than 0
    // turns it into a failure, as -1 would pass the check against the ceiling.
    return -1;
}

TEST_F(ProtocolTest, AThousandChangesOfAHundredLinesKeepTheServerSmall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are no measure of the server's memory";
#endif
    // A compilation reads back only what the compiler wrote: the server of
    // a small document stays small however many times it compiles it.
    constexpr long kCeilingKilobytes = 20 * 1024;
    constexpr int kChanges = 1000;
    // Four lines at the head and 96 assignments, a hundred lines in all. The numbers move with the
    // change: the first assignment ends in 4.0 for change 0 and in 5.0 for change 1, so no text
    // equals the one before it.
    auto text = [](int change) {
        std::string source = "TRANSLATE MIXER\nINTEGER N\nREAL T, Q\nN = @NFEEDS\n";
        for (int line = 4; line < 100; ++line) {
            source += "T = @TEMP + " + std::to_string(change + line) + ".0\n";
        }
        return source;
    };
    LspSession server;
    server.Initialize(workspace.path());
    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), text(0)));
    server.NextNotification("textDocument/publishDiagnostics");
    for (int change = 1; change <= kChanges; ++change) {
        server.Notify("textDocument/didChange",
                      Json{{"textDocument", {{"uri", DocumentUri()}, {"version", change + 1}}},
                           {"contentChanges", Json::array({Json{{"text", text(change)}}})}});
        // Waiting for each result before the next change keeps any compilation from being
        // overtaken, unlike the burst above, so all thousand are carried out and count towards the
        // memory.
        const Json published = server.NextNotification("textDocument/publishDiagnostics");
        // Opening was version 1, so change 1 is version 2. Fatal, to stop at the first wrong
        // answer and not repeat the failure up to a thousand times.
        ASSERT_EQ(published["params"]["version"], change + 1);
        ASSERT_EQ(published["params"]["diagnostics"], Json::array());
    }
    // Read before the session ends, while the process still has its entry in /proc.
    const long peak = PeakResidentKilobytes(server.Pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kCeilingKilobytes);
    std::cout << "zel-lsp's peak resident memory after " << kChanges << " changes: " << peak << " kB\n";
}

// The README's faulty pump check, saved beside the examples' records.
class PumpCheckTest : public ::testing::Test {
protected:
    // Copies the records into a fresh folder, so the examples themselves are neither the workspace
    // nor changed by the tests.
    PumpCheckTest() {
        std::filesystem::copy_file(std::filesystem::path(ZEL_EXAMPLES_DIR) / "RECDEF.qzr", flowsheet / "RECDEF.qzr");
    }

    std::string DocumentUri() const { return FileUri(flowsheet / "pumpcheck.zel"); }

    // The diagnostics published for `source` opened as pumpcheck.zel.
    Json Published(LspSession &server, const std::string &source) {
        // Sends didOpen, which the protocol allows once for a document until it is closed. Each
        // test therefore calls this once for each server.
        server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), source));
        return server.NextNotification("textDocument/publishDiagnostics")["params"]["diagnostics"];
    }

    ScratchDirectory flowsheet;
};

// Lines and characters count from 0 and the end is exclusive, so a range with equal start and end
// is an empty one.
Json RangeJson(int startLine, int startCharacter, int endLine, int endCharacter) {
    return Json{{"start", {{"line", startLine}, {"character", startCharacter}}},
                {"end", {{"line", endLine}, {"character", endCharacter}}}};
}

Json Related(const std::string &uri, const Json &range, const std::string &message) {
    return Json{{"location", {{"uri", uri}, {"range", range}}}, {"message", message}};
}

// Binary, so line ends arrive as they stand in the file and columns are not shifted. A file that
// cannot be opened gives an empty string, which shows up as missing diagnostics.
std::string ReadSource(const std::string &name) {
    std::ifstream in(std::filesystem::path(ZEL_LSP_TEST_DIR) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PumpCheckTest, TheAssignmentAndTheMisspeltNameAreUnderlinedWhereTheyStand) {
    LspSession server;
    const Json answer = server.Initialize(flowsheet.path());
    EXPECT_EQ(answer["result"]["capabilities"]["codeActionProvider"]["codeActionKinds"], Json::array({"quickfix"}));
    EXPECT_EQ(answer["result"]["capabilities"]["positionEncoding"], "utf-16");
    const Json diagnostics = Published(server, ReadSource("pumpcheck.zel"));
    // Line 6 from N to the closing quote, line 10 on @HEED: where the
    // constructs are, not where the listing shows their messages.
    const std::vector<Shown> expected{
        {5, 0, 10, 1, "Illegal assignment to variable N - datatypes don't match"},
        {9, 0, 5, 2, "Undeclared/unknown variable HEED. Assumed scalar real."},
    };
    // The array is put back into the form of a notification, which is what ShownDiagnostics reads.
    EXPECT_EQ(ShownDiagnostics(Json{{"params", {{"diagnostics", diagnostics}}}}), expected);
    // Fatal, because both elements are indexed below.
    ASSERT_EQ(diagnostics.size(), 2u);
    // Nothing is suggested for the type error, so it must carry neither notes nor data; the table
    // further down uses it as the diagnostic that yields no action.
    EXPECT_FALSE(diagnostics[0].contains("relatedInformation"));
    EXPECT_FALSE(diagnostics[0].contains("data"));
    // Five characters, the @ included, although the message speaks of HEED without it.
    const Json heed = RangeJson(9, 0, 9, 5);
    EXPECT_EQ(diagnostics[1]["relatedInformation"],
              Json::array({Related(DocumentUri(), heed, "did you mean @HEAD?"),
                           Related(DocumentUri(), heed, "did you mean HEAD?")}));

    // The client sends the diagnostic back, data and all, and gets a quick
    // fix for each name that could have been meant, the closest preferred.
    const Json request{{"textDocument", {{"uri", DocumentUri()}}},
                       {"range", heed},
                       {"context", {{"diagnostics", Json::array({diagnostics[1]})}}}};
    const Json actions = server.Request("textDocument/codeAction", request)["result"];
    ASSERT_EQ(actions.size(), 2u);
    // Builds the complete action expected. The edit replaces all of @HEED, so the new text decides
    // whether an @ remains: "@HEAD" keeps the record variable, "HEAD" makes it a plain name.
    auto fix = [&](const std::string &replacement, bool preferred) {
        return Json{{"title", "Change to " + replacement},
                    {"kind", "quickfix"},
                    {"diagnostics", Json::array({diagnostics[1]})},
                    {"isPreferred", preferred},
                    {"edit", {{"changes", {{DocumentUri(), Json::array({Json{{"range", heed}, {"newText", replacement}}})}}}}}};
    };
    EXPECT_EQ(actions[0], fix("@HEAD", true));
    EXPECT_EQ(actions[1], fix("HEAD", false));

    // Equal to the diagnostic that gave two actions except for its source, so the source alone
    // must make the server leave it alone.
    Json foreign = diagnostics[1];
    foreign["source"] = "other";
    struct Case {
        const char *what;
        Json context;
    };
    const Case none[] = {
        {"only other kinds asked for", {{"diagnostics", Json::array({diagnostics[1]})}, {"only", {"refactor"}}}},
        {"a diagnostic without suggestions", {{"diagnostics", Json::array({diagnostics[0]})}}},
        {"another server's diagnostic",
         {{"diagnostics", Json::array({foreign})}}},
    };
    for (const Case &each : none) {
        // Keeps the document and range of the request that worked and changes only the context.
        // The answer must be an empty array, not null or an error.
        Json asked = request;
        asked["context"] = each.context;
        EXPECT_EQ(server.Request("textDocument/codeAction", asked)["result"], Json::array()) << each.what;
    }
}

TEST_F(PumpCheckTest, AnOpenIfIsShownWhereItWasOpened) {
    LspSession server;
    server.Initialize(flowsheet.path());
    const Json diagnostics = Published(server, "TRANSLATE PUMP\nINTEGER A\nA = 1\nIF A > 0 THEN\n   A = 2\n");
    // The parse error stands at the end of the text, on the empty line
    // after the last line end; its note on the IF.
    const Json expected = Json::array({Json{
        {"range", RangeJson(5, 0, 5, 0)},
        {"severity", 1},
        {"source", "zel"},
        {"message", "parse error"},
        {"relatedInformation",
         Json::array({Related(DocumentUri(), RangeJson(3, 0, 3, 2), "the IF at line 4 is still open; ENDIF closes it")})},
    }});
    EXPECT_EQ(diagnostics, expected);
}

TEST_F(PumpCheckTest, ColumnsCountWhatTheClientCounts) {
    // A two-byte and a four-byte character (two UTF-16 units) and a tab
    // before the messages, and a CRLF line end, which ends one line.
    const std::string source = "TRANSLATE PUMP\nCHARACTER C\nC = \"\xc3\xa9\xf0\x9f\x98\x80\" ? 1\r\n\tX = 1\n";
    struct Case {
        const char *what;
        Json capabilities;
        std::string encoding;
        // In UTF-16 units the quote is 4, the two characters take 5 and 6 to 7, the closing quote
        // is 8 and the '?' is 10. In bytes they take 5 to 6 and 7 to 10, the closing quote is 11
        // and the '?' is 13. The tab counts as one in both, so X is at 1.
        std::vector<Shown> expected;
    };
    const Case cases[] = {
        {"UTF-16, the protocol's default",
         Json::object(),
         "utf-16",
         {{2, 10, 11, 1, "invalid character"},
          {2, 12, 13, 1, "parse error"},
          {3, 1, 2, 2, "Undeclared/unknown variable X. Assumed scalar real."}}},
        {"UTF-8, when the client offers it",
         Json{{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}},
         "utf-8",
         {{2, 13, 14, 1, "invalid character"},
          {2, 15, 16, 1, "parse error"},
          {3, 1, 2, 2, "Undeclared/unknown variable X. Assumed scalar real."}}},
    };
    for (const Case &each : cases) {
        LspSession server;
        const Json answer = server.Initialize(flowsheet.path(), Json::object(), each.capabilities);
        // The client in the second case lists utf-16 first, yet utf-8 must be chosen: the server
        // goes by what is offered, not by the order.
        EXPECT_EQ(answer["result"]["capabilities"]["positionEncoding"], each.encoding) << each.what;
        EXPECT_EQ(ShownDiagnostics(Json{{"params", {{"diagnostics", Published(server, source)}}}}), each.expected)
            << each.what;
    }
}

TEST_F(PumpCheckTest, AnOlderHostIsReadFromItsListing) {
    // A host that does not know the records option says so and compiles
    // all the same; its messages stand where its listing put them.
    ScratchDirectory tools;
    // Prints a blank line and the complaint, drops the first argument and runs the real host with
    // the rest. This works only while the server passes the records option first.
    const std::string older = Script(tools, "older-zel",
                                     "echo; echo \"Unknown option: $1\"; shift; exec " ZEL_HOST_PATH " \"$@\"")
                                  .string();
    LspSession server;
    server.Initialize(flowsheet.path(), Json{{"zelPath", older}});
    const std::vector<Shown> expected{
        {6, 0, 20, 1, "Illegal assignment to variable N - datatypes don't match"},
        {9, 0, 12, 2, "Undeclared/unknown variable HEED. Assumed scalar real."},
    };
    EXPECT_EQ(ShownDiagnostics(Json{{"params", {{"diagnostics", Published(server, ReadSource("pumpcheck.zel"))}}}}),
              expected);
}

TEST_F(ProtocolTest, RandomBytesAmongTheMessagesNeverStopTheServer) {
    // Pieces of headers and messages, bytes of any value, and now and then a
    // whole message with odd parameters; then enough blanks to end any body
    // whose length the garbage gave, and a shutdown that must be answered.
    const std::vector<std::string> pieces{"Content-Length: ", "\r\n", "\r\n\r\n", "{", "}", "\"method\":",
                                          "\"id\":", "null", "[", "]", "12", "-1"};
    // Well-formed JSON throughout, with odd values inside: a document outside the workspace, a
    // character far past the line's end, an array as id, a change whose range ends before it
    // starts, and a negative line.
    const std::vector<std::string> messages{
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///nowhere/x.zel","version":1,"text":"TRANSLATE MIXER\nA = )\n"}}})",
        R"({"jsonrpc":"2.0","id":"h","method":"textDocument/hover","params":{"textDocument":{"uri":"file:///nowhere/x.zel"},"position":{"line":1,"character":99}}})",
        R"({"jsonrpc":"2.0","id":[1],"method":"textDocument/completion","params":{}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///nowhere/x.zel","version":2},"contentChanges":[{"range":{"start":{"line":7,"character":40},"end":{"line":0,"character":3}},"text":"Q = \u00e9\u20ac1\n"}]}})",
        R"({"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///nowhere/x.zel"},"position":{"line":-1,"character":0}}})",
    };
    // A fixed seed, so each run sends the same bytes and a failure can be repeated.
    std::uint64_t state = 20261222;
    // A linear congruential generator; the unsigned product wraps at 64 bits, which is well
    // defined. Its low bits repeat quickly, so the value is taken from the upper 31. The bound
    // must not be 0.
    auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % bound;
    };
    std::string bytes;
    // Each step adds a piece or up to 19 random bytes, about half the time each, and one step in
    // twenty also adds a whole message, so around 200 of those are spread over the garbage.
    for (int step = 0; step < 4000; ++step) {
        if (next(2) == 0) {
            bytes += pieces[next(pieces.size())];
        } else {
            for (std::uint64_t count = next(20); count > 0; --count) {
                bytes += static_cast<char>(next(256));
            }
        }
        if (next(20) == 0) {
            const std::string &body = messages[next(messages.size())];
            bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        }
    }
    bytes += std::string(200000, ' ');
    const std::string shutdown = R"({"jsonrpc":"2.0","id":"last","method":"shutdown"})";
    bytes += "Content-Length: " + std::to_string(shutdown.size()) + "\r\n\r\n" + shutdown;

    LspSession server;
    server.Initialize(workspace.path());
    // Written from a thread: the server answers while it reads, and a test
    // that only wrote would fill the pipe back.
    std::thread writer([&] { server.SendBytes(bytes); });
    bool answered = false;
    // Answers and errors to the garbage come first, in unknown number, and are passed over. The
    // loop ends at the answer with the id "last" or when Next() has no more to give, which leaves
    // answered false.
    while (std::optional<Json> message = server.Next()) {
        if (message->value("id", Json()) == "last") {
            answered = message->contains("result");
            break;
        }
    }
    // Needed before the function returns: destroying a thread that was not joined ends the
    // program, and the thread still uses bytes and server by reference.
    writer.join();
    EXPECT_TRUE(answered);
    server.Notify("exit", nullptr);
    // Code 0 also confirms that the shutdown was taken as such and that the garbage did not end
    // the process earlier.
    EXPECT_EQ(server.Finish(), 0);
}

} // namespace
} // namespace zel::test
