#include "ads/Register.h"

void RegisterAdsComponents() {
    RegisterAdsMediation();
}
