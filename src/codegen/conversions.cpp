#include "codegen/conversions.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"

namespace zel {

namespace {

// What converting a value of one base type to the context's type does.
struct Conversion {
    const char *error; // reported first; null when the value converts silently
    std::int32_t opcode; // 0: nothing is emitted
};

struct ContextRules {
    BaseType target;
    const char *notAValue;   // Fatal: the top record is no value
    const char *invalidType; // Fatal: the type is none of the five
    Conversion byType[5];    // indexed by the value's base type, undeclared to character
};

constexpr ContextRules kIntegerContext = {
    kIntegerType,
    "Top of compiler stack is not a value",
    "Invalid base type",
    {{"Undeclared variable found in place of integer", 0},
     {nullptr, 0},
     {"Real found in place of integer", kOpRealToInteger},
     {"Logical found in place of integer", 0},
     {"Character found in place of integer", 0}},
};

constexpr ContextRules kCharacterContext = {
    kCharacterType,
    "Top of compliler stack is not a value",
    "Invalid base type found on compiler stack",
    {{"Undeclared found in place of character", 0},
     {nullptr, kOpIntegerToCharacter},
     {nullptr, kOpRealToCharacter},
     {"Logical found in place of character", 0},
     {nullptr, 0}},
};

// A real is reported and still converted, so that the code after it is
// compiled as it would be for an integer.
void ConvertForContext(const ContextRules &rules) {
    StackRecord &value = TopRecord();
    if (value.kind > kValue) {
        ReportFatal(rules.notAValue);
    }
    if (value.type < kUndeclaredType || value.type > kCharacterType) {
        ReportFatal(rules.invalidType);
    }
    const Conversion &conversion = rules.byType[value.type];
    if (conversion.error != nullptr) {
        ReportError(conversion.error);
    }
    if (conversion.opcode != 0) {
        Emit(conversion.opcode);
    }
    if (value.type != rules.target) {
        RuntimePop(value.type);
        RuntimePush(rules.target);
    }
    value.type = rules.target;
    value.kind = kValue;
}

} // namespace

void EndParenthesisedExpression() {
    StackRecord &top = TopRecord();
    if (top.kind == kScalar || top.kind == kElement) {
        top.kind = kValue;
    }
}

void MakeTopAValue() { MakeValue(); }

void ConvertToInteger() { ConvertForContext(kIntegerContext); }

void ConvertToCharacter() { ConvertForContext(kCharacterContext); }

// A value that is not logical is counted as logical from here on, so that
// one fault gives one message.
void CheckLogical() {
    StackRecord &value = TopRecord();
    if (value.kind > kValue) {
        ReportFatal("Non-value in place of logical expression");
    }
    if (value.type != kLogicalType) {
        ReportError("Logical expression expected");
        RuntimePop(value.type);
        RuntimePush(kLogicalType);
        value.type = kLogicalType;
    } else if (value.kind == kConstant) {
        ReportError("Logical expression constant");
        MakeValue();
    }
}

void CheckCondition() {
    CheckLogical();
    MakeValue();
}

} // namespace zel
