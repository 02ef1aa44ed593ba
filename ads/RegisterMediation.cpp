/*
 * Supplies an empty body, so calling it adds nothing to the type registry.
 */
#include "ads/Register.h"

void RegisterAdsMediation() {}
