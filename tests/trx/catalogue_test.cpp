// Lookups of block types, stream types, records and variables.
#include "trx_test_fixture.h"

#include <string>
#include <vector>

namespace trx_test {
namespace {

using LookupTest = SampleCatalogueTest;

// The function pointer lets one loop run the same kind of row through VAgetrec and VAgetrtp. The
// path is stored without the closing null pointer that the lookups need; the test appends it, so a
// new row should list names only.
struct PathLookup {
    const char *description;
    TrxHandle (*lookup)(VAenvironment *, const char *const *);
    std::vector<const char *> path;
    TrxHandle expected; // 0: not found
};

// Both path lookups find records by their whole path only.
const PathLookup kPathLookups[] = {
    {"record", VAgetrec, {"TOP", "REACTIONS", "ESTER"}, kEster},
    {"record type", VAgetrtp, {"TOP", "CHEMISTRY"}, kChemistry},
    {"lower case", VAgetrec, {"top", "Chemistry"}, kChemistry},
    {"leading part of a path", VAgetrec, {"TOP"}, 0},
    {"path run on", VAgetrtp, {"TOP", "CHEMISTRY", "MORE"}, 0},
    {"block name as path", VAgetrec, {"MIXER"}, 0},
    {"empty path", VAgetrtp, {}, 0},
};

TEST_F(LookupTest, PathLookupsFindWholeRecordPaths) {
    for (const PathLookup &lookup : kPathLookups) {
        // Works on a copy because the table is const. The empty path becomes an array holding just
        // the null pointer, which is a different case from the null array tested after the loop.
        std::vector<const char *> path = lookup.path;
        path.push_back(nullptr);
        // Overwrites the status left by the previous row, so a lookup that forgets to set it
        // cannot pass on an old value.
        environment_->status = -1;
        EXPECT_EQ(lookup.lookup(environment_.get(), path.data()), lookup.expected)
            << lookup.description;
        EXPECT_EQ(environment_->status, lookup.expected != 0 ? VA_STATUS_OK : VA_STATUS_NOT_FOUND)
            << lookup.description;
    }
    environment_->status = -1;
    // No path array at all counts as not found, the same as an empty path.
    EXPECT_EQ(VAgetrec(environment_.get(), nullptr), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
}

// Separate from PathLookup because these functions take a single name instead of an array of
// names.
struct NameLookup {
    TrxHandle (*lookup)(VAenvironment *, const char *);
    const char *name;
    TrxHandle expected; // 0: not found
};

// Each name lookup finds only definitions of its own kind.
const NameLookup kNameLookups[] = {
    {VAgetbtp, "MIXER", kMixer},
    {VAgetbtp, "splitter", kSplitter},
    {VAgetstp, "MATERIAL", kMaterial},
    {VAgetstp, "Heat", kHeat},
    {VAgetbtp, "MATERIAL", 0},
    {VAgetstp, "MIXER", 0},
    {VAgetbtp, "CHEMISTRY", 0},
    {VAgetstp, "WORK", 0},
    {VAgetbtp, "", 0},
    {VAgetbtp, nullptr, 0},
};

TEST_F(LookupTest, NameLookupsGiveDefinitionNumbersOfTheirKind) {
    for (const NameLookup &lookup : kNameLookups) {
        // Only the failure message uses this text; the lookup below still receives the null
        // pointer.
        const char *name = lookup.name == nullptr ? "(null)" : lookup.name;
        environment_->status = -1;
        EXPECT_EQ(lookup.lookup(environment_.get(), lookup.name), lookup.expected) << name;
        EXPECT_EQ(environment_->status, lookup.expected != 0 ? VA_STATUS_OK : VA_STATUS_NOT_FOUND)
            << name;
    }
}

TEST_F(LookupTest, VariablesOfAGivenRecord) {
    // VariableHandle takes the definition number and a position counted from 0 in that definition,
    // so TEMP is the mixer's first variable and FLOW the material's second.
    EXPECT_EQ(VAgetvar(environment_.get(), "TEMP", kMixer), VariableHandle(kMixer, 0));
    EXPECT_EQ(environment_->status, VA_STATUS_OK);
    EXPECT_EQ(VAgetvar(environment_.get(), "flow", kMaterial), VariableHandle(kMaterial, 1));
    EXPECT_EQ(environment_->status, VA_STATUS_OK);

    // FLOW exists, but in MATERIAL, so the search must not go beyond the given record. A missing
    // or null name gives NOT_FOUND, whereas a bad record handle, as in the loop below, gives
    // FAILED.
    EXPECT_EQ(VAgetvar(environment_.get(), "FLOW", kMixer), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
    EXPECT_EQ(VAgetvar(environment_.get(), nullptr, kMixer), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);

    // Handles that are no definition: past the last one, and a variable.
    for (TrxHandle notARecord : {TrxHandle{7}, TrxHandle{-1}, VariableHandle(kMixer, 0)}) {
        EXPECT_EQ(VAgetvar(environment_.get(), "TEMP", notARecord), 0) << notARecord;
        EXPECT_EQ(environment_->status, VA_STATUS_FAILED) << notARecord;
    }
}

TEST_F(LookupTest, NullRecordMeansTheEnvironmentsOwnRecord) {
    // A new environment has no own record yet. Passing 0 is then a search without a result, not a
    // bad handle, so the status is NOT_FOUND and not FAILED.
    EXPECT_EQ(VAgetvar(environment_.get(), "DUTY", 0), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);

    VAdefrec(environment_.get(), kHeat);
    EXPECT_EQ(environment_->status, VA_STATUS_OK);
    EXPECT_EQ(VAgetvar(environment_.get(), "DUTY", 0), VariableHandle(kHeat, 0));
    EXPECT_EQ(environment_->status, VA_STATUS_OK);
    // TEMP is in MIXER and MATERIAL but not in HEAT, so the own record limits the search just as a
    // given one does.
    EXPECT_EQ(VAgetvar(environment_.get(), "TEMP", 0), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
    // A given record still wins over the own one.
    EXPECT_EQ(VAgetvar(environment_.get(), "TEMP", kMaterial), VariableHandle(kMaterial, 0));

    // A failed VAdefrec leaves the own record as it was.
    VAdefrec(environment_.get(), 99);
    EXPECT_EQ(environment_->status, VA_STATUS_FAILED);
    // Passing 0 does not clear the own record; it fails like an unknown number, and DUTY is still
    // found below.
    VAdefrec(environment_.get(), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_FAILED);
    EXPECT_EQ(VAgetvar(environment_.get(), "DUTY", 0), VariableHandle(kHeat, 0));

    // Own records belong to their environment.
    Environment other(VAcreenv());
    EXPECT_EQ(other->status, VA_STATUS_OK);
    // DUTY is found through the first environment at this point, so a hit here would mean that the
    // two share their own record.
    EXPECT_EQ(VAgetvar(other.get(), "DUTY", 0), 0);
    EXPECT_EQ(other->status, VA_STATUS_NOT_FOUND);
}

// The expected answers of VAgetvtp and VAgetdim for one variable; a dimension count of 0 is what a
// VAR line without a count gives.
struct VariableShape {
    const char *name;
    int32_t type;
    int32_t dimensions;
};

TEST_F(LookupTest, TypesAndDimensionsAsWritten) {
    const VariableShape kMixerVariables[] = {
        {"TEMP", VA_TYPE_REAL, 0},
        {"NFEEDS", VA_TYPE_INTEGER, 0},
        {"FRACTION", VA_TYPE_REAL, 1},
        {"LABEL", VA_TYPE_CHARACTER, 2},
        {"CODE", 7, 0}, // a numeric type code as it stands
    };
    for (const VariableShape &shape : kMixerVariables) {
        TrxHandle variable = VAgetvar(environment_.get(), shape.name, kMixer);
        // Stops at a missing variable, since the calls below would only fail in turn on handle 0.
        ASSERT_NE(variable, 0) << shape.name;
        EXPECT_EQ(VAgetvtp(environment_.get(), variable), shape.type) << shape.name;
        EXPECT_EQ(environment_->status, VA_STATUS_OK) << shape.name;
        EXPECT_EQ(VAgetdim(environment_.get(), variable), shape.dimensions) << shape.name;
        EXPECT_EQ(environment_->status, VA_STATUS_OK) << shape.name;
    }
}

TEST_F(LookupTest, HandlesThatAreNoVariableFail) {
    // In order: the null handle, a definition instead of a variable, a position past the mixer's
    // five variables (0 to 4), a definition past the last one, the mixer's number moved to the
    // upper half with nothing in the lower half, and a negative value.
    const TrxHandle kNotVariables[] = {
        0, kMixer, VariableHandle(kMixer, 5), VariableHandle(7, 0), (TrxHandle{kMixer} << 32), -1};
    for (TrxHandle handle : kNotVariables) {
        environment_->status = -1;
        // The return value alone does not prove failure for a type, because negative type codes
        // can be written in a file. The status is what tells the two apart.
        EXPECT_EQ(VAgetvtp(environment_.get(), handle), -1) << handle;
        EXPECT_EQ(environment_->status, VA_STATUS_FAILED) << handle;
        environment_->status = -1;
        EXPECT_EQ(VAgetdim(environment_.get(), handle), -1) << handle;
        EXPECT_EQ(environment_->status, VA_STATUS_FAILED) << handle;
    }
}

TEST_F(LookupTest, NullEnvironmentIsIgnored) {
    const char *path[] = {"TOP", "CHEMISTRY", nullptr};
    // With no environment there is no status to set, so the return value is the only sign: 0 where
    // a handle is expected and -1 for a type or dimension count. The two calls without a checked
    // result merely have to return.
    EXPECT_EQ(VAgetbtp(nullptr, "MIXER"), 0);
    EXPECT_EQ(VAgetstp(nullptr, "HEAT"), 0);
    EXPECT_EQ(VAgetrec(nullptr, path), 0);
    EXPECT_EQ(VAgetrtp(nullptr, path), 0);
    VAdefrec(nullptr, kMixer);
    EXPECT_EQ(VAgetvar(nullptr, "TEMP", kMixer), 0);
    EXPECT_EQ(VAgetvtp(nullptr, VariableHandle(kMixer, 0)), -1);
    EXPECT_EQ(VAgetdim(nullptr, VariableHandle(kMixer, 0)), -1);
    VAfreenv(nullptr);
}

TEST_F(DataManagerTest, LayoutOfLinesIsFree) {
    // Long enough to overrun a line or name buffer of any ordinary fixed size.
    const std::string longName(100000, 'n');
    // Mixes tabs, blanks, letter case and both kinds of line end. A # starts a comment even in the
    // middle of a word, so "Mix#er" defines MIX and "1#" is a dimension count of 1. The final END
    // must count although no line end follows it.
    ASSERT_NE(OpenDefinitions("\tblock\tMix#er  # a comment ends the name\r\n"
                              "  Var temp real 1#\r\n"
                              "end\r\n"
                              "\r\n"
                              "   # only a comment\n"
                              "StReAm " +
                              longName +
                              "\n"
                              "END"), // no line end after the last line
              nullptr);
    EXPECT_EQ(VAgetbtp(environment_.get(), "MIX"), 1);
    TrxHandle temp = VAgetvar(environment_.get(), "TEMP", 1);
    EXPECT_EQ(VAgetdim(environment_.get(), temp), 1);
    // Number 2 shows that blank and comment lines take no definition number, and looking up the
    // full name shows that it was not cut short.
    EXPECT_EQ(VAgetstp(environment_.get(), longName.c_str()), 2);
}

TEST_F(DataManagerTest, AnEmptyFileIsAnEmptyCatalogue) {
    // The open itself succeeds here. Lookups answer NOT_FOUND just as they do after a failed open,
    // so only the returned file handle tells the two cases apart.
    ASSERT_NE(OpenDefinitions(""), nullptr);
    EXPECT_EQ(VAgetbtp(environment_.get(), "MIXER"), 0);
    EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
}

TEST_F(DataManagerTest, SameNameInDifferentKindsIsNoDuplicate) {
    ASSERT_NE(OpenDefinitions("BLOCK HEAT\nEND\nSTREAM HEAT\nEND\nRECORD HEAT\nEND\n"), nullptr);
    const char *path[] = {"HEAT", nullptr};
    // Names are kept apart by kind, but the numbers come from one sequence over the whole file:
    // block 1, stream 2, record 3.
    EXPECT_EQ(VAgetbtp(environment_.get(), "HEAT"), 1);
    EXPECT_EQ(VAgetstp(environment_.get(), "HEAT"), 2);
    EXPECT_EQ(VAgetrec(environment_.get(), path), 3);
}

TEST_F(SampleCatalogueTest, ReopeningReadsTheChangedFile) {
    unsigned char oldTable[FL_PORT_TABLE_BYTES];
    // Filled before the reopening on purpose, so that the saved pointer refers to the earlier
    // file's entries.
    ASSERT_EQ(FLfilbtp(oldTable, "MIXER"), 0);
    const unsigned char *oldInlets = nullptr;
    std::memcpy(&oldInlets, oldTable + FL_INLET_ENTRIES_OFFSET, sizeof oldInlets);

    TrxFile reopened = OpenDefinitions("STREAM MATERIAL\nEND\nBLOCK MIXER\n  VAR PRES REAL\nEND\n");
    ASSERT_NE(reopened, nullptr);
    // Numbers follow the order in the new file, where the stream now comes first. Definition and
    // variable handles must therefore be looked up again after a reopen.
    EXPECT_EQ(VAgetbtp(environment_.get(), "MIXER"), 2);
    EXPECT_EQ(VAgetstp(environment_.get(), "MATERIAL"), 1);
    EXPECT_EQ(VAgetstp(environment_.get(), "HEAT"), 0);
    EXPECT_EQ(VAgetvar(environment_.get(), "PRES", 2), VariableHandle(2, 0));
    EXPECT_EQ(VAgetvar(environment_.get(), "TEMP", 2), 0);

    // A table filled from the earlier file still points at live entries.
    char abbreviation[FL_ABBREVIATION_BYTES];
    // Reads through the pointer saved before the reopening. Port entries have to outlive the
    // catalogue they came from, so freeing them on reopen would break tables that callers still
    // hold.
    FLgetabv(oldInlets, nullptr, 0, abbreviation, sizeof abbreviation);
    EXPECT_STREQ(abbreviation, "F");
    // The record file's summary follows the new file too.
    int32_t summary = MDfndkey(reopened, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, "RESTTAB");
    const unsigned char *text = MDgetito(reopened, TRX_TOP_DIRECTORY, summary);
    ASSERT_NE(text, nullptr);
    // The length comes from MDlenito, so the check does not rely on a terminating NUL. The summary
    // has one line per definition: number, kind and name.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(text),
                          static_cast<size_t>(MDlenito(reopened, TRX_TOP_DIRECTORY, summary))),
              "1 STREAM MATERIAL\n2 BLOCK MIXER\n");
}

TEST_F(SampleCatalogueTest, ReopeningTheSameFileKeepsOneSlot) {
    // The compiler opens the definitions again on every run without closing
    // them; that must not use up the slots.
    for (int run = 0; run < 2 * TRX_MAX_OPEN_FILES; ++run) {
        TrxFile again = OpenDefinitions(kSampleDefinitions);
        // The same handle as the fixture's first open shows that the existing slot was used again.
        ASSERT_EQ(again, recordFile_) << run;
        // Needs a free slot of its own, which proves that one is left on each run. Closing it
        // again below keeps the workspaces themselves from filling the slots.
        TrxFile workspace = CreateWorkspace();
        ASSERT_NE(workspace, nullptr) << run;
        EXPECT_EQ(STclsfil(workspace, 0, 0), 0);
    }
}

} // namespace
} // namespace trx_test
