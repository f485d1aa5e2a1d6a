// zelgen: writes random ZEL programs, well formed or slightly broken, and
// the record definitions they are written against. The same seed gives the
// same bytes everywhere, so a failing program is reproduced by its seed.
#include "catalogue.h"
#include "damage.h"
#include "program_generator.h"
#include "random_source.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Broken mode draws its damages from a sequence of its own, so that the
// damaged program of a seed is the well-formed program of that seed with
// the damages applied.
constexpr std::uint64_t kDamageStream = 0x5a454c42524f4b45ULL;

const char kUsage[] =
    "usage: zelgen --record-definitions\n"
    "       zelgen --seed N [--broken] [--procedures K]\n"
    "       zelgen --seed N --count C --output-dir D [--broken] [--procedures K]\n";

struct Options {
    bool recordDefinitions = false;
    std::optional<std::uint64_t> seed;
    bool broken = false;
    int procedures = 0;
    std::optional<std::uint64_t> count;
    std::string outputDirectory;
};

bool ParseNumber(const char *text, std::uint64_t &value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    value = 0;
    for (const char *each = text; *each != '\0'; ++each) {
        if (*each < '0' || *each > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(*each - '0');
    }
    return true;
}

// Gives the options, or nothing when the command line does not fit one of
// the three forms.
std::optional<Options> ParseOptions(int argc, char **argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const char *value = index + 1 < argc ? argv[index + 1] : nullptr;
        std::uint64_t number = 0;
        if (argument == "--record-definitions") {
            options.recordDefinitions = true;
        } else if (argument == "--broken") {
            options.broken = true;
        } else if (argument == "--seed" && ParseNumber(value, number)) {
            options.seed = number;
            ++index;
        } else if (argument == "--count" && ParseNumber(value, number)) {
            options.count = number;
            ++index;
        } else if (argument == "--procedures" && ParseNumber(value, number) && number >= 1 &&
                   number <= 100) {
            options.procedures = static_cast<int>(number);
            ++index;
        } else if (argument == "--output-dir" && value != nullptr) {
            options.outputDirectory = value;
            ++index;
        } else {
            return std::nullopt;
        }
    }
    if (options.recordDefinitions) {
        return argc == 2 ? std::optional<Options>(options) : std::nullopt;
    }
    if (!options.seed || options.count.has_value() != !options.outputDirectory.empty()) {
        return std::nullopt;
    }
    return options;
}

std::string Program(std::uint64_t seed, const Options &options) {
    const zelgen::GeneratedSource source =
        zelgen::GenerateProgram(seed, options.procedures, zelgen::TheCatalogue());
    if (!options.broken) {
        return source.text;
    }
    zelgen::RandomSource damages(seed ^ kDamageStream);
    return zelgen::DamageProgram(source, damages);
}

int WriteFiles(const Options &options) {
    for (std::uint64_t index = 0; index < *options.count; ++index) {
        const std::uint64_t seed = *options.seed + index;
        const std::string path = options.outputDirectory + "/gen" + std::to_string(seed) + ".zel";
        std::ofstream file(path, std::ios::binary);
        file << Program(seed, options);
        if (!file.flush()) {
            std::cerr << "zelgen: cannot write " << path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 1;
    }
    if (options->recordDefinitions) {
        std::cout << zelgen::RecordDefinitionsText(zelgen::TheCatalogue());
        return 0;
    }
    if (options->count) {
        return WriteFiles(*options);
    }
    std::cout << Program(*options->seed, *options);
    return std::cout.flush() ? 0 : 1;
}
