// Opening the record-definition file, creating the scratch workspace, and
// closing either.
#include <trx/catalogue.h>
#include <trx/catalogue_reader.h>
#include "open_files.h"
#include <trx/text.h>

#include <fresh_file.h>
#include <trx.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace trx {
namespace {

constexpr std::size_t kInfoTexts = 5;

std::string FileName(const char *name, const char *extension) {
    return std::string(name) + (extension == nullptr ? "" : extension);
}

// The whole file, or nothing after reporting why in the form of perror.
std::optional<std::string> ReadWholeFile(const std::string &fileName) {
    FileText read = ReadFileText(fileName);
    if (!read.failure.empty()) {
        std::string line = fileName + ": " + read.failure + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        return std::nullopt;
    }
    return std::move(read.text);
}

void PrintReports(const std::string &fileName, const std::vector<LineReport> &reports) {
    for (const LineReport &report : reports) {
        std::string line =
            fileName + ':' + std::to_string(report.line) + ": " + report.message + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

std::unique_ptr<Catalogue> ReadDefinitions(const std::string &fileName) {
    std::optional<std::string> text = ReadWholeFile(fileName);
    if (!text) {
        return nullptr;
    }
    std::istringstream lines(std::move(*text));
    ReadOutcome outcome = ReadCatalogue(lines);
    PrintReports(fileName, outcome.reports);
    return std::move(outcome.catalogue);
}

// The record file's top directory, in the order of its class list.
void AddDefinitionObjects(OpenFile &file, const Catalogue &catalogue) {
    file.Add("RECDEF", ObjectKind::Directory);
    FileObject *classTable = file.Add("CLASSTAB", ObjectKind::Item);
    classTable->bytes.assign(1, 0);
    file.Add("GRAPHICS", ObjectKind::Directory);
    FileObject *summary = file.Add("RESTTAB", ObjectKind::Item);
    std::string table = catalogue.SummaryTable();
    summary->bytes.assign(table.begin(), table.end());
    summary->bytes.push_back(0);
    summary->length = static_cast<std::int32_t>(table.size());
}

void FillInfo(char *const (&info)[kInfoTexts], const std::string &fileName,
              const Catalogue &catalogue) {
    const std::string texts[kInfoTexts] = {
        fileName,
        "record definitions",
        std::to_string(catalogue.Count()) + " definitions",
        std::to_string(catalogue.CountOf(DefinitionKind::Block)) + " block types, " +
            std::to_string(catalogue.CountOf(DefinitionKind::Stream)) + " stream types",
        std::to_string(catalogue.CountOf(DefinitionKind::Record)) + " records",
    };
    for (std::size_t index = 0; index < kInfoTexts; ++index) {
        CopyTextCut(texts[index], info[index], TRX_INFO_TEXT_BYTES);
    }
}

TrxFile OpenDefinitions(const std::string &fileName, char *const (&info)[kInfoTexts]) {
    std::unique_ptr<Catalogue> catalogue =
        SlotAvailableFor(fileName) ? ReadDefinitions(fileName) : nullptr;
    if (!catalogue) {
        // What was open under this name is gone with the failed read.
        ReleaseSlot(FindOpenFileNamed(fileName));
        return nullptr;
    }
    OpenFile file(fileName, FileRole::Definitions);
    AddDefinitionObjects(file, *catalogue);
    TrxFile opened = OccupySlot(std::move(file));
    FillInfo(info, fileName, *catalogue);
    InstallCatalogue(std::move(catalogue));
    return opened;
}

// A short text of what the workspace holds; the same contents give the same
// bytes.
std::string WorkspaceText(const OpenFile &file) {
    std::string text = "workspace " + file.Name() + '\n';
    for (const FileObject &object : file.Objects()) {
        if (object.kind == ObjectKind::Item) {
            text += "item " + object.name + ' ' + std::to_string(object.length) + " bytes\n";
            continue;
        }
        text += "tree " + object.name + (object.added ? " (added)" : " (not added)") + " options";
        for (std::int32_t option : object.layout) {
            text += ' ' + std::to_string(option);
        }
        text += '\n';
    }
    return text;
}

int ErrorOrIo() { return errno != 0 ? errno : EIO; }

// Writes the workspace's text to its file and closes it: 0, or the system's
// reason why the file did not receive all of it. A full disk often shows
// only at the close, when the buffered text is written.
int WriteWorkspace(OpenFile &file) {
    FileStream output = file.TakeOutput();
    if (!output) {
        return 0;
    }
    std::string text;
    try {
        text = WorkspaceText(file);
    } catch (const std::bad_alloc &) {
        return ENOMEM;
    }
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), output.get()) == text.size();
    int error = written ? 0 : ErrorOrIo();
    errno = 0;
    if (std::fclose(output.release()) != 0 && error == 0) {
        error = ErrorOrIo();
    }
    return error;
}

// The failure of the workspace's file: what could not be done, then the
// system's reason in the form of perror, on standard error.
void ReportWorkspaceFailure(const std::string &fileName, const char *what, int error) {
    std::fprintf(stderr, "Workspace file %s could not be %s.\n%s: %s\n", fileName.c_str(), what,
                 fileName.c_str(), std::strerror(error));
}

// A link at the name is replaced by the new file, never written through.
FileStream CreateWorkspaceFile(const std::string &fileName) {
    const int descriptor = fresh_file::CreateFreshFile(fileName.c_str());
    if (descriptor < 0) {
        ReportWorkspaceFailure(fileName, "created", errno);
        return nullptr;
    }
    FileStream output(fdopen(descriptor, "wb"));
    if (!output) {
        ReportWorkspaceFailure(fileName, "created", errno);
        close(descriptor);
    }
    return output;
}

} // namespace
} // namespace trx

extern "C" {

TrxFile STopnfil(const char *name, const char *extension, int32_t /*mode*/, int32_t /*access*/,
                 int32_t /*share*/, char *info1, char *info2, char *info3, char *info4, char *info5,
                 int32_t /*flags*/) {
    char *const info[trx::kInfoTexts] = {info1, info2, info3, info4, info5};
    for (char *text : info) {
        trx::CopyTextCut("", text, TRX_INFO_TEXT_BYTES);
    }
    // A failed open leaves no catalogue: no half-read definitions are used.
    trx::ClearCatalogue();
    if (name == nullptr) {
        return nullptr;
    }
    try {
        return trx::OpenDefinitions(trx::FileName(name, extension), info);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

TrxFile STcrefil(const char *name, const char *extension, int32_t /*mode*/, int32_t /*blockBytes*/,
                 int32_t /*replace*/) {
    if (name == nullptr) {
        return nullptr;
    }
    try {
        std::string fileName = trx::FileName(name, extension);
        if (!trx::SlotAvailableFor(fileName)) {
            return nullptr;
        }
        trx::FileStream output = trx::CreateWorkspaceFile(fileName);
        if (!output) {
            return nullptr;
        }
        return trx::OccupySlot(
            trx::OpenFile(fileName, trx::FileRole::Workspace, std::move(output)));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

int32_t STclsfil(TrxFile file, int32_t /*mode*/, int32_t /*flags*/) {
    constexpr int32_t kClosed = 0;
    constexpr int32_t kNothingToClose = 1;
    constexpr int32_t kNotWrittenOut = 1;
    trx::OpenFile *open = trx::FindOpenFile(file);
    if (open == nullptr) {
        return kNothingToClose;
    }
    // The file is closed all the same when its text could not be written.
    const int error = trx::WriteWorkspace(*open);
    if (error != 0) {
        trx::ReportWorkspaceFailure(open->Name(), "written", error);
    }
    trx::ReleaseSlot(file);
    return error != 0 ? kNotWrittenOut : kClosed;
}

} // extern "C"
