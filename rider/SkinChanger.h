#pragma once
#include <vector>

#include "platform/ComponentKit.h"

// Dresses the rider model in the clothes of the rider chosen in the rider shop.
class SkinChanger : public eng::Component {
public:
    std::vector<eng::Material> Clothes;  // one per rider, in the shop's order

    void Begin() override;
};
