// The mark this tool puts on the events it exports, so that importing its
// own calendar file takes back the recorded starts and not the predictions.
#pragma once

inline constexpr const char* kIcsKindProperty = "X-PELDA-KIND";
inline constexpr const char* kIcsKindRecorded = "recorded";
inline constexpr const char* kIcsKindPredicted = "predicted";
inline constexpr const char* kIcsKindFertile = "fertile";
