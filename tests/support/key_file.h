// The keys that scramble texts, as the tests put them in place: the variable
// ZEL_SCRAMBLE_KEYS set for a scope, and a key file that it names.
#pragma once

#include "scratch_directory.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace zel::test {

inline constexpr char kKeysVariable[] = "ZEL_SCRAMBLE_KEYS";

// Seven keys of the lengths a key file must have, each made of the
// characters '0' to '7' in turn, which shift by 0 to 7.
inline constexpr char kCountingKeys[] = "0123456701\n"
                                        "01234567012345\n"
                                        "01234567012345\n"
                                        "0123456701\n"
                                        "012345670123456\n"
                                        "01234567012345\n"
                                        "012345670123456\n";

// Sets ZEL_SCRAMBLE_KEYS, or unsets it for nullopt, while the object lives;
// the children run meanwhile inherit it. The value the process had before
// comes back after.
class KeysVariable {
public:
    explicit KeysVariable(const std::optional<std::string> &value) {
        if (const char *previous = std::getenv(kKeysVariable)) {
            previous_ = previous;
        }
        Set(value);
    }
    ~KeysVariable() { Set(previous_); }
    KeysVariable(const KeysVariable &) = delete;
    KeysVariable &operator=(const KeysVariable &) = delete;

private:
    static void Set(const std::optional<std::string> &value) {
        if (value) {
            setenv(kKeysVariable, value->c_str(), 1);
        } else {
            unsetenv(kKeysVariable);
        }
    }

    std::optional<std::string> previous_;
};

// A key file of `contents` in a directory of its own, named by
// ZEL_SCRAMBLE_KEYS while the object lives.
class KeyFile {
public:
    explicit KeyFile(const std::string &contents) : variable_(Written(directory_, contents)) {}

private:
    static std::string Written(const ScratchDirectory &directory, const std::string &contents) {
        directory.write("keys", contents);
        return (directory / "keys").string();
    }

    ScratchDirectory directory_;
    KeysVariable variable_;
};

} // namespace zel::test
