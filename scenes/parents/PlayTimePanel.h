#pragma once
// The parents' play-time panel for the child in use: today's time, the daily limit, the break
// reminder and the three volumes, each changed a step at a time with - and +. What it changes is
// the child's own and is stored at once.

#include <array>

#include "scenes/parents/ParentsExtras.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace parents {

class PlayTimePanel : public Overlay {
public:
    static eng::Ref<PlayTimePanel> create(float offset);

    // The steps a setting goes through, in minutes (0: none).
    static constexpr std::array<int, 7> kLimits{0, 15, 30, 45, 60, 90, 120};
    static constexpr std::array<int, 6> kBreaks{0, 10, 15, 20, 30, 45};
    static constexpr int kVolumeStep = 10;

    // One step down (-1) or up (+1) of a row: 0 limit, 1 break, 2.. the volumes.
    void step(int row, int by);

    eng::Label* today = nullptr;
    std::array<eng::Label*, 2> minutes{};  // the limit's and the break's values
    std::array<std::array<eng::Sprite*, 10>, 3> volumeSteps{};

private:
    void refresh();
};

}  // namespace parents
