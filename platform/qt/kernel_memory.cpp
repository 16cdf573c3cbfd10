/*-----------------------------------------------------------------
   kernel_memory.cpp -- global memory blocks: GlobalAlloc, Lock,
                        Unlock, Free, Size

   A block is heap memory behind a small handle; it never moves, so
   "movable" only means that the caller locks it before use. Blocks
   are always zero-filled.
  -----------------------------------------------------------------*/
#include <deque>
#include <memory>
#include <new>

#include "kernel.h"

namespace
{
    struct Block
    {
        bool                    used  = false;
        DWORD                   size  = 0;
        int                     locks = 0;
        std::unique_ptr<char[]> bytes;
    };

    std::deque<Block>& Blocks()
    {
        static std::deque<Block> blocks(1);   /* handle 0 is "none" */
        return blocks;
    }

    Block* BlockOf(HGLOBAL h)
    {
        auto& b = Blocks();
        if (h == 0 || h >= b.size() || !b[h].used)
            return nullptr;
        return &b[h];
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
    auto& b = Blocks();
    size_t h = 1;
    while (h < b.size() && b[h].used)
        ++h;
    if (h >= 0xFFFF)
        return 0;
    if (h == b.size())
        b.emplace_back();
    std::unique_ptr<char[]> mem(new (std::nothrow) char[bytes]());
    if (!mem)
        return 0;
    b[h].used = true;
    b[h].size = bytes;
    b[h].locks = 0;
    b[h].bytes = std::move(mem);
    return static_cast<HGLOBAL>(h);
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
    *b = Block{};
    return 0;
}

DWORD GlobalSize(HGLOBAL h)
{
    Block* b = BlockOf(h);
    return b ? b->size : 0;
}
