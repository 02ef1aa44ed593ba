#pragma once
// Answers as text, the same in every driver: booleans true/false, floats in their shortest exact form, an absent
// text null, vectors "x y z"; and how two answers compare.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace cmd {

// Equal as the language compares: word by word, numbers within 1e-6.
bool SameAnswer(std::string_view got, std::string_view wanted);
// A JSON value of a field as the language prints it.
std::string FormatJson(const eng::Json& v);
std::string Join(const std::vector<std::string>& items, std::string_view separator);
// A whole number of pixels, as window coordinates are written ("12", not "12.000").
std::string Pixels(float v);
// A name in double quotes, as messages name what they speak of.
std::string Quoted(std::string_view s);
// Safe to write to a terminal: control characters (and DEL) as \xNN, a backslash doubled.
std::string EscapeControls(std::string_view text);

}  // namespace cmd
