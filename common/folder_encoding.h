#pragma once
// The stored form of a folder text: every backslash doubled. Linux paths
// seldom hold one, but the stored layout stays the one the programs read.

#include <string>
#include <string_view>

namespace orlamo {

// Inserts a second backslash after every backslash.
std::string EncodeFolder(std::string_view folder);

// Drops every backslash that is directly followed by another one, so any
// run of backslashes becomes one; everything else is copied unchanged.
std::string DecodeFolder(std::string_view text);

}  // namespace orlamo
