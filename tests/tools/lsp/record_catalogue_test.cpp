/*
 * Writes record definition files into scratch directories, loads them and checks the two parts of
 * the outcome together: a catalogue with no problems, or a null catalogue with the problems that
 * prevented it. The cases run from a good file through paths that can't be read to a file with
 * several bad lines. Problem texts are compared whole and in order, so a change of wording in the
 * loader shows up here.
 */
#include "record_catalogue.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel::test {
namespace {

using lsp::LoadRecordCatalogue;

TEST(RecordCatalogue, AGoodFileGivesItsDefinitions) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    const lsp::CatalogueLoad load = LoadRecordCatalogue(directory / "RECDEF.qzr");
    EXPECT_TRUE(load.problems.empty());
    ASSERT_NE(load.catalogue, nullptr);
    const trx::Definition *mixer = load.catalogue->Find(trx::DefinitionKind::Block, {"MIXER"});
    // Fatal, as is the size check below, because the following lines dereference the pointer and
    // index the variables.
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->variables.size(), 2u);
    EXPECT_EQ(mixer->variables[0].name, "TEMP");
    EXPECT_EQ(mixer->ports[trx::kInlet].size(), 1u);
    EXPECT_NE(load.catalogue->Find(trx::DefinitionKind::Stream, {"WORK"}), nullptr);
}

TEST(RecordCatalogue, AFileThatCannotBeReadIsOneProblemInThePerrorForm) {
    ScratchDirectory directory;
    const std::filesystem::path missing = directory / "RECDEF.qzr";
    const lsp::CatalogueLoad absent = LoadRecordCatalogue(missing);
    EXPECT_EQ(absent.catalogue, nullptr);
    EXPECT_EQ(absent.problems, std::vector<std::string>{missing.string() + ": No such file or directory"});

    // A folder exists but can't be read as a file, so it takes another path to failure than a
    // missing name. Both messages begin with the full path.
    const lsp::CatalogueLoad folder = LoadRecordCatalogue(directory.path());
    EXPECT_EQ(folder.catalogue, nullptr);
    EXPECT_EQ(folder.problems, std::vector<std::string>{directory.path().string() + ": Is a directory"});
}

// Every bad line is reported, in line order, after the file's own name as
// the data manager prints it, and none of the file is used.
TEST(RecordCatalogue, BadLinesAreReportedAsTheDataManagerWordsThem) {
    ScratchDirectory directory;
    directory.write("defs/RECDEF.qzr", "BLOCK MIXER\n"
                                       "  VAR TEMP FOO\n"
                                       "  IN ABCD MATERIAL\n"
                                       "END\n"
                                       "WIDGET\n"
                                       "STREAM MATERIAL\n"
                                       "  VAR TEMP REAL\n");
    const lsp::CatalogueLoad load = LoadRecordCatalogue(directory / "defs/RECDEF.qzr");
    EXPECT_EQ(load.catalogue, nullptr);
    const std::vector<std::string> expected = {
        "RECDEF.qzr:2: unknown type FOO",
        "RECDEF.qzr:3: port abbreviation ABCD longer than 3 characters",
        "RECDEF.qzr:5: unknown keyword WIDGET",
        "RECDEF.qzr:6: STREAM MATERIAL has no END",
    };
    EXPECT_EQ(load.problems, expected);
}

} // namespace
} // namespace zel::test
