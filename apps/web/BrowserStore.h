#pragma once
// The saved keys kept in the browser's storage (IndexedDB), behind the store's backend interface. The page
// reads every record before the game starts (browser_store.js); each commit is one transaction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace web {

// False when the browser offers no storage or it could not be opened; the game then keeps its keys in memory.
bool BrowserStoreOpened();
// What was wrong with the stored records when they were read (set aside, foreign database, no storage).
std::vector<std::string> BrowserStoreProblems();
// The backend over the records read at start. `report` hears of a write that failed; its records are
// written again with the next commit.
std::unique_ptr<eng::StoreBackend> OpenBrowserStore(std::function<void(const std::string&)> report);

}  // namespace web
