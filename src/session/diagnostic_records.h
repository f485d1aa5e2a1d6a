// The located form of every message: the reporters build a record with the
// message's severity, text, source, procedure and span, and hand it to the
// handler a host registered through ZelCompSetDiagnosticHandler. Nothing of
// this runs while no handler is registered, so a host that does not listen
// pays for no more than the spans the scanner and the parser keep anyway.
#pragma once

#include "session/source_span.h"

#include <string>
#include <zelcomp.h>

namespace zel {

// A note that the next record carries, with a span of its own.
struct NoteRecord {
    ZelNoteKind kind;
    std::string text;
    SourceSpan span;
    std::string replacement; // a suggestion's text; empty for other notes
};

void SetDiagnosticHandler(ZelDiagnosticHandler handler, void *user);

// Whether a handler listens: notes and suggestions are worked out only then.
bool RecordsWanted();

// Adds a note to the record that the next report builds.
void AttachNote(NoteRecord note);

// Builds the record of a message just reported and hands it to the handler;
// the notes attached since the last record go with it.
void DeliverRecord(ZelSeverity severity, const std::string &text, const SourceSpan &span);

// At the start of each call: no source named yet, lines counted from 1, and
// the texts of lines that located messages need kept only while a handler
// listens.
void StartRecordsOfCall();

// Names the source that becomes current, starting on `firstLine` (counted
// through the call), for the records' file names and lines.
void NoteSourceName(const std::string &name, int firstLine);

// A line counted through the call as the line of its own source, from 1.
int LineInSource(int line);

} // namespace zel
