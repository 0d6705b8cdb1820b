#include "app/screen/ScreenGeometry.h"

#include "app/GlobalVar.h"
#include "eng/director/Director.h"

void screen::choosePolicy() {
    auto& director = eng::Director::instance();
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::FixedHeight);
    // Wider than the design (strictly): show all of it.
    if (director.getVisibleSize().width > kDesignWidth)
        director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
}

void screen::recordGeometry() {
    GlobalVar::winSize = eng::Director::instance().getVisibleSize();
    const eng::Size win = eng::Director::instance().getVisibleSize();  // read afresh
    GlobalVar::relativeSize = {(win.width - kBaseWidth) * 0.5f, (win.height - kBaseHeight) * 0.5f};
}
