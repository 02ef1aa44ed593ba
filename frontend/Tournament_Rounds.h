#pragma once
#include "platform/engine/Engine.h"

// The round screen: only the button of the round the player has reached (saved "round") can be pressed.
class Tournament_Rounds : public eng::Component {
public:
    eng::GameObject* loading = nullptr;

    void Awake() override;
    void Start() override;
    void Round1();
    void Round2();
    void QuarerFinal();
    void SemiFinal();
    void Final();

private:
    struct RoundButton {
        int round;
        const char* objectName;
        eng::GameObject* Tournament_Rounds::*button;
    };
    static const RoundButton kRoundButtons[5];

    void StartRound(int round);
    static void OpenButton(eng::GameObject* button, bool open);

    // Found by name when the screen first wakes.
    eng::GameObject* round1 = nullptr;
    eng::GameObject* round2 = nullptr;
    eng::GameObject* quarterfinal = nullptr;
    eng::GameObject* semi = nullptr;
    eng::GameObject* finale = nullptr;
};
