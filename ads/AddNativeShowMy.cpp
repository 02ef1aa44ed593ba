/*
 * Rotates promotional pictures on an image and opens the matching link when it is pressed. Wake
 * settles the list of links, Begin starts the repeating picture change, and rand carries the index
 * of the last pick from AddRepeatFTN1 to AddBtnCall.
 */
#include "ads/AddNativeShowMy.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace {

constexpr char kLinksSetting[] = "/ads/houseAdLinks";

}  // namespace

void AddNativeShowMy::Wake() {
    // Links given in the scene replace the settings' list as a whole; the two are not merged.
    if (!URLs.empty()) return;
    const eng::Json::json_pointer ptr{kLinksSetting};
    const eng::Json& settings = engine().settings();
    if (!settings.contains(ptr)) return;
    const eng::Json& links = settings.at(ptr);
    if (!links.is_array()) {
        Log(std::string("AddNativeShowMy on \"") + object().Path() + "\": setting " + kLinksSetting +
                 " is not a list");
        return;
    }
    for (const auto& link : links)
        if (link.is_string()) URLs.push_back(link.get<std::string>());
}

// The method is called by its name, so renaming it means changing this string too. The first call
// has no delay.
void AddNativeShowMy::Begin() { CallEvery("AddRepeatFTN1", 0.f, time); }

void AddNativeShowMy::AddRepeatFTN1() {
    if (sprites.empty()) return;
    rand = engine().random().Range(0, static_cast<int>(sprites.size()));
    if (auto* image = object().Find<eng::Image>()) image->sprite = sprites[rand];
}

void AddNativeShowMy::AddBtnCall() {
    auto* image = object().Find<eng::Image>();
    // The press counts only while the image still shows the picture last picked, so a sprite set
    // from elsewhere opens no link.
    if (!image || rand < 0 || rand >= static_cast<int>(sprites.size()) || image->sprite != sprites[rand]) return;
    // There may be fewer links than pictures: with five sprites and three links, rand 3 or 4 ends
    // here.
    if (rand >= static_cast<int>(URLs.size())) {
        Log("AddNativeShowMy on \"" + object().Path() + "\": no link for picture " + std::to_string(rand));
        return;
    }
    // Only web links leave the game; anything else in a scene or the settings is refused.
    if (!engine().platform().OpenLink(URLs[rand]))
        Log("AddNativeShowMy on \"" + object().Path() + "\": refused a link that is not a web address");
}
