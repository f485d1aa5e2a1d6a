/*
 * Runs the host as a child process inside a scratch directory and collects what it leaves there.
 * RunZel works in a directory its caller has prepared, while CompileSource prepares its own and
 * goes through RunZel.
 */
#include "zel_run.h"

namespace zel::test {

// Record handles follow file order, so here MIXER is 1, MATERIAL 2, HEAT 3 and WORK 4.
const char kSmallCatalogue[] = R"(# A mixer and the three stream types that block procedures need
BLOCK MIXER
  VAR TEMP REAL
  VAR NFEEDS INTEGER
  IN  F MATERIAL 1
  OUT P MATERIAL
END
STREAM MATERIAL
  VAR TEMP REAL
  VAR FLOW REAL 1
END
STREAM HEAT
  VAR DUTY REAL
END
STREAM WORK
  VAR POWER REAL
END
)";

const char kHeatAndWorkStreams[] = R"(STREAM HEAT
  VAR DUTY REAL
END
STREAM WORK
  VAR POWER REAL
END
)";

// The text has no line end after its last sentence.
const char kEmptySourceReport[] = "\nparse error at line 1\nZEL compilation failed.";

ChildResult RunZel(const ScratchDirectory &directory, const std::vector<std::string> &arguments,
                   unsigned timeLimitSeconds) {
    return RunChild(ZEL_HOST_PATH, arguments, directory.path(), {}, timeLimitSeconds);
}

Compilation CompileSource(const std::string &source, const std::vector<std::string> &options) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", source);
    std::vector<std::string> arguments = options;
    arguments.push_back("t");
    Compilation compilation{RunZel(directory, arguments), "", ""};
    // Both files are copied into strings before returning, because the directory is deleted with
    // its contents when this function ends.
    if (directory.exists("t.log")) {
        compilation.log = directory.read("t.log");
    }
    if (directory.exists("t.lis")) {
        compilation.listing = directory.read("t.lis");
    }
    return compilation;
}

} // namespace zel::test
