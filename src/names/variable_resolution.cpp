#include "names/variable_resolution.h"

#include "codegen/compiler_stack.h"
#include "names/written_name.h"
#include "scanner/name_case.h"
#include "session/diagnostic_records.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/procedure_state.h"
#include "symbols/name_suggestions.h"
#include "symbols/port_connections.h"
#include "symbols/symbol_table.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zel {

namespace {

struct ElvorType {
    std::int32_t typeCode; // as VAgetvtp gives it
    BaseType baseType;
};

constexpr ElvorType kElvorTypes[] = {
    {VA_TYPE_INTEGER, kIntegerType},
    {VA_TYPE_CHARACTER, kCharacterType},
    {VA_TYPE_REAL, kRealType},
};

struct PortStream {
    std::int32_t streamKind;
    TrxHandle ProcedureState::*record;
    const char *debugLine;
};

// The stream record a port connection variable keeps, by the port's kind.
constexpr PortStream kPortStreams[] = {
    {FL_STREAM_MATERIAL, &ProcedureState::materialStreamRecord, "Material stream record set\n"},
    {FL_STREAM_HEAT, &ProcedureState::heatStreamRecord, "Heat stream record set\n"},
    {FL_STREAM_WORK, &ProcedureState::workStreamRecord, "Work stream record set\n"},
};

// Fills `name` (room for kSymbolNameCapacity characters and the terminator)
// with the upper-case form of a written name that fits it.
void CopyUpperCase(std::string_view writtenName, char *name) {
    for (const char character : writtenName) {
        *name = character;
        UpperCaseCharacter(*name);
        ++name;
    }
    *name = '\0';
}

void CheckRoomForReference() {
    if (symbolCount >= kSymbolCapacity) {
        ReportFatal(kReferenceOverflow);
    }
}

bool Succeeded(const VAenvironment *environment) { return environment->status == VA_STATUS_OK; }

BaseType ElvorBaseType(VAenvironment *environment, TrxHandle variable) {
    const std::int32_t typeCode = VAgetvtp(environment, variable);
    if (!Succeeded(environment)) {
        ReportFatal("Error in VAgetvtp");
    }
    for (const ElvorType &type : kElvorTypes) {
        if (type.typeCode == typeCode) {
            return type.baseType;
        }
    }
    ReportFatal("Unknown base type for ELVOR variable");
}

// The variable handle is not kept: the run time finds the variable again by
// its name in the record it was found in.
void EnterElvorVariable(const char *name, VAenvironment *environment, TrxHandle variable,
                        TrxHandle record) {
    CheckRoomForReference();
    const BaseType baseType = ElvorBaseType(environment, variable);
    const std::int32_t dimensions = VAgetdim(environment, variable);
    if (!Succeeded(environment)) {
        ReportFatal("Unexpected error in VAgetdim");
    }
    foundSymbolIndex = AppendSymbol(MakeSymbol(name, kElvorVariable, baseType, record, dimensions),
                                    kReferenceOverflow);
}

const PortStream &StreamOfPort(std::int32_t streamKind) {
    for (const PortStream &stream : kPortStreams) {
        if (stream.streamKind == streamKind) {
            return stream;
        }
    }
    ReportFatal("Unknown stream type for port connection variable");
}

TrxHandle EnterPortConnection(const char *name, std::int32_t streamKind, std::int32_t subscripts) {
    CheckRoomForReference();
    const PortStream &stream = StreamOfPort(streamKind);
    const TrxHandle streamRecord = procedure.*stream.record;
    if (debugFlag != 0) {
        std::fputs(stream.debugLine, stdout);
    }
    foundSymbolIndex = AppendSymbol(
        MakeSymbol(name, kPortConnection, kCharacterType, streamRecord, subscripts),
        kReferenceOverflow);
    return streamRecord;
}

// Later unprefixed references find this entry and give no further warning.
void EnterUndeclaredVariable(const char *name) {
    CheckRoomForReference();
    foundSymbolIndex =
        AppendSymbol(MakeSymbol(name, kProcedureVariable, kRealType), kReferenceOverflow);
    ReportWarning("Undeclared/unknown variable %s. Assumed scalar real.", name);
}

} // namespace

// While the '@' prefix is in use, only a prefixed name may reach the data
// manager as a simulator variable.
std::int32_t ResolveVariable(std::string_view writtenName, VAenvironment *environment,
                             TrxHandle record, TrxHandle &symbolRecord) {
    const bool prefixed = atPrefixFlag != 0 && !writtenName.empty() && writtenName[0] == '@';
    if (prefixed) {
        writtenName.remove_prefix(1);
    }
    if (writtenName.size() > kSymbolNameCapacity) {
        // A written name never holds a NUL, so its view ends at a terminator.
        ReportError("Variable name %s is too long", writtenName.data());
        return 1;
    }
    char name[kSymbolNameCapacity + 1];
    CopyUpperCase(writtenName, name);
    const std::int32_t known = LookUpReference(name, prefixed, record);
    if (known >= 0) {
        foundSymbolIndex = known;
        symbolRecord = symbolTable[known].hostRecord;
        return 0;
    }
    if (atPrefixFlag == 0 || prefixed) {
        const TrxHandle variable = VAgetvar(environment, name, record);
        if (Succeeded(environment)) {
            EnterElvorVariable(name, environment, variable, record);
            symbolRecord = record;
            return 0;
        }
    }
    std::int32_t streamKind = 0;
    const std::int32_t subscripts = FindPortConnection(name, streamKind);
    if (subscripts >= 0) {
        symbolRecord = EnterPortConnection(name, streamKind, subscripts);
        return 0;
    }
    if (RecordsWanted()) {
        SuggestCloseNames(name, prefixed, environment, record);
    }
    EnterUndeclaredVariable(name);
    symbolRecord = 0;
    return 0;
}

// A computed name (with an & part) is only known at run time, where it can
// only name a real scalar.
void ResolveNameOnTop() {
    StackRecord &top = TopRecord();
    if (top.kind == kConstant) {
        std::string joinedName;
        const std::string_view name = TakeBackWrittenName(joinedName);
        TrxHandle symbolRecord = 0;
        if (ResolveVariable(name, procedure.environment, procedure.currentQualifierRecord,
                            symbolRecord) != 0) {
            top = OperandRecord(kScalar, kUndeclaredType, -1, 0);
            return;
        }
        const SymbolEntry &symbol = symbolTable[foundSymbolIndex];
        top = OperandRecord(symbol.dimensions == 0 ? kScalar : kUnsubscriptedArray,
                            symbol.baseType, foundSymbolIndex, symbolRecord);
    } else if (top.kind == kValue) {
        top = OperandRecord(kScalar, kRealType, -1, 0);
    }
}

} // namespace zel
