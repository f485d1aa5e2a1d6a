// The machine-readable forms of the located messages and the host's own
// options: JSON lines that parse with every position, a SARIF log valid
// against the SARIF 2.1.0 schema, and outputs that do not change whichever
// form is asked for.
#include "file_contents.h"
#include "zel_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace zel::test {
namespace {

// Messages of every kind, with notes of both kinds, an empty span at the end
// of input and a line with characters of two bytes.
const char kVariedSource[] = "TRANSLATE PUMP\n"
                             "CHARACTER C\n"
                             "C = \"\xc3\xa9t\xc3\xa9\" // Q\n"
                             "@HEED = 1\n"
                             "IF 1 > 0 THEN\n"
                             "   C = \"x\"\n";

// The validator script's exit code when no JSON schema validator is installed.
constexpr int kValidatorMissing = 77;

void PrepareDirectory(const ScratchDirectory &directory, const std::string &source) {
    directory.write("RECDEF.qzr", ReadFile(ZEL_EXAMPLES_DIR "/RECDEF.qzr"));
    directory.write("t.zel", source);
}

std::vector<nlohmann::json> JsonLines(const std::string &text) {
    std::vector<nlohmann::json> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

nlohmann::json Position(int line, int byteColumn, int characterColumn, int displayColumn) {
    return {{"line", line},
            {"byteColumn", byteColumn},
            {"characterColumn", characterColumn},
            {"displayColumn", displayColumn}};
}

TEST(DiagnosticFormatsTest, JsonGivesOneObjectPerMessageWithItsSpanInBytesAndCharacters) {
    ScratchDirectory directory;
    PrepareDirectory(directory, kVariedSource);
    const ChildResult result = RunZel(directory, {"--diagnostics-format=json", "t"});
    const std::vector<nlohmann::json> records = JsonLines(result.err);
    ASSERT_EQ(records.size(), 5u) << result.err;

    // Q follows two characters of two bytes each.
    EXPECT_EQ(records[0]["severity"], "warning");
    EXPECT_EQ(records[0]["text"], "Undeclared/unknown variable Q. Assumed scalar real.");
    EXPECT_EQ(records[0]["file"], "t.zel");
    EXPECT_EQ(records[0]["procedure"], "PUMP");
    EXPECT_EQ(records[0]["span"]["start"], Position(3, 16, 14, 14));
    EXPECT_EQ(records[0]["span"]["end"], Position(3, 17, 15, 15));
    EXPECT_EQ(records[0]["notes"], nlohmann::json::array());

    EXPECT_EQ(records[1]["text"], "Illegal mixture of operand types in expression");
    EXPECT_EQ(records[1]["span"]["start"], Position(3, 5, 5, 5));
    EXPECT_EQ(records[1]["span"]["end"], Position(3, 17, 15, 15));

    // The suggestion replaces the name as written, '@' included.
    EXPECT_EQ(records[2]["span"]["start"], Position(4, 1, 1, 1));
    EXPECT_EQ(records[2]["span"]["end"], Position(4, 6, 6, 6));
    ASSERT_EQ(records[2]["notes"].size(), 1u);
    EXPECT_EQ(records[2]["notes"][0],
              nlohmann::json({{"kind", "suggestion"},
                              {"text", "did you mean @HEAD?"},
                              {"file", "t.zel"},
                              {"span", records[2]["span"]},
                              {"replacement", "@HEAD"}}));

    // The end of input is an empty span after the last line end, and the
    // open IF's note covers its keyword.
    EXPECT_EQ(records[4]["text"], "parse error");
    EXPECT_EQ(records[4]["span"]["start"], Position(7, 1, 1, 1));
    EXPECT_EQ(records[4]["span"]["end"], Position(7, 1, 1, 1));
    ASSERT_EQ(records[4]["notes"].size(), 1u);
    EXPECT_EQ(records[4]["notes"][0]["kind"], "open-construct");
    EXPECT_EQ(records[4]["notes"][0]["span"]["start"], Position(5, 1, 1, 1));
    EXPECT_EQ(records[4]["notes"][0]["span"]["end"], Position(5, 3, 3, 3));
    EXPECT_FALSE(records[4]["notes"][0].contains("replacement"));
}

// Texts are JSON-escaped, and bytes that are no UTF-8 become U+FFFD, so that
// every line parses.
TEST(DiagnosticFormatsTest, JsonTextsAreEscapedWhateverTheSourceHolds) {
    ScratchDirectory directory;
    PrepareDirectory(directory, "TRANSLATE PUMP\nCHARACTER C\nC = 'a\"\\\t\xff\r\n");
    const ChildResult result = RunZel(directory, {"--diagnostics-format=json", "t"});
    const std::vector<nlohmann::json> records = JsonLines(result.err);
    ASSERT_EQ(records.size(), 1u) << result.err;
    EXPECT_EQ(records[0]["text"], "Unterminated character string a\"\\\t\xef\xbf\xbd\r\n");
}

TEST(DiagnosticFormatsTest, SarifIsOneLogValidAgainstTheSarifSchema) {
    ScratchDirectory directory;
    PrepareDirectory(directory, kVariedSource);
    const ChildResult result = RunZel(directory, {"--diagnostics-format=sarif", "t"});
    const nlohmann::json log = nlohmann::json::parse(result.err);
    EXPECT_EQ(log["version"], "2.1.0");
    const nlohmann::json &results = log["runs"][0]["results"];
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[2]["fixes"][0]["artifactChanges"][0]["replacements"][0]["insertedContent"]
                     ["text"],
              "@HEAD");
    EXPECT_EQ(results[4]["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 5);

    directory.write("log.sarif", result.err);
    const ChildResult validation =
        RunChild("/usr/bin/env",
                 {"python3", ZEL_SARIF_VALIDATOR, ZEL_SARIF_SCHEMA,
                  (directory / "log.sarif").string()},
                 directory.path());
    if (validation.exitCode == kValidatorMissing) {
        GTEST_SKIP() << "no JSON schema validator: " << validation.err;
    }
    EXPECT_EQ(validation.exitCode, 0) << validation.out << validation.err;
}

// A Fatal error ends the process inside the library; the log is still
// written whole.
TEST(DiagnosticFormatsTest, SarifIsWrittenWhenAFatalErrorEndsTheRun) {
    ScratchDirectory directory;
    PrepareDirectory(directory, "TRANSLATE NOSUCH\n");
    const ChildResult result = RunZel(directory, {"--diagnostics-format=sarif", "t"});
    EXPECT_EQ(result.exitCode, 1);
    const nlohmann::json log = nlohmann::json::parse(result.err);
    ASSERT_EQ(log["runs"][0]["results"].size(), 1u);
    EXPECT_EQ(log["runs"][0]["results"][0]["properties"]["severity"], "fatal error");
}

// What the compiler prints and writes is the same whatever form is asked for.
TEST(DiagnosticFormatsTest, NoFormatChangesStandardOutputOrAnyFileWritten) {
    const std::string sources[] = {kVariedSource, ReadFile(ZEL_EXAMPLES_DIR "/pump.zel")};
    for (const std::string &source : sources) {
        ScratchDirectory plain;
        PrepareDirectory(plain, source);
        const ChildResult expected = RunZel(plain, {"t"});
        for (const char *format : {"gnu", "json", "sarif"}) {
            SCOPED_TRACE(format);
            ScratchDirectory located;
            PrepareDirectory(located, source);
            const ChildResult result =
                RunZel(located, {std::string("--diagnostics-format=") + format, "t"});
            EXPECT_EQ(result.out, expected.out);
            EXPECT_EQ(result.exitCode, expected.exitCode);
            for (const char *file : {"t.log", "t.lis", "pump.tbl"}) {
                EXPECT_EQ(located.exists(file), plain.exists(file)) << file;
                if (plain.exists(file)) {
                    EXPECT_EQ(located.read(file), plain.read(file)) << file;
                }
            }
        }
    }
}

TEST(DiagnosticFormatsTest, TheHostsOwnOptions) {
    ScratchDirectory directory;
    const ChildResult usage = RunZel(directory, {});
    const ChildResult help = RunZel(directory, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(usage.out, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--diagnostics-format=sarif"), std::string::npos);

    const ChildResult version = RunZel(directory, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zel " ZEL_VERSION "\n");

    const ChildResult refused = RunZel(directory, {"--diagnostics-format=xml", "t"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "zel: unknown diagnostics format \"xml\" (gnu, json or sarif)\n");
    // Nothing was compiled.
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

} // namespace
} // namespace zel::test
