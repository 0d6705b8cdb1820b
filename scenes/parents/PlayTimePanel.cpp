/*
 * Builds the play-time panel and moves the settings of the child in use one step at a time. A
 * button calls step() with its row and direction; step() reads the stored value, writes its
 * neighbour back and has refresh() redraw the panel from what is stored. The panel keeps no copy
 * of a setting, just pointers to the labels and lamps it redraws. Rows run from 0 to 4, and the
 * tables of heights, names and captions share that order.
 */
#include "scenes/parents/PlayTimePanel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"

namespace parents {

namespace {

// Indexed by row, like kRowNames and the captions in create(). kVolumes begins at row 2, so its
// index is the row minus 2; a change of order has to be made in these tables and in step()
// together.
constexpr float kRowY[5] = {525, 445, 345, 275, 205};
constexpr OrvikAudio::Volume kVolumes[3] = {OrvikAudio::Volume::Music, OrvikAudio::Volume::Effects,
                                            OrvikAudio::Volume::Voices};
constexpr const char* kRowNames[5] = {"limit", "break", "music", "effects", "voices"};

// The next step of a list in a direction from a value that may lie between steps.
template <size_t N>
int nextStep(const std::array<int, N>& steps, int value, int by) {
    // The steps must be in ascending order. From 40 in kLimits, up gives 45 and down gives 30;
    // from 120, up finds nothing larger and stays at 120.
    if (by > 0) {
        for (int s : steps)
            if (s > value) return s;
        return steps.back();
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < value) return *it;
    return steps.front();
}

std::string minutesText(int minutes, words::Key format) {
    if (minutes <= 0) return word("playtime.off");
    char out[64];
    // The word must hold one int conversion; a text longer than 63 bytes is cut.
    std::snprintf(out, sizeof out, word(format).c_str(), minutes);
    return out;
}

}  // namespace

eng::Ref<PlayTimePanel> PlayTimePanel::create(float offset) {
    auto p = std::make_shared<PlayTimePanel>();
    p->setName("playtime");
    eng::Menu* menu = p->build(offset);
    const int me = Profiles::current();
    char title[120];
    std::snprintf(title, sizeof title, word("playtime.title").c_str(),
                  Profiles::displayName(me, GlobalVar::language).c_str());
    auto titleLabel = heading(title, 36);
    titleLabel->setPosition(512 + offset, 655);
    p->addChild(titleLabel);
    p->today = addLine(p.get(), "", 26, kBrownDeep, {512 + offset, 600});
    p->today->setName("today");

    const words::Key captions[5] = {"playtime.limit", "playtime.break", "playtime.music", "playtime.effects",
                                    "playtime.voices"};
    for (int row = 0; row < 5; ++row) {
        const float y = kRowY[row];
        addLine(p.get(), word(captions[row]), 28, kInk, {120 + offset, y}, eng::HAlign::Left);
        for (int by : {-1, 1}) {
            // The callback holds a plain pointer, so the button must not outlive the panel; a
            // shared pointer here would let the button keep the panel alive.
            auto button =
                OrvikRes::createButton(by < 0 ? "PlayTime/ButtonMinus.png" : "PlayTime/ButtonPlus.png",
                                       [p = p.get(), row, by](eng::MenuItem*) { p->step(row, by); });
            button->setPosition((by < 0 ? 500 : 860) + offset, y);
            button->setName(std::string(kRowNames[row]) + (by < 0 ? "-" : "+"));
            menu->addItem(button);
        }
        if (row < 2) {
            p->minutes[size_t(row)] = addLine(p.get(), "", 28, kInk, {680 + offset, y});
            p->minutes[size_t(row)]->setName(std::string(kRowNames[row]) + "Value");
            continue;
        }
        for (int i = 0; i < 10; ++i) {
            auto lit = OrvikRes::createSprite("PlayTime/StepOn.png");
            // Ten lamps 26 apart reach from 562 to 796, between the buttons at 500 and 860.
            lit->setPosition(562 + 26.f * float(i) + offset, y);
            lit->setName(std::string(kRowNames[row]) + "Step" + std::to_string(i + 1));
            p->volumeSteps[size_t(row - 2)][size_t(i)] = p->add(lit);
        }
    }
    // Comes last because refresh() writes through the label and lamp pointers filled in above.
    p->refresh();
    return p;
}

void PlayTimePanel::step(int row, int by) {
    const int me = Profiles::current();
    if (row == 0) {
        PlayTime::setDailyLimit(me, nextStep(kLimits, PlayTime::dailyLimit(me), by));
    } else if (row == 1) {
        PlayTime::setBreakEvery(me, nextStep(kBreaks, PlayTime::breakEvery(me), by));
    } else if (row >= 2 && row < 5) {
        const OrvikAudio::Volume which = kVolumes[row - 2];
        // The clamp holds the ends: 100 plus a step stays 100, and 95 goes up to 100 rather than
        // 105.
        OrvikAudio::setVolume(which, std::clamp(OrvikAudio::volume(which) + by * kVolumeStep, 0, 100));
    }
    refresh();
    // Heard at the new volume: the voices by a spoken word, the rest by the touch.
    if (row == 4)
        CustomVar::playVoiceSFX("true4");
    else
        OrvikAudio::playEffect("sfx/touch", false);
}

void PlayTimePanel::refresh() {
    const int me = Profiles::current();
    char line[120];
    // Integer division drops the unfinished minute: 119 seconds show as 1.
    std::snprintf(line, sizeof line, word("progress.today").c_str(), PlayTime::secondsToday(me) / 60);
    today->setString(line);
    minutes[0]->setString(minutesText(PlayTime::dailyLimit(me), "playtime.minutes"));
    minutes[1]->setString(minutesText(PlayTime::breakEvery(me), "playtime.every"));
    for (int v = 0; v < 3; ++v) {
        // One lamp stands for 10 points, rounded down: a volume of 45 lights the first four.
        const int lit = OrvikAudio::volume(kVolumes[v]) / kVolumeStep;
        for (int i = 0; i < 10; ++i)
            volumeSteps[size_t(v)][size_t(i)]->initWithSpriteFrameName(i < lit ? "PlayTime/StepOn.png"
                                                                               : "PlayTime/StepOff.png");
    }
}

}  // namespace parents
