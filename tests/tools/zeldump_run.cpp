#include "zeldump_run.h"

namespace zel::test {

ChildResult RunZeldump(const ScratchDirectory &directory,
                       const std::vector<std::string> &arguments) {
    return RunChild(ZEL_DUMP_PATH, arguments, directory.path());
}

} // namespace zel::test
