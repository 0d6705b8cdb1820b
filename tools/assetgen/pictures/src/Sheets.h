#pragma once
// Contact sheets: one PNG per pack with every frame drawn small over a checkerboard and named,
// plus one for the loose files, for looking the whole set over at a glance.

#include <filesystem>
#include <vector>

#include "Output.h"

namespace pic {
void writeSheets(const std::filesystem::path& dir, const std::vector<PackSummary>& packs,
                 const std::vector<std::pair<const Picture*, const Rendered*>>& loose);
// One sheet per recipe group ("group-SceneMenu.png"), the easiest way to review one screen.
void writeGroupSheets(const std::filesystem::path& dir, const std::vector<Picture>& pics,
                      const std::vector<Rendered>& imgs);
}  // namespace pic
