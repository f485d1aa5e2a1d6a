#include "open_files.h"

#include <cstring>
#include <optional>

namespace trx {
namespace {

// Class-list indices are int32; far more objects than the compiler's few
// fit, and a runaway caller is stopped well before memory runs out.
constexpr std::size_t kMaxObjectsPerFile = 4096;
constexpr std::size_t kMaxObjectNameLength = TRX_CLASS_NAME_BYTES - 1;

constexpr std::array<std::int64_t, TRX_MAX_OPEN_FILES> FirstRecordsOfSlots() {
    std::array<std::int64_t, TRX_MAX_OPEN_FILES> records = {};
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
        records[slot] = static_cast<std::int64_t>(slot) * TRX_RECORDS_PER_FILE;
    }
    return records;
}

// What a file handle points at: the index of the slot's first record in
// `hunks`. The compiler only reads these; slots are told apart by address.
std::array<std::int64_t, TRX_MAX_OPEN_FILES> slotRecordIndices = FirstRecordsOfSlots();

std::array<std::optional<OpenFile>, TRX_MAX_OPEN_FILES> &Slots() {
    static std::array<std::optional<OpenFile>, TRX_MAX_OPEN_FILES> slots;
    return slots;
}

std::optional<std::size_t> SlotOf(TrxFile file) {
    for (std::size_t slot = 0; slot < TRX_MAX_OPEN_FILES; ++slot) {
        if (file == &slotRecordIndices[slot]) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> SlotNamed(const std::string &name) {
    for (std::size_t slot = 0; slot < TRX_MAX_OPEN_FILES; ++slot) {
        if (Slots()[slot] && Slots()[slot]->Name() == name) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FreeSlot() {
    for (std::size_t slot = 0; slot < TRX_MAX_OPEN_FILES; ++slot) {
        if (!Slots()[slot]) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> SlotFor(const std::string &name) {
    std::optional<std::size_t> slot = SlotNamed(name);
    return slot ? slot : FreeSlot();
}

void StoreLittleEndian64(unsigned char *at, std::int64_t value) {
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    for (int byte = 0; byte < 8; ++byte) {
        at[byte] = static_cast<unsigned char>(bits >> (8 * byte));
    }
}

void ResetSlotRecords(std::size_t slot) {
    unsigned char *ownRecord = hunks[slotRecordIndices[slot]];
    std::memset(ownRecord, 0, TRX_RECORDS_PER_FILE * TRX_RECORD_BYTES);
    StoreLittleEndian64(ownRecord + TRX_HANDLE_OFFSET, TRX_TOP_DIRECTORY);
}

} // namespace

OpenFile::OpenFile(std::string name, FileRole role, FileStream output)
    : name_(std::move(name)), role_(role), output_(std::move(output)) {}

bool OpenFile::CanTakeName(const char *name) const {
    if (name == nullptr) {
        return false;
    }
    std::size_t length = std::strlen(name);
    return length > 0 && length <= kMaxObjectNameLength && IndexOf(name) < 0;
}

FileObject *OpenFile::Add(std::string name, ObjectKind kind) {
    if (objects_.size() >= kMaxObjectsPerFile) {
        return nullptr;
    }
    FileObject object;
    object.name = std::move(name);
    object.kind = kind;
    // Index + 1: never null, and never the top directory's -1.
    object.handle = static_cast<TrxHandle>(objects_.size() + 1);
    objects_.push_back(std::move(object));
    classListCurrent_ = false;
    return &objects_.back();
}

std::int32_t OpenFile::IndexOf(const char *name) const {
    if (name == nullptr) {
        return -1;
    }
    for (std::size_t index = 0; index < objects_.size(); ++index) {
        if (objects_[index].name == name) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

FileObject *OpenFile::At(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) {
        return nullptr;
    }
    return &objects_[static_cast<std::size_t>(index)];
}

FileObject *OpenFile::ItemAt(std::int32_t index) {
    FileObject *object = At(index);
    return object != nullptr && object->kind == ObjectKind::Item ? object : nullptr;
}

const unsigned char *OpenFile::ClassList() {
    if (!classListCurrent_) {
        // One entry more than objects: the empty name ends the list.
        classList_.assign((objects_.size() + 1) * TRX_RECORD_BYTES, 0);
        for (std::size_t index = 0; index < objects_.size(); ++index) {
            unsigned char *entry = classList_.data() + index * TRX_RECORD_BYTES;
            std::memcpy(entry, objects_[index].name.data(), objects_[index].name.size());
            StoreLittleEndian64(entry + TRX_HANDLE_OFFSET, objects_[index].handle);
        }
        classListCurrent_ = true;
    }
    return classList_.data();
}

bool SlotAvailableFor(const std::string &name) { return SlotFor(name).has_value(); }

TrxFile OccupySlot(OpenFile file) {
    std::optional<std::size_t> slot = SlotFor(file.Name());
    if (!slot) {
        return nullptr;
    }
    Slots()[*slot].emplace(std::move(file));
    ResetSlotRecords(*slot);
    return &slotRecordIndices[*slot];
}

OpenFile *FindOpenFile(TrxFile file) {
    std::optional<std::size_t> slot = SlotOf(file);
    return slot && Slots()[*slot] ? &*Slots()[*slot] : nullptr;
}

TrxFile FindOpenFileNamed(const std::string &name) {
    std::optional<std::size_t> slot = SlotNamed(name);
    return slot ? &slotRecordIndices[*slot] : nullptr;
}

void ReleaseSlot(TrxFile file) {
    if (std::optional<std::size_t> slot = SlotOf(file)) {
        Slots()[*slot].reset();
    }
}

} // namespace trx
