#pragma once

#include <stdexcept>
#include <vector>

#include "platform/forms/Published.h"
#include "platform/stream/LayoutStream.h"

// A form class the layout compiler knows: what the form reader will check its layout against.
struct KnownForm {
    const platform::ClassInfo& (*info)();
    const platform::PublishedTable& (*published)();
};

// Checks every name of a compiled layout as the form reader will at start-up: the form's class,
// each control's class in the class registry, each property in its class's table (or the table
// of accepted and ignored ones), each stored integer in its range, each event's method and each
// control the form class needs. `lines` are the compiler's, in stream order. The first wrong name
// raises LayoutNameError with its line.
class LayoutNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void CheckLayoutNames(const platform::LayoutObject& root, const std::vector<int>& lines,
                      const std::vector<KnownForm>& forms);
