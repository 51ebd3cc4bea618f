#include "platform/application/Title.h"

namespace platform {
namespace {
// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
}  // namespace

std::string TitleFromFileName(const std::string& fileName,
                              const std::function<std::string(const std::string&)>& lower) {
    std::string name = fileName.substr(0, fileName.find('.'));
    if (name.empty())
        return name;
    // The first character, whole (in UTF-16 it may be a surrogate pair), is left as it is.
    const std::size_t first = std::min(name.size(), SequenceLength(name[0]));
    return name.substr(0, first) + lower(name.substr(first));
}

std::string WithFullStop(const std::string& text) {
    // In UTF-8 the last byte is either ASCII, compared as it is, or part of a character above
    // U+007F, whose last UTF-16 code unit is above 0x2E too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        return text + ".";
    return text;
}

}  // namespace platform
