#pragma once
// Memory for a scene's objects and components. A pool hands out slots of one size in creation order, side by
// side in chunks that never move, and frees them all at once when it goes: nothing is given back or reused
// earlier, so a pointer to a destroyed object stays valid until its scene unloads, and a type's hook loop walks
// its components forward through memory instead of hopping between scattered allocations.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

// Slots start on a cache line of their own, so what a hook reads of an object or a component at its start (a
// transform and its parent; the base's state and the first fields) takes one line, not two.
inline constexpr std::size_t kCacheLine = 64;

class Pool {
public:
    Pool(std::size_t size, std::size_t align);
    Pool(Pool&&) noexcept = default;
    Pool& operator=(Pool&&) noexcept = default;
    ~Pool();

    // Room for one item, after the last one handed out; the caller constructs (and later destroys) it.
    void* Allocate();

private:
    struct Free {
        std::size_t align;
        void operator()(std::byte* p) const;
    };
    std::size_t slot_, align_;
    std::vector<std::unique_ptr<std::byte[], Free>> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;       // slots left in the last chunk
    std::size_t lastSlots_ = 0;  // slots the last chunk holds
};

// Ends the life of an item a pool holds; its memory goes with the pool.
struct DestroyInPlace {
    template <class T>
    void operator()(T* p) const {
        p->~T();
    }
};
template <class T>
using InPool = std::unique_ptr<T, DestroyInPlace>;

}  // namespace eng
