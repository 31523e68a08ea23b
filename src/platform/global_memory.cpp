/*
 * Implements OLE global memory handles as heap GlobalBlock records holding a zero-filled byte
 * vector and a lock count. Allocation can be capped for tests, locking hands out the vector's
 * data, and freeing deletes the record. ReleaseStgMedium frees an HGLOBAL medium itself unless a
 * releasing object owns it.
 */
#include "platform/global_memory.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/com_object.h"

namespace pomaret {

struct GlobalBlock {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

namespace {
std::size_t allocLimit = 0;
}

void SetGlobalAllocLimitForTesting(std::size_t bytes) { allocLimit = bytes; }

HGLOBAL GlobalAlloc(std::uint32_t, std::size_t bytes) {
  // A limit of 0 turns the check off; with a limit of 100, a 101-byte request fails before
  // anything is allocated.
  if (allocLimit != 0 && bytes > allocLimit) return nullptr;
  // Blocks are always zero-filled; whether GMEM_ZEROINIT was asked makes no difference.
  try {
    auto* block = new GlobalBlock;
    block->bytes.assign(bytes, 0);
    return block;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  // A block of size 0 still gives a usable, distinct pointer.
  if (block->bytes.empty()) block->bytes.reserve(1);
  return block->bytes.data() ? block->bytes.data() : static_cast<void*>(block);
}

bool GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return false;
  // True while other locks remain: after two locks, the first unlock gives true and the second
  // false; an unlock with no lock held also gives false.
  return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  delete block;
  return nullptr;
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL) {
    GlobalFree(medium->hGlobal);
  }
  *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
}

}  // namespace pomaret
