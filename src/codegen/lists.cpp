#include "codegen/lists.h"

#include "codegen/compiler_stack.h"
#include "session/diagnostics.h"

namespace zel {

namespace {

void PushListCount(std::int32_t count) {
    PushRecord(kListCount);
    TopRecord().type = count;
}

} // namespace

void StartList() { PushListCount(1); }

void StartEmptyList() { PushListCount(0); }

// The new item takes the count's place, and the count, one larger, goes on
// top of it.
void AddListItem() {
    StackRecord &count = RecordAt(1);
    if (count.kind != kListCount) {
        ReportFatal("Can't find list count record to increment");
    }
    const std::int32_t items = count.type + 1;
    count = TopRecord();
    StackRecord &newCount = TopRecord();
    newCount.kind = kListCount;
    newCount.type = items;
}

} // namespace zel
