#pragma once
// The one reader of the game's JSON files (scenes, the build list, the settings). Stricter than JSON allows
// and bounded whatever the file holds: a key given twice in one object, a number too large for a double,
// nesting deeper than kMaxJsonNesting, text that is not UTF-8 are errors naming the line and column, and the
// reader uses no recursion, so no file can exhaust the stack.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/JsonDoc.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

// Eight times the deepest shipped scene.
constexpr std::size_t kMaxJsonNesting = 128;

// A file that is not JSON the game accepts; what() is "line L, column C: what is wrong" (no file name).
class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::size_t line, std::size_t column, const std::string& message);
    std::size_t line, column;
};

// Parses `text`. Throws JsonTextError.
Json ParseJsonText(std::string_view text);
// Parses `text` into the flat form; accepts and refuses exactly what ParseJsonText does, with the same errors.
JsonDoc ParseJsonDoc(std::string_view text);

// A file that cannot be read or parsed; what() is "<path>: <problem>".
class JsonFileError : public std::runtime_error {
public:
    JsonFileError(std::string path, std::string problem);
    std::string path;     // as given
    std::string problem;  // "line 3, column 7: ...", "is a directory, not a file", "cannot be read"
};

// Reads the file at `path` whole, as bytes. Throws JsonFileError.
std::string ReadTextFile(const std::filesystem::path& path);

// The same bytes, read into storage that nothing fills first (as a string's would be): the scene files are read at
// every start.
class FileBytes {
public:
    std::string_view view() const { return {data_.get(), size_}; }

private:
    friend FileBytes ReadFileBytes(const std::filesystem::path& path);
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};
FileBytes ReadFileBytes(const std::filesystem::path& path);

// Reads and parses the file at `path`. Throws JsonFileError.
Json ReadJsonFile(const std::filesystem::path& path);

}  // namespace eng
