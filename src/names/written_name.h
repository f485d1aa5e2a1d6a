// The name that a name record stands for when it is known while compiling.
// A name written as identifiers reaches the declaration and the resolution
// of names as a character constant whose pushes have already been emitted;
// the name is taken off the pseudocode here, before it is looked up.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// Takes back the code of the Constant record on top of the compiler stack
// and returns the name it spells. One identifier gives its own text; two or
// more identifiers written next to each other (A B) give their texts joined
// (AB), as a name computed at run time from the same parts would be.
std::string TakeBackWrittenName();

// The same without a copy of a single identifier's text: the view shows that
// text where the scanner keeps it, or a joined name built in `joinedName`,
// and stays valid as long as both do.
std::string_view TakeBackWrittenName(std::string &joinedName);

} // namespace zel
