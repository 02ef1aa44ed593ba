#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

// The shop's card for the model on show: its name, speed and price from the moment the shop opens (until the
// shop's own labels first fill in), "Owned" and "Selected" badges, and, when the balance is short, the Buy
// button greyed with the shortfall under it. Buy still takes the press: the shop's own handler shows its refusal.
class ShopCard : public eng::Component {
public:
    std::string kind = "bike";  // "bike" or "rider": whose index and purchase keys
    std::vector<std::string> names;
    std::vector<std::string> speeds;
    std::vector<int> prices;  // 0: free
    // The shop's own labels; each card text below is a child of its label and stands in while that is empty.
    eng::Text* heading = nullptr;
    eng::Text* info = nullptr;
    eng::Text* price = nullptr;
    eng::Text* nameText = nullptr;
    eng::Text* speedText = nullptr;
    eng::Text* priceText = nullptr;
    eng::SceneObject* ownedBadge = nullptr;
    eng::SceneObject* selectedBadge = nullptr;
    eng::Text* shortfallText = nullptr;
    eng::Image* buyImage = nullptr;

    void Begin() override;
    void Tick() override;

private:
    int Index() const;
    bool Owned(int index) const;
    std::vector<std::string> keys_;
    eng::Vec4 buyColour_{1.f};
};
