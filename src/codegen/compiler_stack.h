// The compile-time stack: one record per operand, per partly compiled
// construct and per jump that still waits for its target.
#pragma once

#include "format/base_type.h"
#include "host/data_manager.h"

#include <cstdint>

namespace zel {

using RecordKind = std::int32_t;

enum : RecordKind {
    kUnsubscriptedArray = 0, // a declared array named without subscripts
    kScalar = 1,             // a scalar reference; after its load, also its value
    kElement = 2,            // an array element reference; after its load, also its value
    kConstant = 3,           // a pushed constant, or an expression of constants only
    kValue = 4,              // a computed value whose code has been emitted
    kJump = 5,               // a forward jump; `type` is the index of its operand word
    kForLoop = 6,            // an open FOR loop; `type` is its set-up's operand word
    kOptionalPart = 7,       // an optional argument or a FOR step was given
    kAssignment = 8,         // an assignment being compiled; `type` is its mode
    kListCount = 9,          // lies on top of a list's items; `type` is their number
};

struct StackRecord {
    RecordKind kind;
    std::int32_t type; // BaseType for kinds 0 to 4, the kind's own number otherwise
    std::int32_t symbol;
    std::int32_t subscripts;
    std::int32_t qualifier;
    std::int32_t qualifierSubscripts;
    TrxHandle hostRecord;
    // For a Constant: the index of the first pseudocode word of its code, so
    // that a name joined from several identifiers can be taken back whole.
    std::int32_t codeStart;
};

// Deep enough for any statement a person writes; a procedure that nests
// deeper is refused with a Fatal error rather than silently mis-compiled.
constexpr std::int32_t kCompilerStackCapacity = 500;

extern StackRecord compilerStack[kCompilerStackCapacity];
extern std::int32_t compilerStackTop; // -1 when the stack is empty

void EmptyCompilerStack();
void PushRecord(RecordKind kind);
void PopRecords(std::int32_t count);
// Takes the record at `depth` (0 is the top) out of the stack, keeping the
// order of those above it, and returns its `type`.
std::int32_t RemoveRecord(std::int32_t depth, RecordKind expectedKind);

// The Fatal error of an action that reaches below the bottom of the stack.
[[noreturn]] void ReportStackUnderflow();

// The record at `depth` below the top, for the actions to read and change in
// place. A depth below the bottom of the stack is a Fatal error. Inline, since
// the actions reach for records many times per statement.
inline StackRecord &RecordAt(std::int32_t depth) {
    if (depth < 0 || depth > compilerStackTop) {
        ReportStackUnderflow();
    }
    return compilerStack[compilerStackTop - depth];
}
inline StackRecord &TopRecord() { return RecordAt(0); }

// A record for an operand or a name, unqualified and without subscripts.
// Inline, since every operand and every name read makes one.
inline StackRecord OperandRecord(RecordKind kind, BaseType type, std::int32_t symbol,
                                 TrxHandle hostRecord) {
    StackRecord record{};
    record.kind = kind;
    record.type = type;
    record.symbol = symbol;
    record.subscripts = 0;
    record.qualifier = -1;
    record.qualifierSubscripts = -1;
    record.hostRecord = hostRecord;
    record.codeStart = -1;
    return record;
}

// Turns the top record into a computed value, counting an array named
// without subscripts as the value it stands for.
void MakeValue();

} // namespace zel
