// A record-definition file in a scratch directory that is the current
// directory for the test, with the data-manager files the test opened closed
// again at its end, so that no test sees another's slots or catalogue.
#pragma once

#include "scratch_directory.h"

#include <trx.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace trx_test {

// The catalogue most tests read: definitions 1 to 6 in file order.
inline const char kSampleDefinitions[] = R"(# a mixer with two inlets and two outlets
BLOCK MIXER
  VAR TEMP     REAL
  VAR NFEEDS   INTEGER
  VAR FRACTION REAL 1
  VAR LABEL    CHARACTER 2
  VAR CODE     7
  IN  F  MATERIAL 1
  OUT P  MATERIAL
  IN  Q  HEAT
  OUT w  -5 3
END
STREAM MATERIAL
  VAR TEMP REAL
  VAR FLOW REAL 1
END
STREAM HEAT
  VAR DUTY REAL
END
RECORD TOP REACTIONS ESTER
  VAR RATE REAL 1
END
RECORD TOP CHEMISTRY
  VAR RXN_ID CHARACTER 1
END
BLOCK SPLITTER
END
)";

enum SampleRecord : TrxHandle {
    kMixer = 1,
    kMaterial = 2,
    kHeat = 3,
    kEster = 4,
    kChemistry = 5,
    kSplitter = 6,
};

struct EnvironmentFreer {
    void operator()(VAenvironment *environment) const { VAfreenv(environment); }
};
using Environment = std::unique_ptr<VAenvironment, EnvironmentFreer>;

inline TrxHandle VariableHandle(TrxHandle record, int index) {
    return (record << 32) | (index + 1);
}

inline std::int64_t LoadLittleEndian64(const unsigned char *at) {
    std::uint64_t value = 0;
    for (int byte = 7; byte >= 0; --byte) {
        value = (value << 8) | at[byte];
    }
    return static_cast<std::int64_t>(value);
}

class DataManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (TrxFile file : opened_) {
            STclsfil(file, 0, 0);
        }
    }

    TrxFile OpenDefinitions(const std::string &text) {
        scratch_.write("RECDEF.qzr", text);
        return Remember(
            STopnfil("RECDEF", ".qzr", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    }

    TrxFile CreateWorkspace(const char *name = "ZELBLANK") {
        return Remember(STcrefil(name, ".qzw", 0, 4032, 1));
    }

    TrxFile Remember(TrxFile file) {
        if (file != nullptr) {
            opened_.push_back(file);
        }
        return file;
    }

    zel::test::ScratchDirectory scratch_;
    zel::test::CurrentDirectory current_{scratch_.path()};
    Environment environment_{VAcreenv()};

private:
    std::vector<TrxFile> opened_;
};

// Most tests start from the sample catalogue.
class SampleCatalogueTest : public DataManagerTest {
protected:
    void SetUp() override {
        recordFile_ = OpenDefinitions(kSampleDefinitions);
        ASSERT_NE(recordFile_, nullptr);
    }

    TrxFile recordFile_ = nullptr;
};

} // namespace trx_test
