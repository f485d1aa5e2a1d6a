// The language server as an editor meets it: a child process spoken to
// through the protocol, compiling with the real zel host.
#include "lsp_session.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace zel::test {
namespace {

// A diagnostic reduced to what an editor shows: where, how bad, and what.
struct Shown {
    int line;
    int startCharacter;
    int endCharacter;
    int severity;
    std::string message;
    bool operator==(const Shown &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Shown &shown) {
    return out << shown.line << ":" << shown.startCharacter << "-" << shown.endCharacter << " severity "
               << shown.severity << " " << shown.message;
}

std::vector<Shown> ShownDiagnostics(const Json &notification) {
    std::vector<Shown> shown;
    for (const Json &diagnostic : notification["params"]["diagnostics"]) {
        EXPECT_EQ(diagnostic["source"], "zel");
        const Json &range = diagnostic["range"];
        EXPECT_EQ(range["start"]["line"], range["end"]["line"]);
        shown.push_back(Shown{range["start"]["line"].get<int>(), range["start"]["character"].get<int>(),
                              range["end"]["character"].get<int>(), diagnostic["severity"].get<int>(),
                              diagnostic["message"].get<std::string>()});
    }
    return shown;
}

std::vector<std::string> Labels(const Json &answer) {
    std::vector<std::string> labels;
    for (const Json &item : answer["result"]["items"]) {
        labels.push_back(item["label"].get<std::string>());
    }
    return labels;
}

bool Holds(const std::vector<std::string> &labels, const std::string &label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// A workspace with the small catalogue and a document in it.
class ProtocolTest : public ::testing::Test {
protected:
    ProtocolTest() { workspace.write("RECDEF.qzr", kSmallCatalogue); }

    std::string DocumentUri() const { return FileUri(workspace / "mixer.zel"); }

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

TEST_F(ProtocolTest, DiagnosticsFollowTheDocumentUntilItIsFixed) {
    LspSession server;
    const Json answer = server.Initialize(workspace.path());
    EXPECT_EQ(answer["result"]["capabilities"]["textDocumentSync"]["change"], 1);
    EXPECT_EQ(answer["result"]["capabilities"]["hoverProvider"], true);

    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), kFaultySource));
    const Json published = server.NextNotification("textDocument/publishDiagnostics");
    EXPECT_EQ(published["params"]["uri"], DocumentUri());
    EXPECT_EQ(published["params"]["version"], 1);
    // The parse error's column is the caret's, under ')'. The warning and
    // the type error are placed below the numbered line the scanner was in:
    // the assignment of a text is only complete once the next line's first
    // token has been read, so its error stands on line 8.
    const std::vector<Shown> expected{
        {4, 12, 13, 1, "parse error at line 5 on input token: )"},
        {5, 0, 5, 2, "Undeclared/unknown variable Q. Assumed scalar real."},
        {7, 0, 7, 1, "Illegal assignment to variable N - datatypes don't match"},
    };
    EXPECT_EQ(ShownDiagnostics(published), expected);

    server.Notify("textDocument/didChange",
                  Json{{"textDocument", {{"uri", DocumentUri()}, {"version", 2}}},
                       {"contentChanges", Json::array({Json{{"text", kFixedSource}}})}});
    const Json fixed = server.NextNotification("textDocument/publishDiagnostics");
    EXPECT_EQ(fixed["params"]["version"], 2);
    EXPECT_EQ(fixed["params"]["diagnostics"], Json::array());

    EXPECT_EQ(server.Request("shutdown", nullptr)["result"], nullptr);
    server.Notify("exit", nullptr);
    EXPECT_EQ(server.Finish(), 0);
}

TEST_F(ProtocolTest, HoverAndCompletionKnowTheProcedureAndItsRecord) {
    LspSession server;
    server.Initialize(workspace.path());
    server.Notify("textDocument/didOpen", OpenParams(DocumentUri(), kFixedSource));
    server.NextNotification("textDocument/publishDiagnostics");

    auto hover = [&](int line, int character) {
        const Json answer = server.Request(
            "textDocument/hover",
            Json{{"textDocument", {{"uri", DocumentUri()}}}, {"position", {{"line", line}, {"character", character}}}});
        return answer["result"].is_null() ? std::string() : answer["result"]["contents"]["value"].get<std::string>();
    };
    const std::string declared = hover(3, 0);
    EXPECT_NE(declared.find("procedure variable"), std::string::npos) << declared;
    EXPECT_NE(declared.find("INTEGER"), std::string::npos) << declared;
    const std::string elvor = hover(3, 7);
    EXPECT_NE(elvor.find("ELVOR variable"), std::string::npos) << elvor;
    EXPECT_NE(elvor.find("MIXER"), std::string::npos) << elvor;
    EXPECT_NE(elvor.find("INTEGER"), std::string::npos) << elvor;
    EXPECT_EQ(hover(0, 12), hover(0, 12)); // stable
    EXPECT_EQ(hover(100, 0), "");           // past the end: no name

    const Json completion = server.Request(
        "textDocument/completion",
        Json{{"textDocument", {{"uri", DocumentUri()}}}, {"position", {{"line", 7}, {"character", 0}}}});
    const std::vector<std::string> labels = Labels(completion);
    for (const char *label : {"TRANSLATE", "ENDIF", "@TEMP", "@NFEEDS"}) {
        EXPECT_TRUE(Holds(labels, label)) << label;
    }
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << "no duplicates";
}

} // namespace
} // namespace zel::test
