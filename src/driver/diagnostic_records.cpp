/*
 * Turns the compiler's own notes, positions and messages into the structures of the public
 * interface and hands them to one installed handler. Notes wait in a list until the next delivered
 * record takes them all, so a note must be attached before its message. Spans name their source by
 * number, so a source must be noted before a record refers to it.
 */
#include "driver/diagnostic_records.h"

#include "symbols/procedure_state.h"

#include <utility>
#include <vector>

namespace zel {
namespace {

ZelDiagnosticHandler handler = nullptr;
void *handlerUser = nullptr;
std::vector<NoteRecord> pendingNotes;
std::vector<std::string> sourceNames;

// With two names noted, 0 and 1 give them, while -1 and 2 give an empty text rather than null.
const char *SourceName(int source) {
    if (source < 0 || static_cast<std::size_t>(source) >= sourceNames.size()) {
        return "";
    }
    return sourceNames[static_cast<std::size_t>(source)].c_str();
}

ZelSourcePosition PublicPosition(const SourcePosition &position) {
    return ZelSourcePosition{position.line, position.byteColumn, position.characterColumn,
                             position.displayColumn};
}

ZelSourceSpan PublicSpan(const SourceSpan &span) {
    return ZelSourceSpan{PublicPosition(span.first), PublicPosition(span.last)};
}

// The result borrows its texts from the note and the name list, so both must outlive it.
ZelDiagnosticNote PublicNote(const NoteRecord &note) {
    ZelDiagnosticNote shown{};
    shown.struct_size = sizeof shown;
    shown.kind = note.kind;
    shown.text = note.text.c_str();
    shown.file = SourceName(note.span.source);
    shown.span = PublicSpan(note.span);
    shown.replacement = note.replacement.empty() ? nullptr : note.replacement.c_str();
    return shown;
}

} // namespace

void SetDiagnosticHandler(ZelDiagnosticHandler newHandler, void *user) {
    handler = newHandler;
    handlerUser = newHandler != nullptr ? user : nullptr;
    // Notes gathered under the previous handler are dropped, so the new one does not receive them.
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
    // Addresses are taken only once shownNotes is full, because growing it could move its
    // elements.
    std::vector<const ZelDiagnosticNote *> notePointers;
    notePointers.reserve(shownNotes.size());
    for (const ZelDiagnosticNote &note : shownNotes) {
        notePointers.push_back(&note);
    }
    ZelDiagnostic record{};
    record.struct_size = sizeof record;
    record.severity = severity;
    record.text = text.c_str();
    record.file = SourceName(span.source);
    record.procedure = procedure.name.c_str();
    record.span = PublicSpan(span);
    record.note_count = notePointers.size();
    record.notes = notePointers.empty() ? nullptr : notePointers.data();
    // The record and its notes live only until this call returns; a handler must copy what it
    // keeps.
    handler(&record, handlerUser);
}

void ForgetSourceNames() { sourceNames.clear(); }

int NoteSourceName(const std::string &name) {
    sourceNames.push_back(name);
    return static_cast<int>(sourceNames.size() - 1);
}

} // namespace zel
