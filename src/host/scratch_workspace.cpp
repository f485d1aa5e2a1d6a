#include "host/scratch_workspace.h"

#include "host/data_manager.h"

#include <cstdio>
#include <cstring>

namespace zel {
namespace {

constexpr std::int32_t kCompilerRunType = 4;
const char kWorkspaceName[] = "ZELBLANK";
const char kWorkspaceExtension[] = ".qzw";
// Leftovers of an earlier run that the data manager would otherwise pick up.
const char *const kStaleWorkspaceFiles[] = {"ZELBLANK.iwb", "ZELBLANK.iwd"};
const char kHelpFileName[] = "trx.hms";
const char kDefinitionsName[] = "RECDEF";
const char kDefinitionsExtension[] = ".qzr";
// The block size the data manager is asked to create the scratch workspace
// file with; the compiler has always asked for this one.
constexpr std::int32_t kWorkspaceBlockBytes = 4032;

// The fields of the workspace's file-information record that the compiler
// sets to fixed values; byte 1696 takes a value of the file's own record.
struct FileInfoField {
    int offset;
    int width;
    std::int64_t value;
};
const FileInfoField kFileInfoFields[] = {
    {920, 8, 0},  {936, 8, 0},  {944, 4, 1},  {1080, 4, -1}, {1100, 4, 0},
    {1104, 4, 0}, {1108, 4, 0}, {1112, 4, 0}, {1136, 8, 0},
};
constexpr int kFileInfoOwnerOffset = 1696;

void DeleteStaleWorkspaceFiles() {
    for (const char *name : kStaleWorkspaceFiles) {
        std::remove(name); // no such file is the usual case
    }
}

TrxFile OpenRecordDefinitions() {
    // The data manager describes the file in these; the compiler needs none.
    char info[5][TRX_INFO_TEXT_BYTES];
    return STopnfil(kDefinitionsName, kDefinitionsExtension, 0, 0, 0, info[0], info[1], info[2],
                    info[3], info[4], 0);
}

TrxHandle DefinitionsClass() {
    std::int32_t key = MDfndkey(recfile, TRX_TOP_DIRECTORY, TRX_KEY_BY_NAME, kDefinitionsName);
    return ClassEntryHandle(MDrslcls(recfile, TRX_TOP_DIRECTORY), key);
}

// The workspace's file-information record begins at the record after the
// file's own record in `hunks`. A data manager that hands out an index whose
// record would not fit is refused rather than written past.
bool PointAtWorkspaceFileInfo() {
    std::int64_t index = *iwpfile;
    if (index < 0 || (index + 1) * TRX_RECORD_BYTES + TRX_FILE_INFO_BYTES >
                         static_cast<std::int64_t>(sizeof hunks)) {
        return false;
    }
    finfo = hunks[index + 1];
    topfinfo = finfo;
    return true;
}

void SetWorkspaceFileInfo() {
    for (const FileInfoField &field : kFileInfoFields) {
        StoreLittleEndian(finfo + field.offset, static_cast<std::uint64_t>(field.value), field.width);
    }
    std::int64_t owner = LoadLittleEndian64(hunks[*iwpfile] + TRX_HANDLE_OFFSET);
    StoreLittleEndian(finfo + kFileInfoOwnerOffset, static_cast<std::uint64_t>(owner), 8);
}

} // namespace

int OpenScratchWorkspace() {
    Typerun = kCompilerRunType;
    DeleteStaleWorkspaceFiles();
    SetHelpFile(kHelpFileName);
    MDinit();
    recfile = OpenRecordDefinitions();
    if (recfile == nullptr) {
        return 0;
    }
    classtab = MDgetitm(recfile, TRX_TOP_DIRECTORY, "CLASSTAB");
    rcgdir = MDfnddir(recfile, TRX_TOP_DIRECTORY, "GRAPHICS");
    RCrstbas();
    recclass = DefinitionsClass();
    iwpfile = STcrefil(kWorkspaceName, kWorkspaceExtension, 0, kWorkspaceBlockBytes, 1);
    if (iwpfile == nullptr || !PointAtWorkspaceFileInfo()) {
        return 0;
    }
    SetWorkspaceFileInfo();
    graphdir = CreateWorkspaceTree(TRX_TOP_DIRECTORY, "GRAPHICS");
    mem_init();
    CopyDefinitionItem(TRX_TOP_DIRECTORY, TRX_TOP_DIRECTORY, "RESTTAB");
    return 1;
}

int CloseScratchWorkspace() {
    int result = STclsfil(iwpfile, 0, 0);
    // The handle is dead now; a later call whose setup stops early must not
    // close it a second time.
    iwpfile = nullptr;
    return result;
}

TrxHandle CreateWorkspaceTree(TrxHandle directory, const char *name) {
    std::int32_t tree = MDcretre(iwpfile, directory, name, 1, 3, 0, 1, 0, 0, 0, 0, 16, 16);
    MDaddobj(iwpfile, directory, tree, 0, 0);
    TrxHandle handle = ClassEntryHandle(MDrslcls(iwpfile, directory), tree);
    MDrelcls(iwpfile, directory);
    return handle;
}

void CopyDefinitionItem(TrxHandle sourceDirectory, TrxHandle targetDirectory, const char *name) {
    std::int32_t key = MDfndkey(recfile, sourceDirectory, TRX_KEY_BY_NAME, name);
    std::int32_t length = MDlenito(recfile, sourceDirectory, key);
    const unsigned char *data = MDgetito(recfile, sourceDirectory, key);
    unsigned char *target = MDcreitm(iwpfile, targetDirectory, name, length, 0);
    if (data != nullptr && target != nullptr && length > 0) {
        std::memcpy(target, data, static_cast<std::size_t>(length));
    }
    MDunlitm(iwpfile, targetDirectory, name);
    MDunlito(recfile, sourceDirectory, key);
}

} // namespace zel
