/*
 * Creates and removes temporary directories and switches the process into one and back. Both
 * destructors use error codes instead of exceptions, so a failed cleanup goes unreported. Declare
 * a CurrentDirectory after the ScratchDirectory it enters, so that the process leaves before the
 * removal.
 */
#include "scratch_directory.h"

#include "file_contents.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace zel::test {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory");
    }
    path_ = buffer.data();
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Without owner access, a directory whose permissions a test took away could not be emptied.
    // Folders inside it keep theirs.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string &name, const std::string &contents) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, contents);
}

bool ScratchDirectory::exists(const std::string &name) const {
    return std::filesystem::exists(path_ / name);
}

std::string ScratchDirectory::read(const std::string &name) const {
    return ReadFile(path_ / name);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path &directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace zel::test
