/*-----------------------------------------------------------------
   kernel_memory.cpp -- global memory blocks: GlobalAlloc, Lock,
                        Unlock, Free, Size

   A block is heap memory behind a small handle; it never moves, so
   "movable" only means that the caller locks it before use. Blocks
   are always zero-filled.
  -----------------------------------------------------------------*/
#include <memory>
#include <new>

#include "handles.h"
#include "kernel.h"

namespace
{
    struct Block
    {
        DWORD                   size  = 0;
        int                     locks = 0;
        std::unique_ptr<char[]> bytes;
    };

    layer::HandleTable<Block>& Blocks()
    {
        static layer::HandleTable<Block> blocks;
        return blocks;
    }

    Block* BlockOf(HGLOBAL h)
    {
        return Blocks().Find(h);
    }

    /* Far more than the program ever asks for (a device-mode record);
       a driver that answers a silly size gets no block. */
    constexpr DWORD MaxBlock = 1u << 24;
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    (void)flags;
    if (bytes == 0 || bytes > MaxBlock)
        return 0;
    std::unique_ptr<char[]> mem(new (std::nothrow) char[bytes]());
    if (!mem)
        return 0;
    Block b;
    b.size = bytes;
    b.bytes = std::move(mem);
    return static_cast<HGLOBAL>(Blocks().Add(std::move(b)));
}

void* GlobalLock(HGLOBAL h)
{
    Block* b = BlockOf(h);
    if (!b)
        return nullptr;
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL h)
{
    Block* b = BlockOf(h);
    if (!b || b->locks == 0)
        return FALSE;
    --b->locks;
    return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    Block* b = BlockOf(h);
    if (!b)
        return h;
    Blocks().Free(h);
    return 0;
}

DWORD GlobalSize(HGLOBAL h)
{
    Block* b = BlockOf(h);
    return b ? b->size : 0;
}
