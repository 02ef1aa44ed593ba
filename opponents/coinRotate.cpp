#include "opponents/coinRotate.h"

#include "platform/engine/Engine.h"

void coinRotate::Begin() {
    // A coin placed in a scene also lifts any pause left over from the previous screen.
    engine().time().setTimeScale(1.f);
    if (auto* collider = object().Find<eng::Collider>()) collider->setTrigger(true);
    posOrNeg = -1;
}

void coinRotate::Tick() {
    const float degrees = myRotationSpeed * engine().time().frameStep() * static_cast<float>(posOrNeg);
    // One after the other, each in the axes the previous turn left.
    if (isRotateX) transform().Rotate(eng::Vec3(1, 0, 0), degrees);
    if (isRotateY) transform().Rotate(eng::Vec3(0, 1, 0), degrees);
    if (isRotateZ) transform().Rotate(eng::Vec3(0, 0, 1), degrees);
}
