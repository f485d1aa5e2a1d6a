// Items, trees and class lists of a file's top directory. Only the top
// directory has contents; every other directory is empty.
#include "open_files.h"

#include <trx.h>

#include <new>

namespace trx {
namespace {

OpenFile *TopDirectory(TrxFile file, TrxHandle directory) {
    return directory == TRX_TOP_DIRECTORY ? FindOpenFile(file) : nullptr;
}

TrxHandle HandleOfKind(TrxFile file, TrxHandle directory, const char *name, ObjectKind kind) {
    OpenFile *open = TopDirectory(file, directory);
    FileObject *object = open == nullptr ? nullptr : open->At(open->IndexOf(name));
    return object != nullptr && object->kind == kind ? object->handle : 0;
}

FileObject *ItemAt(TrxFile file, TrxHandle directory, int32_t index) {
    OpenFile *open = TopDirectory(file, directory);
    return open == nullptr ? nullptr : open->ItemAt(index);
}

} // namespace
} // namespace trx

using trx::FileObject;
using trx::ObjectKind;
using trx::OpenFile;

extern "C" {

TrxHandle MDgetitm(TrxFile file, TrxHandle directory, const char *name) {
    return trx::HandleOfKind(file, directory, name, ObjectKind::Item);
}

TrxHandle MDfnddir(TrxFile file, TrxHandle directory, const char *name) {
    return trx::HandleOfKind(file, directory, name, ObjectKind::Directory);
}

int32_t MDfndkey(TrxFile file, TrxHandle directory, int32_t keyKind, const char *name) {
    OpenFile *open = trx::TopDirectory(file, directory);
    return open == nullptr || keyKind != TRX_KEY_BY_NAME ? -1 : open->IndexOf(name);
}

const unsigned char *MDrslcls(TrxFile file, TrxHandle directory) {
    OpenFile *open = trx::TopDirectory(file, directory);
    return open == nullptr ? nullptr : open->ClassList();
}

// The list stays until the directory changes; nothing to give back.
void MDrelcls(TrxFile /*file*/, TrxHandle /*directory*/) {}

int32_t MDlenito(TrxFile file, TrxHandle directory, int32_t index) {
    FileObject *item = trx::ItemAt(file, directory, index);
    return item == nullptr ? -1 : item->length;
}

const unsigned char *MDgetito(TrxFile file, TrxHandle directory, int32_t index) {
    FileObject *item = trx::ItemAt(file, directory, index);
    return item == nullptr ? nullptr : item->bytes.data();
}

// Items are never locked, so unlocking has nothing to do.
void MDunlito(TrxFile /*file*/, TrxHandle /*directory*/, int32_t /*index*/) {}

unsigned char *MDcreitm(TrxFile file, TrxHandle directory, const char *name, int32_t length,
                        int32_t /*flags*/) {
    OpenFile *open = trx::TopDirectory(file, directory);
    if (open == nullptr || length < 0 || !open->CanTakeName(name)) {
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(static_cast<std::size_t>(length) + 1, 0);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    FileObject *item = open->Add(name, ObjectKind::Item);
    if (item == nullptr) {
        return nullptr;
    }
    item->bytes = std::move(bytes);
    item->length = length;
    return item->bytes.data();
}

void MDunlitm(TrxFile /*file*/, TrxHandle /*directory*/, const char * /*name*/) {}

int32_t MDcretre(TrxFile file, TrxHandle directory, const char *name, int32_t treeKind,
                 int32_t levels, int32_t flags, int32_t owner, int32_t reserved1, int32_t reserved2,
                 int32_t reserved3, int32_t reserved4, int32_t keyBytes, int32_t nodeEntries) {
    OpenFile *open = trx::TopDirectory(file, directory);
    if (open == nullptr || !open->CanTakeName(name)) {
        return -1;
    }
    FileObject *tree = open->Add(name, ObjectKind::Directory);
    if (tree == nullptr) {
        return -1;
    }
    tree->layout = {treeKind,  levels,    flags,     owner,    reserved1,
                    reserved2, reserved3, reserved4, keyBytes, nodeEntries};
    return open->IndexOf(name);
}

void MDaddobj(TrxFile file, TrxHandle directory, int32_t index, int32_t /*position*/,
              int32_t /*flags*/) {
    OpenFile *open = trx::TopDirectory(file, directory);
    FileObject *object = open == nullptr ? nullptr : open->At(index);
    if (object != nullptr) {
        object->added = true;
    }
}

} // extern "C"
