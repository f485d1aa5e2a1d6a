/*
 * Turns a word into its token code, or 0 when it is no keyword, through a hash table that is
 * computed during compilation from the keyword list. Building and looking up share the hash step,
 * the slot choice and the one-by-one probing; a change to one side alone would make keywords
 * unfindable. The lookup works on the caller's text in place and leaves it upper-cased even when
 * nothing is found.
 */
#include "scanner/keyword_table.h"

#include "scanner/name_case.h"
#include "scanner/token_codes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zel {

// Texts must be upper case, because the lookup compares them with upper-cased input. Two texts may
// share a code, as INITIAL and INITIALS do. The null entry must stay last, since the keyword count
// is the table size less one.
constexpr KeywordEntry keywordTable[] = {
    {"ABS", token::ABS},
    {"ACOS", token::ACOS},
    {"KVB_GETCHILD", token::KVB_GETCHILD},
    {"KVB_ISCHILD", token::KVB_ISCHILD},
    {"KVB_GETIVAL", token::KVB_GETIVAL},
    {"KVB_GETRVAL", token::KVB_GETRVAL},
    {"KVB_GETCVAL", token::KVB_GETCVAL},
    {"KVB_NELEM", token::KVB_NELEM},
    {"AND", token::AND},
    {"ASIN", token::ASIN},
    {"ATAN", token::ATAN},
    {"ZEL_COMPNO", token::ZEL_COMPNO},
    {"ZEL_RXNID", token::ZEL_RXNID},
    {"ZEL_STYPE", token::ZEL_STYPE},
    {"ZEL_UOMSET", token::ZEL_UOMSET},
    {"ZEL_WATER", token::ZEL_WATER},
    {"BEGIN", token::BEGIN},
    {"BY", token::BY},
    {"CHAR", token::CHAR},
    {"CHARACTERS", token::CHARACTERS},
    {"CHARACTER", token::CHARACTER},
    {"CONNECTIONSTREAM", token::CONNECTIONSTREAM},
    {"CONTROLLER", token::CONTROLLER},
    {"COS", token::COS},
    {"COSH", token::COSH},
    {"DBLE", token::DBLE},
    {"DEFINED", token::DEFINED},
    {"DO", token::DO},
    {"DOUBLE", token::DOUBLE},
    {"ELSE", token::ELSE},
    {"ELSEIF", token::ELSEIF},
    {"ENCRYPT", token::ENCRYPT},
    {"END", token::END},
    {"ENDIF", token::ENDIF},
    {"ENDFOR", token::ENDFOR},
    {"ENDWITHIN", token::ENDWITHIN},
    {"ERROR", token::ERROR},
    {"EXP", token::EXP},
    {"FATAL", token::FATAL},
    {"FEEDSTREAM", token::FEEDSTREAM},
    {"FLOAT", token::FLOAT},
    {"FOR", token::FOR},
    {"GETBASIS", token::GETBASIS},
    {"GETBASISTYPE", token::GETBASISTYPE},
    {"GETCONBLK", token::GETCONBLK},
    {"GETCONTYPE", token::GETCONTYPE},
    {"IF", token::IF},
    {"INFORMATION", token::INFORMATION},
    {"INITIAL", token::INITIAL},
    {"INITIALS", token::INITIAL},
    {"INT", token::INT},
    {"INTEGER", token::INTEGER},
    {"LABEL_ID", token::LABEL_ID},
    {"LOG", token::LOG},
    {"LOGICAL", token::LOGICAL},
    {"MACRO", token::MACRO},
    {"MANIPULABLE", token::MANIPULABLE},
    {"MANIPULATE", token::MANIPULATE},
    {"MEASURABLE", token::MEASURABLE},
    {"MEASURE", token::MEASURE},
    {"MODEL", token::MODEL},
    {"NAME", token::NAME},
    {"NELEM", token::NELEM},
    {"NOR", token::NOR},
    {"NORMAL", token::NORMAL},
    {"NOT", token::NOT},
    {"OBJTYPE", token::OBJTYPE},
    {"OPEN", token::OPEN},
    {"ON", token::ON},
    {"OR", token::OR},
    {"PARAMETER", token::PARAMETER},
    {"PARAMETERS", token::PARAMETER},
    {"PRESET", token::PRESET},
    {"PRODUCTSTREAM", token::PRODUCTSTREAM},
    {"QUALIFIER", token::QUALIFIER},
    {"REACTIONS", token::REACTIONS},
    {"REAL", token::REAL},
    {"SET", token::SET},
    {"SETS", token::SET},
    {"SIN", token::SIN},
    {"SINH", token::SINH},
    {"STEP", token::STEP},
    {"STREAMID", token::STREAMID},
    {"SQRT", token::SQRT},
    {"TAN", token::TAN},
    {"TANH", token::TANH},
    {"THEN", token::THEN},
    {"TO", token::TO},
    {"TRANSLATE", token::TRANSLATE},
    {"USER", token::USER},
    {"VIA", token::VIA},
    {"WARNING", token::WARNING},
    {"WITHIN", token::WITHIN},
    {"XNOR", token::XNOR},
    {"XOR", token::XOR},
    {nullptr, 0},
};

namespace {

// The null entry at the end is not a keyword.
constexpr std::size_t kKeywordCount = std::size(keywordTable) - 1;

// An open-addressing hash table over the keyword table, built by the compiler:
// a power of two well above twice the keyword count keeps the probe runs
// short, and each slot holds an index into keywordTable.
constexpr std::size_t kKeywordSlots = 256;
// Masking replaces a division: the slot after 255 is 0.
constexpr std::size_t kSlotMask = kKeywordSlots - 1;
static_assert((kKeywordSlots & kSlotMask) == 0, "the slot count is a power of two");
// The free slots also end the probe loops, which have no other stop when a word is absent.
static_assert(kKeywordSlots >= 2 * kKeywordCount, "the hash table stays at most half full");
using SlotEntry = std::int8_t;
// Negative, so it cannot be mistaken for an index; this is why the slot type is signed.
constexpr SlotEntry kEmptySlot = -1;
// With 127 keywords the highest index would be 126, within the 127 that a slot can hold.
static_assert(kKeywordCount < 128, "every keyword index fits in a slot");

// The start value and prime of the 32-bit FNV-1a hash.
constexpr std::uint32_t kHashStart = 2166136261u;
constexpr std::uint32_t kHashPrime = 16777619u;

constexpr std::uint32_t HashStep(std::uint32_t hash, char character) {
    // The cast keeps the result the same whether plain char is signed or not. The product wraps
    // modulo 2^32, which is well defined for unsigned values.
    return (hash ^ static_cast<unsigned char>(character)) * kHashPrime;
}

// Folds the upper half into the lower, as the mask alone would ignore all but the low 8 bits. For
// a hash of 0x00120034 the low byte is 0x34 ^ 0x12 = 0x26, which is slot 38.
constexpr std::size_t SlotOf(std::uint32_t hash) { return (hash ^ (hash >> 16)) & kSlotMask; }

// Must give the same value as the loop in LookupKeyword, which applies the same steps while it
// upper-cases.
constexpr std::uint32_t HashOf(std::string_view text) {
    std::uint32_t hash = kHashStart;
    for (const char character : text) {
        hash = HashStep(hash, character);
    }
    return hash;
}

// The lengths let a lookup reject most unequal entries without comparing characters, and the
// longest one rejects overlong words before any probe.
struct KeywordIndex {
    std::array<SlotEntry, kKeywordSlots> slots{};
    std::array<std::uint8_t, kKeywordCount> lengths{};
    std::size_t longest = 0;
};

// Entries go in in table order, so a probe meets them in table order too.
constexpr KeywordIndex BuildKeywordIndex() {
    KeywordIndex index;
    // The slots start as zero, which would be a valid index, so each has to be marked empty first.
    for (SlotEntry &slot : index.slots) {
        slot = kEmptySlot;
    }
    for (std::size_t entry = 0; entry < kKeywordCount; ++entry) {
        const std::string_view text = keywordTable[entry].text;
        index.lengths[entry] = static_cast<std::uint8_t>(text.size());
        index.longest = text.size() > index.longest ? text.size() : index.longest;
        std::size_t slot = SlotOf(HashOf(text));
        // On a collision the entry takes the next free slot, going round from the last to the
        // first.
        while (index.slots[slot] != kEmptySlot) {
            slot = (slot + 1) & kSlotMask;
        }
        index.slots[slot] = static_cast<SlotEntry>(entry);
    }
    return index;
}

constexpr KeywordIndex kKeywordIndex = BuildKeywordIndex();

} // namespace

// Upper-cases and hashes in one pass; no two keyword texts are equal, so the
// first entry of equal text on the probe run is the only one.
std::int32_t LookupKeyword(char *text) {
    std::uint32_t hash = kHashStart;
    std::size_t length = 0;
    for (char *character = text; *character != '\0'; ++character, ++length) {
        UpperCaseCharacter(*character);
        hash = HashStep(hash, *character);
    }
    // The longest keyword, CONNECTIONSTREAM, has 16 characters, so a word of 17 or more ends here.
    if (length > kKeywordIndex.longest) {
        return 0;
    }
    for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & kSlotMask) {
        const SlotEntry entry = kKeywordIndex.slots[slot];
        // Entries are never removed, so a gap in the run proves that the word is not in the table.
        // An empty text ends here too, as no keyword has length 0.
        if (entry == kEmptySlot) {
            return 0;
        }
        // The length must match as well: comparing only the 3 characters of "END" would also
        // accept ENDIF. It also keeps memcmp within both texts.
        if (kKeywordIndex.lengths[entry] == length &&
            std::memcmp(keywordTable[entry].text, text, length) == 0) {
            return keywordTable[entry].code;
        }
    }
}

} // namespace zel
