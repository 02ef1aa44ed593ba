#pragma once
// A subscribable event of an ad client, as the networks' libraries expose them (`event += handler`). C++ functions
// cannot be compared, so a subscriber names itself by an owner pointer and unsubscribes by it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class Signature>
class AdEvent;

template <class R, class... Args>
class AdEvent<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    // Subscribing twice subscribes twice, as `+=` does.
    void Add(const void* owner, Handler h) { subs_.push_back({owner, std::move(h), nextSerial_++}); }
    // Removes the owner's latest subscription, as `-=` does.
    void Remove(const void* owner) {
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
            if (it->owner == owner) {
                subs_.erase(std::next(it).base());
                return;
            }
    }
    void RemoveAll(const void* owner) { std::erase_if(subs_, [&](const Sub& s) { return s.owner == owner; }); }
    std::size_t count() const { return subs_.size(); }
    std::size_t count(const void* owner) const {
        std::size_t n = 0;
        for (const auto& s : subs_) n += s.owner == owner;
        return n;
    }

    // Calls every subscriber in subscription order. A handler may subscribe or unsubscribe others: those removed
    // during the call are skipped, those added wait for the next raise.
    void Raise(Args... args)
        requires std::is_void_v<R>
    {
        ForEachCurrent([&](const Handler& h) { h(args...); });
    }
    // For questions the client asks its subscribers: yes only when none says no (also when nobody is subscribed).
    bool AllAgree(Args... args)
        requires std::is_same_v<R, bool>
    {
        bool yes = true;
        ForEachCurrent([&](const Handler& h) { yes = h(args...) && yes; });
        return yes;
    }

private:
    struct Sub {
        const void* owner;
        Handler handler;
        uint64_t serial;
    };
    template <class Fn>
    void ForEachCurrent(Fn&& fn) {
        std::vector<uint64_t> serials;
        serials.reserve(subs_.size());
        for (const auto& s : subs_) serials.push_back(s.serial);
        for (uint64_t serial : serials) {
            for (const auto& s : subs_)
                if (s.serial == serial) {
                    Handler h = s.handler;  // the handler may unsubscribe itself while it runs
                    fn(h);
                    break;
                }
        }
    }
    std::vector<Sub> subs_;
    uint64_t nextSerial_ = 1;
};

}  // namespace eng
