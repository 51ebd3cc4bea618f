#pragma once

#include <string_view>

#include "platform/controls/Properties.h"
#include "platform/stream/LayoutStream.h"

namespace platform {

// Whether `name` is a stored property that a class of `info`'s lineage accepts and that changes
// nothing in this library, with a value it accepts. They are listed in one table, each with the
// reason it has no effect.
bool IsIgnoredProperty(const ClassInfo& info, std::string_view name, const LayoutValue& value);

}  // namespace platform
