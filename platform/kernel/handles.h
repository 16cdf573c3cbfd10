/*-----------------------------------------------------------------
   handles.h -- a table of records behind small handles

   The layer's windows, device contexts, drawing objects and memory
   blocks all live in tables like this one. A handle is the index of
   its record; 0 is "none", and no handle reaches 0xFFFF, so every
   one fits the 16-bit handle types.

   The records sit in a deque: a record keeps its place while the
   table grows, so a pointer to it stays valid across a call that
   makes more.

   A freed handle is either used again at once (the lowest free one
   goes out first) or, for a table with a quarantine, only after that
   many others have been freed since: a handle the program still
   keeps of a record that is gone does not name the next one made,
   and the table stays as large as the records that live at once
   plus the queue.
  -----------------------------------------------------------------*/
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace layer
{
    template <class T>
    class HandleTable
    {
    public:
        static constexpr size_t LastHandle = 0xFFFE;

        /* Handles below `first` are never given out by Add (they are
           for records placed with Put); `quarantine` is how many other
           handles are freed before a freed one returns (0: at once). */
        explicit HandleTable(size_t first = 1, size_t quarantine = 0)
            : first_(first < 1 ? 1 : first), quarantine_(quarantine)
        {
        }

        /* The record of a handle in use, null for any other. */
        T* Find(size_t h)
        {
            if (h == 0 || h >= slots_.size() || !slots_[h].used)
                return nullptr;
            return &slots_[h].rec;
        }

        /* Puts a record in use under a new handle; 0 when the table is
           full. */
        uint16_t Add(T rec)
        {
            size_t h = quarantine_ ? TakeQuarantined() : TakeLowest();
            if (h == 0)
                return 0;
            slots_[h].used = true;
            slots_[h].rec = std::move(rec);
            return static_cast<uint16_t>(h);
        }

        /* Puts a record in use under a chosen handle below `first`. */
        void Put(size_t h, T rec)
        {
            if (h == 0 || h > LastHandle)
                return;
            if (slots_.size() <= h)
                slots_.resize(h + 1);
            slots_[h].used = true;
            slots_[h].rec = std::move(rec);
        }

        /* Empties the record of a handle in use (what it owned goes
           with it); false for any other handle. */
        bool Free(size_t h)
        {
            if (!Find(h))
                return false;
            slots_[h] = Slot{};
            if (quarantine_)
                freed_.push_back(h);
            else if (h < hint_)
                hint_ = h;
            return true;
        }

        /* One past the highest handle given out so far: every handle
           in use is below it (they may be walked with Find). */
        size_t End() const { return slots_.size() < 1 ? 1 : slots_.size(); }

    private:
        struct Slot
        {
            bool used = false;
            T    rec{};
        };

        size_t TakeLowest()
        {
            if (slots_.size() < first_)
                slots_.resize(first_);
            /* no handle below the hint is free: the search starts there */
            size_t h = hint_ < first_ ? first_ : hint_;
            while (h < slots_.size() && slots_[h].used)
                ++h;
            if (h > LastHandle)
                return 0;
            if (h == slots_.size())
                slots_.emplace_back();
            hint_ = h + 1;
            return h;
        }

        size_t TakeQuarantined()
        {
            if (slots_.size() < first_)
                slots_.resize(first_);
            if (freed_.size() > quarantine_ || (slots_.size() > LastHandle && !freed_.empty()))
            {
                size_t h = freed_.front();
                freed_.pop_front();
                return h;
            }
            if (slots_.size() > LastHandle)
                return 0;
            slots_.emplace_back();
            return slots_.size() - 1;
        }

        std::deque<Slot>   slots_;
        std::deque<size_t> freed_;
        size_t             first_;
        size_t             quarantine_;
        size_t             hint_ = 0;
    };
}
