#pragma once
// Path texts as the labels show them. The rules of paths themselves are common/path_rules'.
#include <functional>
#include <string>
#include <string_view>

#include "common/path_rules.hpp"

namespace brv::mailclient {

// Width of a text in pixels, drawn in the font of the label that will show it.
using TextWidth = std::function<int(std::wstring_view)>;

// Replaces leading folders by "...\" (and finally drops drive and folders) until the path fits.
std::wstring ShortenPath(const std::wstring& path, const TextWidth& width, int maxWidth);

}  // namespace brv::mailclient
