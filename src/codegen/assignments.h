// Assignments: the head with its mode, and the store after the value.
#pragma once

#include <cstdint>

namespace zel {

// The store's third operand.
enum AssignmentMode : std::int32_t {
    kPlainAssignment = 0,
    kSetAssignment = 1,
    kInitialAssignment = 2,
    kPresetAssignment = 3,
};

// Actions 61 to 64, when the head's '=' has been read.
void BeginAssignment(AssignmentMode mode);

template <AssignmentMode mode>
void BeginAssignmentOf() {
    BeginAssignment(mode);
}

// Action 59: SET MANIPULABLE, PRESET MEASURABLE and INITIAL MEASURABLE carry
// a tag, shown by a negative mode.
void MarkAssignmentTagged();
// Action 66: converts the value and emits the store.
void CompleteAssignment();

} // namespace zel
