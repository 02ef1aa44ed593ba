/*
 * Reads and writes a label's style and text alignment as JSON. An alignment travels as a name
 * found in one table whose index is the enum value, so the two readers and the writer agree
 * through that table. A style is an object whose members are each handed to the traits of their
 * own type.
 */
#include "platform/engine/FieldTraits.h"

namespace eng {

// Must keep the order of GuiStyle::Align, since an index here is cast to the enum: "MiddleCenter"
// stands at 4, the value of Align::MiddleCenter.
static const char* const kAlignNames[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};

void FieldTraits<GuiStyle::Align>::FromJson(const Json& j, GuiStyle::Align& a, const RefResolver&) {
    for (int i = 0; i < 9; ++i)
        if (j.is_string() && j.get<std::string>() == kAlignNames[i]) {
            a = static_cast<GuiStyle::Align>(i);
            return;
        }
    throw FieldError("expected an alignment such as \"MiddleCenter\", got " + j.dump());
}

bool FieldTraits<GuiStyle::Align>::FromView(JsonView j, GuiStyle::Align& a, const RefResolver&) {
    for (int i = 0; i < 9; ++i)
        if (j.is_string() && j.string() == kAlignNames[i]) {
            a = static_cast<GuiStyle::Align>(i);
            return true;
        }
    return false;
}

Json FieldTraits<GuiStyle::Align>::ToJson(GuiStyle::Align a) { return kAlignNames[static_cast<int>(a)]; }

void FieldTraits<GuiStyle>::FromJson(const Json& j, GuiStyle& s, const RefResolver& r) {
    if (!j.is_object()) throw FieldError("expected a style object, got " + j.dump());
    // Members that are absent keep the value s came with. A throw part way leaves the members read
    // before it already changed.
    for (auto& [k, v] : j.items()) {
        if (k == "fontSize") FieldTraits<int>::FromJson(v, s.fontSize, r);
        else if (k == "color") FieldTraits<Vec4>::FromJson(v, s.color, r);
        else if (k == "alignment") FieldTraits<GuiStyle::Align>::FromJson(v, s.alignment, r);
        else if (k == "bold") FieldTraits<bool>::FromJson(v, s.bold, r);
        else if (k == "wordWrap") FieldTraits<bool>::FromJson(v, s.wordWrap, r);
        else throw FieldError("unknown style field \"" + k + "\"");
    }
}

Json FieldTraits<GuiStyle>::ToJson(const GuiStyle& s) {
    return Json{{"fontSize", s.fontSize},
                {"color", FieldTraits<Vec4>::ToJson(s.color)},
                {"alignment", FieldTraits<GuiStyle::Align>::ToJson(s.alignment)},
                {"bold", s.bold},
                {"wordWrap", s.wordWrap}};
}

}  // namespace eng
