#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/Store.h"

namespace {

// Sets or clears a variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DirCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* expected;
};

const DirCase kDirCases[] = {
    {"/srv/data", "/srv/data/cadence"},
    {nullptr, "/home/ann/.local/share/cadence"},
    {"", "/home/ann/.local/share/cadence"},
    {"relative/data", "/home/ann/.local/share/cadence"},  // the base directory rules say to ignore it
};

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/ann");
    for (const auto& c : kDirCases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(eng::DefaultDataDir(), std::filesystem::path(c.expected));
    }
}

}  // namespace
