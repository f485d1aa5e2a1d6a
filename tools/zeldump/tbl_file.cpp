/*
 * Turns the bytes of a file into symbols, words and heap, or into one error text with an empty
 * file beside it. ReadTblFile loads the bytes and passes them to DecodeTblImage, which checks the
 * length, then the three counts, then the total size they imply. DecodeSections runs only after
 * all three checks, and it depends on them: the loading functions index the bytes without testing
 * bounds.
 */
#include "tbl_file.h"

#include "text_format.h"

// The file's own declarations of its records and of the run time's buffer
// sizes: zeldump decodes the bytes itself, and these guard its offsets and
// limits against a change on the compiler's side.
#include "format/procedure_header.h"
#include "format/pseudocode_word.h"
#include "format/symbol_entry.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace zeldump {

namespace {

// The header gives the heap size before the word count, whereas in the file the words come before
// the heap.
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kHeaderSymbolCountAt = 0;
constexpr std::size_t kHeaderHeapSizeAt = 4;
constexpr std::size_t kHeaderPcodeCountAt = 8;

// Offsets count from the start of an entry. The name ends at byte 41 and the kind starts at 44;
// the bytes between decoded fields are skipped.
constexpr std::size_t kSymbolEntryBytes = 112;
constexpr std::size_t kNameFieldBytes = 41;
constexpr std::size_t kKindAt = 44;
constexpr std::size_t kBaseTypeAt = 48;
constexpr std::size_t kHostRecordAt = 56;
constexpr std::size_t kDimensionsAt = 64;

constexpr std::size_t kWordBytes = 8;

static_assert(sizeof(zel::ProcedureHeader) == kHeaderBytes);
static_assert(offsetof(zel::ProcedureHeader, symbolCount) == kHeaderSymbolCountAt);
static_assert(offsetof(zel::ProcedureHeader, heapSize) == kHeaderHeapSizeAt);
static_assert(offsetof(zel::ProcedureHeader, pcodeCount) == kHeaderPcodeCountAt);
static_assert(sizeof(zel::SymbolEntry) == kSymbolEntryBytes);
static_assert(sizeof(zel::SymbolEntry::name) == kNameFieldBytes);
static_assert(offsetof(zel::SymbolEntry, kind) == kKindAt);
static_assert(offsetof(zel::SymbolEntry, baseType) == kBaseTypeAt);
static_assert(offsetof(zel::SymbolEntry, hostRecord) == kHostRecordAt);
static_assert(offsetof(zel::SymbolEntry, dimensions) == kDimensionsAt);
static_assert(sizeof(zel::PcodeWord) == kWordBytes);

std::string ByteCount(std::size_t bytes) {
    return CountOf(static_cast<std::int64_t>(bytes), "byte");
}

// Starts at the last byte, the most significant one: the bytes 34 12 with width 2 give 0x12, then
// 0x1234. This works the same on a host of either byte order. The caller must make sure that `at`
// + `width` lies within the bytes.
std::uint64_t LoadUnsigned(const std::string &bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        // Without the cast to unsigned char, a byte of 0x80 or more could be negative and set all
        // the higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The bytes FF FF FF FF become -1, which is how a negative count reaches CheckCounts.
std::int32_t LoadInt32(const std::string &bytes, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadUnsigned(bytes, at, 4)));
}

std::int64_t LoadInt64(const std::string &bytes, std::size_t at) {
    return static_cast<std::int64_t>(LoadUnsigned(bytes, at, 8));
}

// The fields follow the order of the sections in the file, not of the header, and DecodeTblImage
// fills them by position.
struct SectionCounts {
    std::int32_t symbols;
    std::int32_t words;
    std::int32_t heapBytes;
};

struct CountCheck {
    const char *what;
    std::int32_t count;
    std::int32_t limit; // the run time's buffer size: a larger section cannot be loaded
};

// The first count that no compiled file can hold; empty when all can.
std::string CheckCounts(const SectionCounts &counts) {
    const CountCheck checks[] = {
        {"symbol count", counts.symbols, zel::kSymbolCapacity},
        {"pseudocode word count", counts.words, zel::kPcodeCapacity},
        {"heap size", counts.heapBytes, zel::kHeapCapacity},
    };
    for (const CountCheck &check : checks) {
        // Negative counts must be stopped here, because ImpliedFileBytes converts them to size_t,
        // where -1 becomes an enormous number.
        if (check.count < 0) {
            return std::string(check.what) + " " + std::to_string(check.count) + " is negative";
        }
        // A count equal to the limit passes, as it exactly fills the buffer.
        if (check.count > check.limit) {
            return std::string(check.what) + " " + std::to_string(check.count) +
                   " is over the limit of " + std::to_string(check.limit);
        }
    }
    return "";
}

// Counts already checked, so the size cannot overflow.
std::size_t ImpliedFileBytes(const SectionCounts &counts) {
    // One symbol, two words and five heap bytes give 12 + 112 + 16 + 5 = 145.
    return kHeaderBytes + static_cast<std::size_t>(counts.symbols) * kSymbolEntryBytes +
           static_cast<std::size_t>(counts.words) * kWordBytes +
           static_cast<std::size_t>(counts.heapBytes);
}

// Names each count beside the total, so a reader can see which section the header and the file
// disagree about.
std::string SizeMismatch(const SectionCounts &counts, std::size_t fileBytes) {
    return "the header implies " + ByteCount(ImpliedFileBytes(counts)) + " (" +
           CountOf(counts.symbols, "symbol") + ", " + CountOf(counts.words, "pseudocode word") +
           ", " + CountOf(counts.heapBytes, "heap byte") + "), the file has " +
           ByteCount(fileBytes);
}

SymbolRecord DecodeSymbol(const std::string &bytes, std::size_t at) {
    // Cutting the field out first keeps the search for a NUL from running on into the following
    // fields. A name of 40 characters with its NUL in the last byte still counts as terminated.
    const std::string nameField = bytes.substr(at, kNameFieldBytes);
    const std::size_t terminator = nameField.find('\0');
    SymbolRecord symbol{};
    symbol.nameTerminated = terminator != std::string::npos;
    // An unterminated name is shown with the characters the compiler keeps.
    symbol.name = nameField.substr(0, symbol.nameTerminated ? terminator : kNameFieldBytes - 1);
    symbol.kind = LoadInt32(bytes, at + kKindAt);
    symbol.baseType = LoadInt32(bytes, at + kBaseTypeAt);
    symbol.hostRecord = LoadInt64(bytes, at + kHostRecordAt);
    symbol.dimensions = LoadInt32(bytes, at + kDimensionsAt);
    return symbol;
}

// `at` runs on from one section to the next, so the loops must stay in file order.
TblFile DecodeSections(const std::string &bytes, const SectionCounts &counts) {
    TblFile file;
    std::size_t at = kHeaderBytes;
    for (std::int32_t i = 0; i < counts.symbols; ++i, at += kSymbolEntryBytes) {
        file.symbols.push_back(DecodeSymbol(bytes, at));
    }
    for (std::int32_t i = 0; i < counts.words; ++i, at += kWordBytes) {
        // The value is stored first and the line four bytes later.
        file.words.push_back({LoadInt32(bytes, at), LoadInt32(bytes, at + 4)});
    }
    // The size check has made the remainder exactly as long as the header's heap size. With an
    // empty heap `at` equals the size of the bytes, which substr accepts and answers with an empty
    // string.
    file.heap = bytes.substr(at);
    return file;
}

} // namespace

TblReadResult DecodeTblImage(const std::string &bytes) {
    // Has to come before the counts are loaded, which reads all 12 bytes.
    if (bytes.size() < kHeaderBytes) {
        return {{}, "too short for a header (" + ByteCount(bytes.size()) + ")"};
    }
    const SectionCounts counts{LoadInt32(bytes, kHeaderSymbolCountAt),
                               LoadInt32(bytes, kHeaderPcodeCountAt),
                               LoadInt32(bytes, kHeaderHeapSizeAt)};
    std::string error = CheckCounts(counts);
    // The size is worked out only for counts that passed. Asking for equality refuses a file with
    // extra bytes at the end as well as one cut short.
    if (error.empty() && ImpliedFileBytes(counts) != bytes.size()) {
        error = SizeMismatch(counts, bytes.size());
    }
    if (!error.empty()) {
        return {{}, error};
    }
    return {DecodeSections(bytes, counts), ""};
}

namespace {

// The whole file, or the system's reason for not giving it.
bool ReadAllBytes(const std::string &path, std::string &bytes, std::string &error) {
    // Binary mode, since text mode on Windows would alter line-end bytes and so the size.
    std::FILE *stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    std::size_t got = 0;
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart
    // afterwards.
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(stream) != 0;
    // Saved before fclose, which may overwrite errno.
    const int readErrno = errno;
    std::fclose(stream);
    if (failed) {
        error = std::strerror(readErrno);
        return false;
    }
    return true;
}

} // namespace

// An empty file is read without error and is then refused by DecodeTblImage as too short.
TblReadResult ReadTblFile(const std::string &path) {
    std::string bytes;
    std::string error;
    if (!ReadAllBytes(path, bytes, error)) {
        return {{}, error};
    }
    return DecodeTblImage(bytes);
}

} // namespace zeldump
