#pragma once
// The inspector's part of the state file: the probes' writes and the coverage's figures.
#include "cli/state_json.h"
#include "render/inspection.h"

namespace terrella::cli {

// "probes": for each probed pixel, "pixel", "writes" in sweep order and "final", the pixel's
// colour in `picture`; a pixel nothing was written to also tells whether it is a hole.
StateJsonValue ProbesJson(const Inspection& inspection, const Picture& picture);

// "coverage": {"holes", "written", "max", "histogram"}.
StateJsonValue CoverageJson(const Coverage& coverage);

// The state file's extra fields: "probes" (when a pixel was probed), then "coverage".
StateJsonValue InspectionStateFields(const Inspection& inspection, const Picture& picture);

}  // namespace terrella::cli
