#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

// Words a purchase pop-up shows as it comes up, about the model on show: `format` with {name}, {price},
// {balance} and {short} (the coins missing) filled in, e.g. "Buy {name} for {price} coins?".
class PurchaseNote : public eng::Component {
public:
    std::string kind = "bike";  // "bike" or "rider": whose index
    std::vector<std::string> names;
    std::vector<int> prices;
    std::string format;
    eng::Text* note = nullptr;

    void Enabled() override;
};
