#include "platform/engine/Pool.h"

#include <algorithm>
#include <new>

namespace eng {

namespace {
// A chunk holds twice the slots of the one before, from a few (most types have one or two components in a
// scene) up to this many.
constexpr std::size_t kFirstChunk = 2, kLargestChunk = 256;
}  // namespace

Pool::Pool(std::size_t size, std::size_t align)
    : slot_((std::max(size, std::size_t{1}) + align - 1) / align * align), align_(align) {}

Pool::~Pool() = default;

void Pool::Free::operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{align}); }

void* Pool::Allocate() {
    if (left_ == 0) {
        lastSlots_ = chunks_.empty() ? kFirstChunk : std::min(kLargestChunk, 2 * lastSlots_);
        const std::size_t bytes = lastSlots_ * slot_;
        chunks_.emplace_back(static_cast<std::byte*>(::operator new[](bytes, std::align_val_t{align_})), Free{align_});
        next_ = chunks_.back().get();
        left_ = lastSlots_;
    }
    void* at = next_;
    next_ += slot_;
    --left_;
    return at;
}

}  // namespace eng
