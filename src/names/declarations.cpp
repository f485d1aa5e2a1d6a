#include "names/declarations.h"

#include "codegen/compiler_stack.h"
#include "names/written_name.h"
#include "scanner/name_case.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/procedure_state.h"
#include "symbols/port_connections.h"

#include <cstring>
#include <string>

namespace zel {

SymbolKind declaredKind = kProcedureVariable;
BaseType declaredType = kRealType;
TrxHandle declaredRecord = 0;

namespace {

// A declaration may not hide a name that already means something else.
void ReportHiddenNames(const char *name) {
    std::int32_t streamKind = 0;
    if (FindPortConnection(name, streamKind) >= 0) {
        ReportError("Declaration of variable %s conflicts with port connection variable", name);
    }
    if (atPrefixFlag == 0) {
        VAgetvar(procedure.environment, name, 0);
        if (procedure.environment != nullptr && procedure.environment->status == VA_STATUS_OK) {
            ReportError("Declaration of variable %s conflicts with ELVOR variable", name);
        }
    }
}

// A name declared again keeps its first entry; the messages say how the two
// declarations differ.
void ReportRepeatedDeclaration(const char *name, const SymbolEntry &earlier) {
    ReportWarning("%s is already declared", name);
    if (declaredKind != earlier.kind) {
        ReportError("..and type conflicts with previous declaration");
    }
    if (declaredType != earlier.baseType) {
        ReportError("..and base type conflicts with previous declaration");
    }
}

void PushDeclaredScalar(BaseType type, std::int32_t symbol) {
    PushRecord(kScalar);
    TopRecord() = OperandRecord(kScalar, type, symbol, 0);
}

} // namespace

void SetDeclarationState(SymbolKind kind, BaseType type, TrxHandle record) {
    declaredKind = kind;
    declaredType = type;
    declaredRecord = record;
}

// The checks run in this order: the '@' prefix, the length, then the names
// the declaration would hide, then an earlier declaration of the same name.
std::int32_t DeclareVariable(char *name) {
    if (atPrefixFlag != 0 && name[0] == '@') {
        ReportError(" @ prefix is reserved for ELVOR variable references");
    }
    if (std::strlen(name) > kSymbolNameCapacity) {
        ReportError("Variable name %s is too long", name);
        return 1;
    }
    UpperCaseInPlace(name);
    ReportHiddenNames(name);
    const std::int32_t earlier = LookUpDeclaration(name);
    if (earlier >= 0) {
        ReportRepeatedDeclaration(name, symbolTable[earlier]);
        foundSymbolIndex = earlier;
        return 1;
    }
    foundSymbolIndex = AppendSymbol(MakeSymbol(name, declaredKind, declaredType, declaredRecord),
                                    kDeclarationOverflow);
    return 0;
}

// A name known while compiling is declared; a computed one (with an & part)
// can only be declared at run time, and only as a real.
void DeclareNameOnTop() {
    if (TopRecord().kind == kConstant) {
        std::string name = TakeBackWrittenName();
        PopRecords(1);
        foundSymbolIndex = -1; // a refused declaration leaves it so
        DeclareVariable(name.data());
        PushDeclaredScalar(declaredType, foundSymbolIndex);
        return;
    }
    if (declaredType != kRealType) {
        ReportError("Translate time resolved variables must be of type REAL");
    }
    PopRecords(1);
    PushDeclaredScalar(kRealType, -1);
}

} // namespace zel
