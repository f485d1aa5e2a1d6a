// The record file's and the workspace's directories, items and slots.
#include "trx_test_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace trx_test {
namespace {

// Checks the data manager's file calls against a record file holding the sample catalogue and
// against workspaces created in the scratch directory. A class list is raw memory in records of
// TRX_RECORD_BYTES, with the name at the front and a little-endian handle at TRX_HANDLE_OFFSET;
// the helpers decode it, and an empty name marks its end. An object's position in the list is also
// the index that MDfndkey returns and the item calls take. The fixture closes remembered files
// again in TearDown, so a test may close one itself: the second close just returns 1.
std::string EntryName(const unsigned char *classList, int index) {
    const char *name = reinterpret_cast<const char *>(classList + index * TRX_RECORD_BYTES);
    return std::string(name, strnlen(name, TRX_CLASS_NAME_BYTES));
}

TrxHandle EntryHandle(const unsigned char *classList, int index) {
    return LoadLittleEndian64(classList + index * TRX_RECORD_BYTES + TRX_HANDLE_OFFSET);
}

// Uses the reported length, not a terminating zero, so zero bytes inside an item are kept and an
// empty item gives "" rather than "(no item)".
std::string ItemText(TrxFile file, int32_t index) {
    const unsigned char *data = MDgetito(file, TRX_TOP_DIRECTORY, index);
    int32_t length = MDlenito(file, TRX_TOP_DIRECTORY, index);
    return data == nullptr || length < 0
               ? "(no item)"
               : std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(length));
}

using RecordFileTest = SampleCatalogueTest;

TEST_F(RecordFileTest, TopDirectoryListsItsFourObjects) {
    const unsigned char *classList = MDrslcls(recordFile_, TRX_TOP_DIRECTORY);
    ASSERT_NE(classList, nullptr);
    const char *const kNames[] = {"RECDEF", "CLASSTAB", "GRAPHICS", "RESTTAB"};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(EntryName(classList, index), kNames[index]);
        EXPECT_EQ(MDfndkey(recordFile_, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, kNames[index]), index);
        // 0 is what MDgetitm and MDfnddir return for a name they do not find, so no real object
        // may have it as its handle.
        EXPECT_NE(EntryHandle(classList, index), 0) << kNames[index];
        EXPECT_NE(EntryHandle(classList, index), TRX_TOP_DIRECTORY) << kNames[index];
    }
    EXPECT_EQ(EntryName(classList, 4), "");
    MDrelcls(recordFile_, TRX_TOP_DIRECTORY);

    EXPECT_EQ(MDgetitm(recordFile_, TRX_TOP_DIRECTORY, "CLASSTAB"), EntryHandle(classList, 1));
    EXPECT_EQ(MDfnddir(recordFile_, TRX_TOP_DIRECTORY, "GRAPHICS"), EntryHandle(classList, 2));
    EXPECT_EQ(MDfnddir(recordFile_, TRX_TOP_DIRECTORY, "RECDEF"), EntryHandle(classList, 0));
    // Each finds only its own kind of object.
    EXPECT_EQ(MDgetitm(recordFile_, TRX_TOP_DIRECTORY, "GRAPHICS"), 0);
    EXPECT_EQ(MDfnddir(recordFile_, TRX_TOP_DIRECTORY, "RESTTAB"), 0);
    // 0 is a valid index (RECDEF has it), so a failed key search gives -1, unlike the handle
    // lookups above.
    EXPECT_EQ(MDfndkey(recordFile_, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, "NOSUCH"), -1);
    EXPECT_EQ(MDfndkey(recordFile_, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, nullptr), -1);
    EXPECT_EQ(MDfndkey(recordFile_, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME + 1, "RECDEF"), -1);
}

TEST_F(RecordFileTest, SummaryItemListsTheDefinitions) {
    int32_t summary = MDfndkey(recordFile_, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, "RESTTAB");
    // Each line is a definition's number, kind and name in file order: ESTER is the fourth
    // definition in the sample, hence 4, which is also kEster.
    EXPECT_EQ(ItemText(recordFile_, summary),
              "1 BLOCK MIXER\n2 STREAM MATERIAL\n3 STREAM HEAT\n4 RECORD TOP REACTIONS ESTER\n"
              "5 RECORD TOP CHEMISTRY\n6 BLOCK SPLITTER\n");
    // Only items have data.
    for (int32_t notAnItem : {0, 2, 4, -1}) {
        // 0 and 2 are the directories RECDEF and GRAPHICS, 4 is one past the last object, and -1
        // is a failed MDfndkey passed on unchecked.
        EXPECT_EQ(MDlenito(recordFile_, TRX_TOP_DIRECTORY, notAnItem), -1) << notAnItem;
        EXPECT_EQ(MDgetito(recordFile_, TRX_TOP_DIRECTORY, notAnItem), nullptr) << notAnItem;
    }
    MDunlito(recordFile_, TRX_TOP_DIRECTORY, summary);
}

TEST_F(RecordFileTest, OtherDirectoriesHaveNoContents) {
    TrxHandle definitions = MDfnddir(recordFile_, TRX_TOP_DIRECTORY, "RECDEF");
    TrxFile workspace = CreateWorkspace();
    ASSERT_NE(workspace, nullptr);
    // A real directory other than the top one, the result of a failed lookup, and a number that
    // belongs to nothing.
    for (TrxHandle directory : {definitions, TrxHandle{0}, TrxHandle{12345}}) {
        for (TrxFile file : {recordFile_, workspace}) {
            EXPECT_EQ(MDrslcls(file, directory), nullptr);
            // These names, and index 3 below, exist in the record file's top directory, so there
            // it is the directory alone that makes the calls fail.
            EXPECT_EQ(MDfndkey(file, directory, TRX_KEY_BY_NAME, "RESTTAB"), -1);
            EXPECT_EQ(MDgetitm(file, directory, "CLASSTAB"), 0);
            EXPECT_EQ(MDfnddir(file, directory, "GRAPHICS"), 0);
            EXPECT_EQ(MDlenito(file, directory, 3), -1);
            EXPECT_EQ(MDgetito(file, directory, 3), nullptr);
        }
        EXPECT_EQ(MDcreitm(workspace, directory, "ITEM", 4, 0), nullptr);
        EXPECT_EQ(MDcretre(workspace, directory, "TREE", 1, 3, 0, 1, 0, 0, 0, 0, 16, 16), -1);
        MDaddobj(workspace, directory, 0, 0, 0);
    }
}

TEST_F(RecordFileTest, InfoTextsDescribeTheFile) {
    char info[5][TRX_INFO_TEXT_BYTES];
    // The filler shows that the call itself writes each text and its end; an untouched buffer
    // would not compare equal.
    std::memset(info, '?', sizeof info);
    // RECDEF is already open from SetUp, and opening it again must give the same handle, not a
    // second slot.
    ASSERT_EQ(STopnfil("RECDEF", ".qzr", 0, 0, 0, info[0], info[1], info[2], info[3], info[4], 0),
              recordFile_);
    EXPECT_STREQ(info[0], "RECDEF.qzr");
    EXPECT_STREQ(info[1], "record definitions");
    EXPECT_STREQ(info[2], "6 definitions");
    EXPECT_STREQ(info[3], "2 block types, 2 stream types");
    EXPECT_STREQ(info[4], "2 records");

    std::memset(info, '?', sizeof info);
    testing::internal::CaptureStderr();
    EXPECT_EQ(STopnfil("NOSUCH", ".qzr", 0, 0, 0, info[0], nullptr, info[2], info[3], info[4], 0),
              nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "NOSUCH.qzr: No such file or directory\n");
    EXPECT_STREQ(info[0], "");
    EXPECT_STREQ(info[4], "");
    // The failed open of another file takes the catalogue along.
    EXPECT_EQ(VAgetbtp(environment_.get(), "MIXER"), 0);
}

TEST_F(RecordFileTest, ClosingTheRecordFileWritesNothing) {
    EXPECT_EQ(STclsfil(recordFile_, 0, 0), 0);
    // Unlike a workspace, whose contents are written out at close, the record file must keep the
    // exact text that SetUp wrote.
    EXPECT_EQ(scratch_.read("RECDEF.qzr"), kSampleDefinitions);
    EXPECT_EQ(MDrslcls(recordFile_, TRX_TOP_DIRECTORY), nullptr);
    EXPECT_EQ(STclsfil(recordFile_, 0, 0), 1);
}

using WorkspaceTest = DataManagerTest;

TEST_F(WorkspaceTest, SetUpAsTheCompilerDoesAndWrittenOutAtClose) {
    scratch_.write("ZELBLANK.qzw", "left over from an earlier run");
    TrxFile workspace = CreateWorkspace();
    ASSERT_NE(workspace, nullptr);
    // Creation empties an existing file at once; the description of the contents appears only
    // after the close below.
    EXPECT_EQ(scratch_.read("ZELBLANK.qzw"), "");
    EXPECT_EQ(EntryName(MDrslcls(workspace, TRX_TOP_DIRECTORY), 0), "");

    int32_t tree =
        MDcretre(workspace, TRX_TOP_DIRECTORY, "GRAPHICS", 1, 3, 0, 1, 0, 0, 0, 0, 16, 16);
    ASSERT_EQ(tree, 0);
    MDaddobj(workspace, TRX_TOP_DIRECTORY, tree, 0, 0);
    const unsigned char *classList = MDrslcls(workspace, TRX_TOP_DIRECTORY);
    EXPECT_EQ(EntryName(classList, 0), "GRAPHICS");
    EXPECT_EQ(EntryHandle(classList, 0), MDfnddir(workspace, TRX_TOP_DIRECTORY, "GRAPHICS"));
    EXPECT_NE(EntryHandle(classList, 0), 0);
    MDrelcls(workspace, TRX_TOP_DIRECTORY);

    unsigned char *data = MDcreitm(workspace, TRX_TOP_DIRECTORY, "RESTTAB", 5, 0);
    ASSERT_NE(data, nullptr);
    // A new item starts zero-filled, and the bytes copied in through this pointer are what
    // MDgetito must show later.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), 5), std::string(5, '\0'));
    std::memcpy(data, "ABCDE", 5);
    MDunlitm(workspace, TRX_TOP_DIRECTORY, "RESTTAB");
    int32_t item = MDfndkey(workspace, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, "RESTTAB");
    // Trees and items share one numbering: the tree took 0, so the item gets 1.
    EXPECT_EQ(item, 1);
    EXPECT_EQ(ItemText(workspace, item), "ABCDE");
    EXPECT_EQ(EntryName(MDrslcls(workspace, TRX_TOP_DIRECTORY), 2), "");

    EXPECT_EQ(STclsfil(workspace, 0, 0), 0);
    // The ten option numbers are MDcretre's arguments after the name, in order; for an item the
    // size is written, not its bytes.
    EXPECT_EQ(scratch_.read("ZELBLANK.qzw"), "workspace ZELBLANK.qzw\n"
                                             "tree GRAPHICS (added) options 1 3 0 1 0 0 0 0 16 16\n"
                                             "item RESTTAB 5 bytes\n");
    // The handle is dead now.
    EXPECT_EQ(STclsfil(workspace, 0, 0), 1);
    EXPECT_EQ(MDrslcls(workspace, TRX_TOP_DIRECTORY), nullptr);
    EXPECT_EQ(MDcreitm(workspace, TRX_TOP_DIRECTORY, "MORE", 1, 0), nullptr);
    EXPECT_EQ(MDfndkey(workspace, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, "RESTTAB"), -1);
}

TEST_F(WorkspaceTest, ObjectsThatCannotBeMade) {
    TrxFile workspace = CreateWorkspace();
    ASSERT_NE(workspace, nullptr);
    // A size of 0 is allowed and still gives a pointer, so null always means failure here; -1
    // further down is refused.
    ASSERT_NE(MDcreitm(workspace, TRX_TOP_DIRECTORY, "TAKEN", 0, 0), nullptr);
    const std::string longest(TRX_CLASS_NAME_BYTES - 1, 'L');
    EXPECT_NE(MDcreitm(workspace, TRX_TOP_DIRECTORY, longest.c_str(), 1, 0), nullptr);
    EXPECT_EQ(MDlenito(workspace, TRX_TOP_DIRECTORY, 0), 0);
    EXPECT_NE(MDgetito(workspace, TRX_TOP_DIRECTORY, 0), nullptr); // even when empty

    const std::string tooLong(TRX_CLASS_NAME_BYTES, 'L');
    // A name in use, an empty one, one a byte longer than the longest accepted above, and none at
    // all. TAKEN is an item, yet a tree may not have its name either.
    for (const char *name : {"TAKEN", "", tooLong.c_str(), static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(MDcreitm(workspace, TRX_TOP_DIRECTORY, name, 1, 0), nullptr);
        EXPECT_EQ(MDcretre(workspace, TRX_TOP_DIRECTORY, name, 1, 3, 0, 1, 0, 0, 0, 0, 16, 16), -1);
    }
    EXPECT_EQ(MDcreitm(workspace, TRX_TOP_DIRECTORY, "NEGATIVE", -1, 0), nullptr);
    MDaddobj(workspace, TRX_TOP_DIRECTORY, 99, 0, 0);
    // The two successful items hold 0 and 1, so an empty name at 2 shows that no refused call left
    // an entry behind.
    EXPECT_EQ(EntryName(MDrslcls(workspace, TRX_TOP_DIRECTORY), 2), "");
}

TEST_F(WorkspaceTest, CreationFailsWhereNoFileCanBeMade) {
    // A directory of the same name stops the file from being created, even for the superuser.
    std::filesystem::create_directory(scratch_ / "ZELBLANK.qzw");
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateWorkspace(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Workspace file ZELBLANK.qzw could not be created.\nZELBLANK.qzw: Is a directory\n");
    EXPECT_EQ(STcrefil(nullptr, ".qzw", 0, 4032, 1), nullptr);
    if (geteuid() != 0) { // the superuser writes into read-only directories
        std::filesystem::permissions(scratch_.path(), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
        testing::internal::CaptureStderr();
        EXPECT_EQ(CreateWorkspace("OTHER"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Workspace file OTHER.qzw could not be created.\nOTHER.qzw: Permission denied\n");
    }
}

TEST_F(WorkspaceTest, CloseWithoutAFile) {
    EXPECT_EQ(STclsfil(nullptr, 0, 0), 1);
    // Its address has the type of a handle but was never given out by an open or create call, so
    // it must be refused.
    int64_t foreign = 0;
    EXPECT_EQ(STclsfil(&foreign, 0, 0), 1);
    EXPECT_EQ(MDrslcls(&foreign, TRX_TOP_DIRECTORY), nullptr);
    EXPECT_EQ(MDcreitm(nullptr, TRX_TOP_DIRECTORY, "ITEM", 1, 0), nullptr);
}

TEST_F(DataManagerTest, EverySlotLeavesRoomForTheFileInformation) {
    std::vector<TrxFile> files = {OpenDefinitions(kSampleDefinitions)};
    // The record file takes the first slot, so starting at 1 fills the remaining ones exactly.
    for (int slot = 1; slot < TRX_MAX_OPEN_FILES; ++slot) {
        files.push_back(CreateWorkspace(("SLOT" + std::to_string(slot)).c_str()));
    }
    std::vector<int64_t> records;
    for (TrxFile file : files) {
        ASSERT_NE(file, nullptr);
        int64_t record = *file;
        records.push_back(record);
        EXPECT_GE(record, 0);
        // The file information is taken to follow the handle's record, hence record + 1: for
        // record 10 it starts at 11 * TRX_RECORD_BYTES and must still end inside hunks.
        EXPECT_LE((record + 1) * TRX_RECORD_BYTES + TRX_FILE_INFO_BYTES,
                  static_cast<int64_t>(sizeof hunks))
            << record;
        // The workspace setup copies this value; it stays what the file set.
        EXPECT_EQ(LoadLittleEndian64(hunks[record] + TRX_HANDLE_OFFSET), TRX_TOP_DIRECTORY);
    }
    // Once sorted, comparing neighbours is enough to show that no two files' record ranges
    // overlap; a gap of exactly TRX_RECORDS_PER_FILE passes.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::adjacent_find(records.begin(), records.end(),
                                 [](int64_t a, int64_t b) { return b - a < TRX_RECORDS_PER_FILE; }),
              records.end());

    EXPECT_EQ(CreateWorkspace("ONEMORE"), nullptr);
    // With all slots in use the call must fail before it touches the disk.
    EXPECT_FALSE(scratch_.exists("ONEMORE.qzw"));
    ASSERT_EQ(STclsfil(files.back(), 0, 0), 0);
    // The freed slot is used again, so the new file has the same handle as the closed one.
    EXPECT_EQ(CreateWorkspace("ONEMORE"), files.back());
}

} // namespace
} // namespace trx_test
