#include "names/procedure_start.h"

#include "codegen/action_arguments.h"
#include "codegen/compiler_stack.h"
#include "codegen/encrypt_section.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"
#include "session/output_and_log.h"
#include "symbols/symbol_table.h"

#include <cstdio>
#include <cstring>

namespace zel {

namespace {

struct PredefinedSymbol {
    const char *name;
    BaseType baseType;
};

// Block procedures, stream procedures and reactions procedures each know
// their own object by these names; the compiler emits no code for them.
constexpr PredefinedSymbol kBlockSymbols[] = {
    {"BLOCKID", kCharacterType}, {"LONGBLOCKID", kCharacterType}, {"PDRIVEN", kIntegerType}};
constexpr PredefinedSymbol kStreamSymbols[] = {
    {"STREAM_ID", kCharacterType}, {"STREAMTYPE", kCharacterType}, {"PDRIVEN", kIntegerType}};
constexpr PredefinedSymbol kReactionsSymbols[] = {
    {"REACTIONID", kCharacterType}, {"PDRIVEN", kIntegerType}};

using RecordFetch = TrxHandle (*)(VAenvironment *, const char *);

TrxHandle FetchBlockType(VAenvironment *environment, const char *name) {
    return VAgetbtp(environment, name);
}

TrxHandle FetchStreamType(VAenvironment *environment, const char *name) {
    return VAgetstp(environment, name);
}

// How each kind finds its procedure record, what it says when it cannot,
// what it is saved as, and which names it predefines.
struct KindRules {
    RecordFetch fetchRecord;
    const char *notRecognized;     // status 2: the data manager does not know the name
    const char *definitionFailed;  // VAdefrec refused the record
    const char *fileNamePrefix;    // followed by the name's first character; null: the whole name
    const PredefinedSymbol *predefined;
    std::int32_t predefinedCount;
};

// Indexed by ProcedureKind.
const KindRules kKindRules[] = {
    {FetchBlockType, "Block type %s not recognized", "Unexpected VA error creating block type record",
     nullptr, kBlockSymbols, 3},
    {FetchStreamType, "Stream type %s not recognized", "Unexpected VA error creating stream type record",
     "feed", kStreamSymbols, 3},
    {FetchStreamType, "Stream type %s not recognized", "Unexpected VA error creating stream type record",
     "prod", kStreamSymbols, 3},
    {FetchStreamType, "Stream type %s not recognized", "Unexpected VA error creating stream type record",
     "stream", kStreamSymbols, 3},
    {FindReactionsRecord, "%s not recognized", "Unexpected VA error creating REACTIONS type record",
     nullptr, kReactionsSymbols, 2},
};

const KindRules &RulesOf(ProcedureKind kind) { return kKindRules[static_cast<int>(kind)]; }

void AnnounceProcedure() {
    PrintToOutputAndLog("\nProcedure name = %s\n", procedure.name.c_str());
}

void EnterPredefinedSymbols(const KindRules &rules) {
    for (std::int32_t index = 0; index < rules.predefinedCount; ++index) {
        const PredefinedSymbol &symbol = rules.predefined[index];
        symbolTable[index] = MakeSymbol(symbol.name, kProcedureVariable, symbol.baseType);
    }
    TruncateSymbolTable(rules.predefinedCount);
}

// The name as the header wrote it, for the messages about the fetch.
const char *NameAsWritten() {
    return text_argument != nullptr ? text_argument : procedure.name.c_str();
}

void CheckFetchStatus(const KindRules &rules) {
    const std::int32_t status = procedure.environment->status;
    if (status == VA_STATUS_NOT_FOUND) {
        ReportFatal(rules.notRecognized, NameAsWritten());
    }
    if (status != VA_STATUS_OK) {
        ReportFatal("Unexpected VA error");
    }
}

TrxHandle FetchStreamRecord(const char *streamType, const char *failure) {
    const TrxHandle record = VAgetstp(procedure.environment, streamType);
    if (procedure.environment->status != VA_STATUS_OK) {
        ReportFatal(failure);
    }
    return record;
}

void FetchPortStreamRecords() {
    procedure.materialStreamRecord =
        FetchStreamRecord("MATERIAL", "Unexpected VA error creating material stream record");
    procedure.heatStreamRecord =
        FetchStreamRecord("HEAT", "Unexpected VA error creating heat stream record");
    procedure.workStreamRecord =
        FetchStreamRecord("WORK", "Unexpected VA error creating work stream record");
}

void FetchProcedureRecord(ProcedureKind kind, const KindRules &rules) {
    std::memset(portTable, 0, sizeof portTable);
    if (kind == ProcedureKind::Block) {
        // Its result is not needed: a block type without ports leaves the
        // table without ports.
        FLfilbtp(portTable, procedure.name.c_str());
    }
    procedure.procedureRecord = rules.fetchRecord(procedure.environment, procedure.name.c_str());
    CheckFetchStatus(rules);
    VAdefrec(procedure.environment, procedure.procedureRecord);
    if (procedure.environment->status != VA_STATUS_OK) {
        ReportFatal(rules.definitionFailed);
    }
    if (kind == ProcedureKind::Block) {
        FetchPortStreamRecords();
    }
}

std::string OutputFileNameOf(const KindRules &rules) {
    std::string fileName;
    if (rules.fileNamePrefix == nullptr) {
        fileName = procedure.name;
    } else {
        fileName = rules.fileNamePrefix;
        fileName += procedure.name.substr(0, 1);
    }
    fileName += ".tbl";
    for (char &character : fileName) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return fileName;
}

// A quoted name may hold any character; the compiled file must still land
// in the current directory and nowhere else, and must not be named like the
// directory entries "." and "..".
bool StaysInCurrentDirectory(const std::string &fileName) {
    const std::string stem = fileName.substr(0, fileName.size() - 4); // less ".tbl"
    return fileName.find_first_of("/\\") == std::string::npos && stem != "." && stem != "..";
}

} // namespace

// A statement cut short by a syntax error may have left its line override
// set or an ENCRYPT section open; neither may reach this procedure.
void ResetProcedureState() {
    ResetPseudocode();
    lineOverride = 0;
    errorCount = 0;
    fatalSeen = 0;
    ResetRuntimeDepths();
    EmptyCompilerStack();
    encryptSectionFlag = 0;
}

void NameProcedure() { procedure.name = text_argument != nullptr ? text_argument : ""; }

TrxHandle FindReactionsRecord(VAenvironment *environment, const char *name) {
    if (std::strcmp(name, "CHEMISTRY") == 0) {
        const char *const chemistryPath[] = {"TOP", "CHEMISTRY", nullptr};
        return VAgetrec(environment, chemistryPath);
    }
    const char *const reactionsPath[] = {"TOP", "REACTIONS", name, nullptr};
    return VAgetrec(environment, reactionsPath);
}

void BeginProcedure(ProcedureKind kind) {
    const KindRules &rules = RulesOf(kind);
    AnnounceProcedure();
    ResetProcedureState();
    EnterPredefinedSymbols(rules);
    // A procedure that a syntax error kept from its end still holds its
    // environment.
    if (procedure.environment != nullptr) {
        VAfreenv(procedure.environment);
    }
    procedure.environment = VAcreenv();
    if (procedure.environment == nullptr) {
        ReportFatal("Unexpected VA error");
    }
    FetchProcedureRecord(kind, rules);
    procedure.outputFileName = OutputFileNameOf(rules);
    if (!StaysInCurrentDirectory(procedure.outputFileName)) {
        ReportError("Procedure name %s does not give a file name in the current directory",
                    procedure.name.c_str());
    }
    procedure.currentQualifierRecord = procedure.procedureRecord;
}

} // namespace zel
