/*
 * Passes command lines to the installed automation and returns its replies, or an error text while
 * none is installed.
 */
#include "apps/web/TestHook.h"

#include <emscripten.h>

#include <memory>
#include <string>

namespace web {

namespace {
std::unique_ptr<window::Automation> hook;
std::string reply;
}  // namespace

void InstallTestHook(window::AutomationHost host) { hook = std::make_unique<window::Automation>(std::move(host)); }
void RemoveTestHook() { hook.reset(); }

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE const char* cadence_ask(const char* line) {
    // Kept in a global so the returned pointer outlives this call; the next call overwrites it.
    web::reply = web::hook ? web::hook->Ask(line ? line : "") : std::string("error the game is closed");
    return web::reply.c_str();
}
