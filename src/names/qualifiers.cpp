/*
 * Handles the two uses of a qualifier: declaring one by a path and referring to a variable through
 * one. In a declaration the path texts gather in a list shared by the actions, which the closing
 * action turns into one record lookup whose result becomes the declared record. In a reference,
 * the opening action points name resolution at the qualifier's record, and the closing action
 * folds two stack records into one and points resolution back at the procedure record.
 */
#include "names/qualifiers.h"

#include "codegen/action_arguments.h"
#include "codegen/compiler_stack.h"
#include "names/declarations.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/procedure_state.h"
#include "symbols/symbol_table.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zel {

namespace {

// The texts of the path being declared, in order; `pathTooLong` is set once
// a text beyond the capacity has been refused.
std::vector<std::string> qualifierPath;
bool pathTooLong = false;

std::string JoinedPath() {
    std::string joined;
    for (const std::string &text : qualifierPath) {
        if (!joined.empty()) {
            joined += " , ";
        }
        joined += text;
    }
    return joined;
}

// A name refused by ResolveNameOnTop arrives as a scalar with symbol -1, so the range is checked
// before the table is indexed.
bool CanQualify(std::int32_t symbol) {
    if (symbol < 0 || symbol >= symbolCount) {
        return false;
    }
    const SymbolKind kind = symbolTable[symbol].kind;
    return kind == kPortConnection || kind == kQualifierVariable;
}

} // namespace

void BeginQualifierDeclaration() {
    // The declared record is passed through unchanged until EndQualifierPath sets the one found by
    // the path.
    SetDeclarationState(kQualifierVariable, kQualifierType, declaredRecord);
    qualifierPath.clear();
    pathTooLong = false;
}

void AddQualifierPathText() {
    // Nine texts fit. With twelve, the tenth reports the error and the last two are dropped
    // silently.
    if (qualifierPath.size() == kQualifierPathCapacity) {
        if (!pathTooLong) {
            ReportError("Qualifier path has more than 9 names. Qualifier not valid.");
        }
        pathTooLong = true;
        return;
    }
    qualifierPath.emplace_back(text_argument != nullptr ? text_argument : "");
}

// A path refused for its length is not looked up: its names are still
// declared, with no record.
void EndQualifierPath() {
    if (pathTooLong) {
        SetDeclarationState(kQualifierVariable, kQualifierType, 0);
        return;
    }
    std::vector<const char *> path;
    for (const std::string &text : qualifierPath) {
        path.push_back(text.c_str());
    }
    // The lookup gets no count, so a null pointer ends the path. The other pointers borrow the
    // texts of qualifierPath, which must not change before the call returns.
    path.push_back(nullptr);
    const TrxHandle recordType = VAgetrtp(procedure.environment, path.data());
    if (procedure.environment != nullptr && procedure.environment->status == VA_STATUS_NOT_FOUND) {
        const std::string joined = JoinedPath();
        ReportError("Path \"%s\" does not exist. Qualifier not valid.", joined.c_str());
    }
    SetDeclarationState(kQualifierVariable, kQualifierType, recordType);
}

// The lookup context changes even when the qualifier is refused, so that the
// qualified name is still resolved somewhere.
void BeginQualifiedReference() {
    const StackRecord &qualifier = TopRecord();
    if (qualifier.kind == kUnsubscriptedArray) {
        ReportError("Qualifier variable %s is unsubscripted array", SymbolName(qualifier.symbol));
    } else if ((qualifier.kind == kScalar || qualifier.kind == kElement) &&
               !CanQualify(qualifier.symbol)) {
        ReportError("%s is not a qualifier or port connection variable",
                    SymbolName(qualifier.symbol));
    }
    procedure.currentQualifierRecord = qualifier.hostRecord;
}

void EndQualifiedReference() {
    const StackRecord qualified = TopRecord();
    StackRecord &merged = RecordAt(1);
    // The qualifier's symbol and subscripts move aside first, because the lines below overwrite
    // both with those of the qualified variable.
    merged.qualifier = merged.symbol;
    merged.qualifierSubscripts = merged.subscripts;
    merged.kind = qualified.kind;
    merged.type = qualified.type;
    merged.symbol = qualified.symbol;
    merged.subscripts = qualified.subscripts;
    PopRecords(1);
    if (debugFlag != 0) {
        std::fputs("Procedure record set\n", stdout);
    }
    // The context returns to the procedure record, not to whatever was current before the
    // reference began.
    procedure.currentQualifierRecord = procedure.procedureRecord;
}

} // namespace zel
