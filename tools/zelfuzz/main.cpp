// zelfuzz: runs whole compilations on inputs written by a fuzzer.
//
// An input is one option byte followed by a ZEL source. The low bits of the
// option byte choose the options the source is compiled with, so that the
// fuzzer explores the debug traces, the unprefixed names and the ignored
// ENCRYPT sections as well as the defaults.
//
//   zelfuzz CATALOGUE INPUT...
//
// Every input is compiled against the record definitions of CATALOGUE, in a
// scratch directory of its own that is removed afterwards. The compiler ends
// its process on Fatal errors and scanner limits; for a fuzzer those are
// normal ends of a run, and only a signal (a sanitizer's abort, a crash) or a
// hang is a finding. Under the fuzzer's fork server each run is a process of
// its own; given several inputs, zelfuzz compiles each in a child process,
// so that a whole corpus can be replayed (to measure what it reaches, or to
// check that none of it crashes) and reports the inputs whose child died of a
// signal.
#include <zelcomp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The options an option byte can switch on, one bit each.
struct OptionBit {
    unsigned char mask;
    const char *option;
};
const OptionBit kOptionBits[] = {
    {0x01, "-d"},
    {0x02, "-n@"},
    {0x04, "-ne"},
};

const char kSourceName[] = "FUZZ.zel";
const char kCatalogueName[] = "RECDEF.qzr";

bool ReadWholeFile(const char *path, std::string &contents) {
    std::FILE *file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    contents.clear();
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        contents.append(block, got);
    }
    const bool good = std::ferror(file) == 0;
    std::fclose(file);
    return good;
}

bool WriteWholeFile(const char *path, const char *data, std::size_t size) {
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The scratch directory of the running compilation, removed when the
// process ends, whether the compiler returns or ends the process itself.
std::string scratchDirectory;

void RemoveScratchDirectory() {
    if (scratchDirectory.empty()) {
        return;
    }
    DIR *directory = opendir(scratchDirectory.c_str());
    if (directory != nullptr) {
        while (const dirent *entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                unlinkat(dirfd(directory), entry->d_name, 0);
            }
        }
        closedir(directory);
    }
    rmdir(scratchDirectory.c_str());
    scratchDirectory.clear();
}

bool EnterScratchDirectory(const std::string &catalogue) {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/zelfuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::perror("zelfuzz: scratch directory");
        return false;
    }
    scratchDirectory = name.data();
    std::atexit(RemoveScratchDirectory);
    if (chdir(scratchDirectory.c_str()) != 0 ||
        !WriteWholeFile(kCatalogueName, catalogue.data(), catalogue.size())) {
        std::perror("zelfuzz: scratch directory");
        return false;
    }
    return true;
}

// The compiler's messages are of no use to a fuzzer and would only slow it.
void SilenceStandardStreams() {
    if (std::getenv("ZELFUZZ_VERBOSE") != nullptr) {
        return;
    }
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        close(devNull);
    }
}

// Compiles one input in the current process; the process may end inside.
int CompileInput(const std::string &catalogue, const std::string &input) {
    if (!EnterScratchDirectory(catalogue)) {
        return 1;
    }
    const unsigned char optionByte = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    const std::size_t sourceStart = input.empty() ? 0 : 1;
    if (!WriteWholeFile(kSourceName, input.data() + sourceStart, input.size() - sourceStart)) {
        std::perror("zelfuzz: source");
        return 1;
    }
    std::vector<std::string> arguments = {"zel"};
    for (const OptionBit &bit : kOptionBits) {
        if ((optionByte & bit.mask) != 0) {
            arguments.push_back(bit.option);
        }
    }
    arguments.push_back(kSourceName);
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    SilenceStandardStreams();
    ZelCompDllMain(static_cast<int>(argv.size() - 1), argv.data());
    return 0;
}

// Compiles one input in a child process; true unless the child died of a
// signal.
bool CompileInChild(const std::string &catalogue, const char *inputPath) {
    std::string input;
    if (!ReadWholeFile(inputPath, input)) {
        std::fprintf(stderr, "zelfuzz: cannot read %s\n", inputPath);
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::exit(CompileInput(catalogue, input));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child < 0 || WIFSIGNALED(status)) {
        std::fprintf(stderr, "zelfuzz: %s: %s\n", inputPath,
                     child < 0 ? "cannot start a compilation" : strsignal(WTERMSIG(status)));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fputs("usage: zelfuzz CATALOGUE INPUT...\n", stderr);
        return 1;
    }
    std::string catalogue;
    if (!ReadWholeFile(argv[1], catalogue)) {
        std::fprintf(stderr, "zelfuzz: cannot read %s\n", argv[1]);
        return 1;
    }
#ifdef __AFL_HAVE_MANUAL_CONTROL
    // The fuzzer's fork server starts here, after the catalogue is read once.
    __AFL_INIT();
#endif
    if (argc == 3) {
        std::string input;
        if (!ReadWholeFile(argv[2], input)) {
            std::fprintf(stderr, "zelfuzz: cannot read %s\n", argv[2]);
            return 1;
        }
        return CompileInput(catalogue, input);
    }
    int deaths = 0;
    for (int i = 2; i < argc; ++i) {
        deaths += CompileInChild(catalogue, argv[i]) ? 0 : 1;
    }
    std::printf("zelfuzz: %d inputs, %d ended by a signal\n", argc - 2, deaths);
    return deaths == 0 ? 0 : 1;
}
