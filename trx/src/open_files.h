// The files that the data manager has open: a fixed set of slots, each with
// its records in `hunks`, and the objects of each file's top directory.
#pragma once

#include <trx.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace trx {

enum class ObjectKind { Directory, Item };

// MDcretre's layout options, kept as given.
constexpr std::size_t kTreeLayoutOptions = 10;

struct FileObject {
    std::string name;
    ObjectKind kind = ObjectKind::Item;
    TrxHandle handle = 0;
    // An item's bytes, with one spare byte beyond `length` so that even an
    // empty item has an address to hand out.
    std::vector<unsigned char> bytes;
    std::int32_t length = 0;
    std::array<std::int32_t, kTreeLayoutOptions> layout = {};
    bool added = false;
};

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileStream = std::unique_ptr<std::FILE, FileCloser>;

enum class FileRole { Definitions, Workspace };

class OpenFile {
public:
    OpenFile(std::string name, FileRole role, FileStream output = nullptr);

    const std::string &Name() const { return name_; }
    FileRole Role() const { return role_; }
    // The workspace's file on disk, handed over to be written and closed;
    // null for a file that writes nothing.
    FileStream TakeOutput() { return std::move(output_); }
    const std::vector<FileObject> &Objects() const { return objects_; }

    // Whether a new object may take this name: it must fit a class-list
    // entry with its terminator and not be taken yet.
    bool CanTakeName(const char *name) const;
    // Adds an object to the top directory; its index is its place in the
    // class list. Null when the directory is full.
    FileObject *Add(std::string name, ObjectKind kind);
    // Class-list index of the named object, -1 when there is none.
    std::int32_t IndexOf(const char *name) const;
    FileObject *At(std::int32_t index);
    FileObject *ItemAt(std::int32_t index);
    // Entries of TRX_RECORD_BYTES bytes and a closing entry with an empty
    // name; valid until the next Add.
    const unsigned char *ClassList();

private:
    std::string name_; // name + extension, as opened
    FileRole role_;
    FileStream output_; // the workspace's file on disk, written at close
    std::vector<FileObject> objects_;
    std::vector<unsigned char> classList_;
    bool classListCurrent_ = false;
};

// Whether OccupySlot would find a slot for a file of that name.
bool SlotAvailableFor(const std::string &name);
// Opens `file` in the slot of the open file of the same name, which it
// replaces, or else in the first free slot; null when all slots are taken.
// The slot's records of `hunks` start cleared, with the file's top directory
// handle in its own record.
TrxFile OccupySlot(OpenFile file);
// The open file of a handle; null for a null, dead or foreign handle.
OpenFile *FindOpenFile(TrxFile file);
TrxFile FindOpenFileNamed(const std::string &name);
void ReleaseSlot(TrxFile file);

} // namespace trx
