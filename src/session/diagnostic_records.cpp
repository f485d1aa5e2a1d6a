#include "session/diagnostic_records.h"

#include "session/line_texts.h"
#include "session/procedure_state.h"

#include <fstream>
#include <utility>
#include <vector>

namespace zel {
namespace {

ZelDiagnosticHandler handler = nullptr;
void *handlerUser = nullptr;
std::vector<NoteRecord> pendingNotes;
// The sources of the call in order, each with the line (counted through the
// call) on which it starts. The first line of a source is not kept by the
// scanner, which never enters it, so it is read again from the file the
// first time a record needs its columns.
struct NamedSource {
    int firstLine;
    std::string name;
    bool firstLineRead = false;
    std::string firstLineText;
};
std::vector<NamedSource> sources;

const std::string *FirstLineText(NamedSource &source) {
    if (!source.firstLineRead) {
        source.firstLineRead = true;
        std::ifstream file(source.name, std::ios::binary);
        std::getline(file, source.firstLineText);
    }
    return &source.firstLineText;
}

// The source that holds a line: the last one starting at or before it.
NamedSource *SourceOfLine(int line) {
    NamedSource *found = nullptr;
    for (NamedSource &source : sources) {
        if (source.firstLine <= line) {
            found = &source;
        }
    }
    return found;
}

const char *SourceName(const SourcePosition &position) {
    const NamedSource *source = SourceOfLine(position.line);
    return source != nullptr ? source->name.c_str() : "";
}

ZelSourcePosition PublicPosition(NamedSource *source, const SourcePosition &position) {
    const int firstLine = source != nullptr ? source->firstLine : 1;
    const std::string *text = source != nullptr && position.line == firstLine
                                  ? FirstLineText(*source)
                                  : KeptLineText(position.line);
    const TextColumns columns = ColumnsInText(text, position.byteColumn);
    return ZelSourcePosition{position.line - firstLine + 1, position.byteColumn,
                             columns.characterColumn, columns.displayColumn};
}

// Both ends are counted in the source where the span starts.
ZelSourceSpan PublicSpan(const SourceSpan &span) {
    NamedSource *source = SourceOfLine(span.first.line);
    return ZelSourceSpan{PublicPosition(source, span.first), PublicPosition(source, span.last)};
}

ZelDiagnosticNote PublicNote(const NoteRecord &note) {
    ZelDiagnosticNote shown{};
    shown.struct_size = sizeof shown;
    shown.kind = note.kind;
    shown.text = note.text.c_str();
    shown.file = SourceName(note.span.first);
    shown.span = PublicSpan(note.span);
    shown.replacement = note.replacement.empty() ? nullptr : note.replacement.c_str();
    return shown;
}

} // namespace

void SetDiagnosticHandler(ZelDiagnosticHandler newHandler, void *user) {
    handler = newHandler;
    handlerUser = newHandler != nullptr ? user : nullptr;
    pendingNotes.clear();
}

bool RecordsWanted() { return handler != nullptr; }

void AttachNote(NoteRecord note) {
    if (handler != nullptr) {
        pendingNotes.push_back(std::move(note));
    }
}

void DeliverRecord(ZelSeverity severity, const std::string &text, const SourceSpan &span) {
    if (handler == nullptr) {
        return;
    }
    // The handler may report nothing itself, but the notes are taken first so
    // that a record never carries another's.
    const std::vector<NoteRecord> notes = std::move(pendingNotes);
    pendingNotes.clear();
    std::vector<ZelDiagnosticNote> shownNotes;
    shownNotes.reserve(notes.size());
    for (const NoteRecord &note : notes) {
        shownNotes.push_back(PublicNote(note));
    }
    std::vector<const ZelDiagnosticNote *> notePointers;
    notePointers.reserve(shownNotes.size());
    for (const ZelDiagnosticNote &note : shownNotes) {
        notePointers.push_back(&note);
    }
    ZelDiagnostic record{};
    record.struct_size = sizeof record;
    record.severity = severity;
    record.text = text.c_str();
    record.file = SourceName(span.first);
    record.procedure = procedure.name.c_str();
    record.span = PublicSpan(span);
    record.note_count = notePointers.size();
    record.notes = notePointers.empty() ? nullptr : notePointers.data();
    handler(&record, handlerUser);
}

void StartRecordsOfCall() {
    sources.clear();
    ForgetLineTexts();
    lineTextsKept = handler != nullptr;
    StartCallPositions();
}

int LineInSource(int line) {
    const NamedSource *source = SourceOfLine(line);
    return source != nullptr ? line - source->firstLine + 1 : line;
}

void NoteSourceName(const std::string &name, int firstLine) {
    sources.push_back(NamedSource{firstLine, name, false, std::string()});
}

} // namespace zel
