#pragma once
// House ads: the image on this object changes to a random promotional picture every `time` seconds and, pressed,
// opens the link of the picture on show.
#include <string>
#include <vector>

#include "platform/ComponentKit.h"

class AddNativeShowMy : public eng::Component {
public:
    std::vector<std::string> sprites;
    std::vector<std::string> URLs;  // URLs[i] belongs to sprites[i]; from the settings when the scene gives none
    float time = 5.f;
    int rand = 0;

    void Wake() override;
    void Begin() override;
    void AddRepeatFTN1();
    void AddBtnCall();
};
