// The compiler's view of the simulator's data manager: its operations and
// exported data, and the helpers the compiler uses to read and write the
// little-endian fields of the data manager's records.
#pragma once

#include <trx.h>

#include <cstdint>
#include <cstring>

namespace zel {

inline void StoreLittleEndian(unsigned char *at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

inline std::int64_t LoadLittleEndian64(const unsigned char *at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return static_cast<std::int64_t>(value);
}

// The handle kept at byte 40 of entry `index` of a class list; 0 when the
// list or the index is not usable, so that a data manager that answered
// oddly cannot make the compiler read outside the list.
inline TrxHandle ClassEntryHandle(const unsigned char *classList, std::int32_t index) {
    if (classList == nullptr || index < 0) {
        return 0;
    }
    return LoadLittleEndian64(classList + static_cast<std::size_t>(index) * TRX_RECORD_BYTES +
                              TRX_HANDLE_OFFSET);
}

} // namespace zel
