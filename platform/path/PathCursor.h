#pragma once
#include <cstddef>

namespace eng {

// Where one follower's last lookup landed on a path's length table. A follower moves on a little each step, so
// its next lookup falls in the same table interval or a neighbouring one and needs no search. Only a hint: any
// value, one from another path, a rebuilt one or another follower's, gives the same answers, found by a search.
struct PathCursor {
    std::size_t sample = 0;
};

}  // namespace eng
