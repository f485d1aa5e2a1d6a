/*
 * Turns the name of a format into an enum value and registers the callback that serves it with the
 * library. The GNU and JSON callbacks write and flush each record as it arrives, while the SARIF
 * one only stores it for a single write at exit.
 */
#include "diagnostic_formats.h"

#include <cstdio>
#include <cstdlib>

namespace zel::host {
namespace {

void WriteGnu(const ZelDiagnostic *record, void *) {
    const std::string lines = GnuLines(*record);
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

void WriteJson(const ZelDiagnostic *record, void *) {
    const std::string line = JsonLine(*record);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void KeepSarif(const ZelDiagnostic *record, void *) { AddSarifResult(*record); }

void WriteSarifLog() {
    const std::string log = SarifLog();
    std::fwrite(log.data(), 1, log.size(), stderr);
    std::fflush(stderr);
}

} // namespace

bool ParseDiagnosticsFormat(const std::string &value, DiagnosticsFormat &format) {
    struct Named {
        const char *name;
        DiagnosticsFormat format;
    };
    static constexpr Named kFormats[] = {
        {"gnu", DiagnosticsFormat::Gnu},
        {"json", DiagnosticsFormat::Json},
        {"sarif", DiagnosticsFormat::Sarif},
    };
    for (const Named &named : kFormats) {
        // The match is exact, case included. On a failure `format` keeps its value, so
        // ReadHostOptions retains a valid format given earlier.
        if (value == named.name) {
            format = named.format;
            return true;
        }
    }
    return false;
}

void StartDiagnosticsOutput(DiagnosticsFormat format) {
    switch (format) {
    case DiagnosticsFormat::None:
        break;
    case DiagnosticsFormat::Gnu:
        ZelCompSetDiagnosticHandler(WriteGnu, nullptr);
        break;
    case DiagnosticsFormat::Json:
        ZelCompSetDiagnosticHandler(WriteJson, nullptr);
        break;
    case DiagnosticsFormat::Sarif:
        ZelCompSetDiagnosticHandler(KeepSarif, nullptr);
        // Registered during main, after the stored results were constructed, the handler runs
        // before they are destroyed. A run without diagnostics still writes a log, with an empty
        // results array.
        std::atexit(WriteSarifLog);
        break;
    }
}

const char *SeverityName(int severity) {
    switch (severity) {
    case ZEL_SEVERITY_WARNING:
        return "warning";
    case ZEL_SEVERITY_FATAL:
        return "fatal error";
    // Any value other than the two above is printed as a plain error.
    default:
        return "error";
    }
}

} // namespace zel::host
