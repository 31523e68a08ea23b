// Movable global memory blocks, as OLE hands data over in them, and the release of a storage
// medium. A block belongs to whoever holds the medium; ReleaseStgMedium frees it.
#pragma once

#include <cstddef>

#include "platform/ole_types.h"

namespace pomaret {

// nullptr when the memory cannot be had.
HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

// Frees what the medium holds (or lets its releasing object do it) and clears the medium.
void ReleaseStgMedium(STGMEDIUM* medium);

// For tests: blocks larger than `bytes` cannot be had (0: no limit).
void SetGlobalAllocLimitForTesting(std::size_t bytes);

}  // namespace pomaret
