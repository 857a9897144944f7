#include "shell/version_file.hpp"

#include "textio/fieldfile.hpp"
#include "textio/listline.hpp"
#include "textio/textfile.hpp"

namespace kova {

std::string ReadVersionText(const std::filesystem::path& appPath) {
    // One short line; anything near a page is no version file and is not
    // read (it is read at every start).
    constexpr std::uintmax_t kMaxVersionBytes = 4096;
    std::string text;
    try {
        text = DecodeCp932Text(ReadFileBytes(appPath / kVersionFileName, kMaxVersionBytes));
    } catch (const FileFault&) {
        return {};
    }
    FieldReader reader(std::move(text));
    return reader.Field().value_or(std::string{});
}

}  // namespace kova
