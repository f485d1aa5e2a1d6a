// A fresh directory under the system's temporary folder, removed with all its
// contents when the object goes. Tests compile in it so that nothing they
// write lands in the source tree or in another test's way.
#pragma once

#include <filesystem>
#include <string>

namespace zel::test {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

    // Writes `contents` to the file `name` (relative to the directory),
    // creating the folders on the way.
    void write(const std::string &name, const std::string &contents) const;
    bool exists(const std::string &name) const;
    std::string read(const std::string &name) const;

private:
    std::filesystem::path path_;
};

// Makes a directory the process's current directory for the lifetime of the
// object, for tests that call the libraries in process.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path &directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace zel::test
