#pragma once
#include "platform/ComponentKit.h"

// The round screen: only the button of the round the player has reached (saved "round") can be pressed.
class Tournament_Rounds : public eng::Component {
public:
    eng::SceneObject* loading = nullptr;

    void Wake() override;
    void Begin() override;
    void Round1();
    void Round2();
    void QuarerFinal();
    void SemiFinal();
    void Final();

private:
    struct RoundButton {
        int round;
        const char* objectName;
        eng::SceneObject* Tournament_Rounds::*button;
    };
    static const RoundButton kRoundButtons[5];

    void StartRound(int round);
    static void OpenButton(eng::SceneObject* button, bool open);

    // Found by name when the screen first wakes.
    eng::SceneObject* round1 = nullptr;
    eng::SceneObject* round2 = nullptr;
    eng::SceneObject* quarterfinal = nullptr;
    eng::SceneObject* semi = nullptr;
    eng::SceneObject* finale = nullptr;
};
