/*
 * Enters the ten presentation components in the engine's global type registry, each under a string
 * name with its fields tied to member pointers. Each chain describes only the type its own Add
 * names, so field names may repeat between types. Nothing is created or run here; the function
 * only describes the types.
 */
#include "hud/Register.h"

#include "hud/ControlChoiceNote.h"
#include "hud/CountdownEcho.h"
#include "hud/FinishBanner.h"
#include "hud/KeyHint.h"
#include "hud/PaceFeel.h"
#include "hud/PedalMeterLook.h"
#include "hud/PurchaseNote.h"
#include "hud/RaceStanding.h"
#include "hud/RaceWonDetails.h"
#include "hud/ShopCard.h"
#include "platform/engine/TypeRegistry.h"

// The member pointers are checked by the compiler, so removing a member breaks the build here. The
// quoted names are not: renaming a member leaves its string as it was, and a mistyped string still
// compiles.
void RegisterHudComponents() {
    auto& types = eng::TypeRegistry::Global();
    // The ten public fields are entered; running state such as the place, the pace and the start
    // time stays private to the component.
    types.Add<RaceStanding>("RaceStanding")
        .Field("player", &RaceStanding::player)
        .Field("lapCounter", &RaceStanding::lapCounter)
        .Field("placeText", &RaceStanding::placeText)
        .Field("fieldText", &RaceStanding::fieldText)
        .Field("strip", &RaceStanding::strip)
        .Field("gapAheadText", &RaceStanding::gapAheadText)
        .Field("gapBehindText", &RaceStanding::gapBehindText)
        .Field("lapText", &RaceStanding::lapText)
        .Field("clockText", &RaceStanding::clockText)
        .Field("popSeconds", &RaceStanding::popSeconds);
    types.Add<PedalMeterLook>("PedalMeterLook")
        .Field("slots", &PedalMeterLook::slots)
        .Field("label", &PedalMeterLook::label)
        .Field("pulseSeconds", &PedalMeterLook::pulseSeconds);
    types.Add<CountdownEcho>("CountdownEcho")
        .Field("echo", &CountdownEcho::echo)
        .Field("sound", &CountdownEcho::sound)
        .Field("tickSound", &CountdownEcho::tickSound)
        .Field("goSound", &CountdownEcho::goSound);
    // The field name "standing" comes back under RaceWonDetails and PaceFeel; each is a separate
    // entry for its own type.
    types.Add<FinishBanner>("FinishBanner")
        .Field("standing", &FinishBanner::standing)
        .Field("banner", &FinishBanner::banner)
        .Field("resultPanels", &FinishBanner::resultPanels)
        .Field("lostPlaceText", &FinishBanner::lostPlaceText)
        .Field("chaseCamera", &FinishBanner::chaseCamera)
        .Field("sound", &FinishBanner::sound)
        .Field("winSound", &FinishBanner::winSound)
        .Field("cameraSwing", &FinishBanner::cameraSwing)
        .Field("swingYaw", &FinishBanner::swingYaw)
        .Field("swingSeconds", &FinishBanner::swingSeconds);
    // coinsPerSecondLeft has to equal the rate the reward really pays. Describe subtracts the time
    // bonus at this rate from the stored total, so another value would start the balance count at
    // the wrong number.
    types.Add<RaceWonDetails>("RaceWonDetails")
        .Field("standing", &RaceWonDetails::standing)
        .Field("resultText", &RaceWonDetails::resultText)
        .Field("timeBonusLine", &RaceWonDetails::timeBonusLine)
        .Field("balanceText", &RaceWonDetails::balanceText)
        .Field("sound", &RaceWonDetails::sound)
        .Field("coinSound", &RaceWonDetails::coinSound)
        .Field("coinsPerSecondLeft", &RaceWonDetails::coinsPerSecondLeft)
        .Field("countSeconds", &RaceWonDetails::countSeconds);
    types.Add<PaceFeel>("PaceFeel")
        .Field("standing", &PaceFeel::standing)
        .Field("chaseCamera", &PaceFeel::chaseCamera)
        .Field("speedLines", &PaceFeel::speedLines)
        .Field("crowd", &PaceFeel::crowd)
        .Field("wind", &PaceFeel::wind)
        .Field("widenDegrees", &PaceFeel::widenDegrees)
        .Field("fullPace", &PaceFeel::fullPace)
        .Field("linesAlpha", &PaceFeel::linesAlpha);
    // names, speeds and prices are parallel lists read with one index, so they need equal lengths:
    // a model beyond the shortest gets no card texts. The saved keys and the Buy colour are not
    // entered, because Begin derives them from kind, prices and buyImage, which must be set by
    // then.
    types.Add<ShopCard>("ShopCard")
        .Field("kind", &ShopCard::kind)
        .Field("names", &ShopCard::names)
        .Field("speeds", &ShopCard::speeds)
        .Field("prices", &ShopCard::prices)
        .Field("heading", &ShopCard::heading)
        .Field("info", &ShopCard::info)
        .Field("price", &ShopCard::price)
        .Field("nameText", &ShopCard::nameText)
        .Field("speedText", &ShopCard::speedText)
        .Field("priceText", &ShopCard::priceText)
        .Field("ownedBadge", &ShopCard::ownedBadge)
        .Field("selectedBadge", &ShopCard::selectedBadge)
        .Field("shortfallText", &ShopCard::shortfallText)
        .Field("buyImage", &ShopCard::buyImage);
    // kind, names and prices are entries apart from ShopCard's of the same names, so a change to
    // one type's lists does not reach the other's.
    types.Add<PurchaseNote>("PurchaseNote")
        .Field("kind", &PurchaseNote::kind)
        .Field("names", &PurchaseNote::names)
        .Field("prices", &PurchaseNote::prices)
        .Field("format", &PurchaseNote::format)
        .Field("note", &PurchaseNote::note);
    // The one type here that also enters methods, which makes Cancel, Chosen and HideNote
    // reachable by name as well as its fields.
    types.Add<ControlChoiceNote>("ControlChoiceNote")
        .Field("panel", &ControlChoiceNote::panel)
        .Field("note", &ControlChoiceNote::note)
        .Field("format", &ControlChoiceNote::format)
        .Field("showSeconds", &ControlChoiceNote::showSeconds)
        .Method("Cancel", &ControlChoiceNote::Cancel)
        .Method("Chosen", &ControlChoiceNote::Chosen)
        .Method("HideNote", &ControlChoiceNote::HideNote);
    types.Add<KeyHint>("KeyHint").Field("keyboardText", &KeyHint::keyboardText);
}
