// The store's file opening: the input is the saved-key file found in the data directory. Whatever it holds, the
// store opens (setting a damaged file aside), takes a write, and reads it back after a reopen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/store/Store.h"

namespace {

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Dir(), ec);
        });
        return std::filesystem::temp_directory_path() / ("cadence-fuzz-store-" + std::to_string(::getpid()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    std::filesystem::create_directories(Dir());
    std::ofstream(Dir() / "prefs.sqlite3", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
    const auto quiet = [](const std::string&) {};
    try {
        auto store = std::make_unique<eng::Store>(eng::OpenSqliteBackend(Dir(), quiet), quiet);
        const int32_t written = store->GetInt("TotalCoins") + 1;
        store->SetInt("fuzz-probe", written);
        if (store->CommitBeforeExit(std::chrono::milliseconds(0)) != 0) std::abort();  // the disk is writable
        store.reset();
        store = std::make_unique<eng::Store>(eng::OpenSqliteBackend(Dir(), quiet), quiet);
        if (store->GetInt("fuzz-probe") != written) std::abort();  // accepted, then lost
    } catch (const eng::StoreError&) {
        // A file the store refuses by name (locked, unreadable) is a clear error, not a finding.
    }
    return 0;
}
