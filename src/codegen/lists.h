// Counted lists (PARAMETER, OPEN, OBJTYPE, USER and ZEL_STYPE): the items
// lie on the compiler stack in source order under a ListCount record.
#pragma once

namespace zel {

// Action 30: the first item.
void StartList();
// Action 31: each further item.
void AddListItem();
// Action 54: an empty argument list.
void StartEmptyList();

} // namespace zel
