#include "opponents/coinRotate.h"

void coinRotate::Start() {
    // A coin placed in a scene also lifts any pause left over from the previous screen.
    engine().time().setTimeScale(1.f);
    if (auto* collider = gameObject().GetComponent<eng::Collider>()) collider->isTrigger = true;
    posOrNeg = -1;
}

void coinRotate::Update() {
    const float degrees = myRotationSpeed * engine().time().deltaTime() * static_cast<float>(posOrNeg);
    // One after the other, each in the axes the previous turn left.
    if (isRotateX) transform().Rotate(eng::Vec3(1, 0, 0), degrees);
    if (isRotateY) transform().Rotate(eng::Vec3(0, 1, 0), degrees);
    if (isRotateZ) transform().Rotate(eng::Vec3(0, 0, 1), degrees);
}
