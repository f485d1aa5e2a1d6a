// The compiler library exports its entry points and nothing else.
#include "child_process.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace zel::test {
namespace {

// Symbols that the toolchain itself puts into every shared library.
bool IsToolchainSymbol(const std::string &name) {
    return name.rfind("__", 0) == 0 || name == "_init" || name == "_fini" || name == "_edata" ||
           name == "_end";
}

TEST(ExportedSymbolsTest, OnlyTheEntryPointsAreExported) {
    ChildResult result = RunChild("/usr/bin/nm", {"-D", "--defined-only", ZEL_LIBRARY_PATH}, ".");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::set<std::string> exported;
    std::istringstream lines(result.out);
    std::string address;
    std::string type;
    std::string name;
    while (lines >> address >> type >> name) {
        if (!IsToolchainSymbol(name)) {
            exported.insert(name);
        }
    }
    EXPECT_EQ(exported, (std::set<std::string>{"ZelCompDllMain", "ZelCompLastCallFailed",
                                                "ZelCompSetDiagnosticHandler", "ZelCompVersion"}));
}

} // namespace
} // namespace zel::test
