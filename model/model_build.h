// Which deliverable this build of the cycle model is for. The plug-in's
// build is compiled with CYCLEMODEL_SILENT: it reports nothing and leaves
// out the rules that only the program applies.
#pragma once

#if defined(CYCLEMODEL_SILENT)
inline constexpr bool ModelBuiltForPlugin = true;
#else
inline constexpr bool ModelBuiltForPlugin = false;
#endif
