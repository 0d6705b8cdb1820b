#pragma once
// The parents' history of the child in use: the first and last day played, the minutes played on
// each of the last two weeks as a bar chart, and each game's wins out of its tries.

#include "scenes/parents/ParentsExtras.h"

namespace parents {

class HistoryPanel : public Overlay {
public:
    static constexpr int kDaysShown = 14;
    static eng::Ref<HistoryPanel> create(float offset);
};

}  // namespace parents
