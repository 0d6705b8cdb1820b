#pragma once
// Game 3, the pre-dawn meal: the brother (left) and the sister (right) sit at the table and each
// shows in a balloon the food or drink he or she wants. The child drags that item from the table to
// the right child; drinks are first poured by dragging the jug onto its glass. A right serve makes
// the child eat and fills the child's fullness bar by 5 percent, a wrong one makes the child cross.
// After twenty requests each the game ends, won when the brother's bar stands above 75 percent.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/LayerColor.h"
#include "eng/ui/ProgressTimer.h"
#include "scenes/games/GameKit.h"

class SceneBermain03 : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain03");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();
    void vQuest1();
    void vQuest2();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The next request of the sister or the brother (or the end, after twenty each).
    void generateSoalCewek();
    void generateSoalCowok();
    // The object named by the z-order-restore code goes back to z-order 0.
    void gantiZOrder();
    void bTuangFinish();
    // The served spoon or scoop shows it empty, then full again.
    void gantiGambar();
    void gantiGambarUtuh();
    // The served glass loses half its drink.
    void animKosong();

    // who: 1 the brother, any other value the sister.
    eng::Ref<eng::SpriteFrame> getSpriteFrameAniNormal(int who);
    eng::Ref<eng::Animate> getAnimateAniNormal(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameAniMakan(int who);
    eng::Ref<eng::Animate> getAnimateAniMakan(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameAniSedih(int who);

    static constexpr int kCowok = 1, kCewek = 0;
    static constexpr int kRequests = 20;  // per child
    static constexpr int kAreas = 9;
    // Touch areas: what a touch there picks up.
    enum Area { Ayam, Sup, Nasi, TelorDadar, Buah0, Buah1, Buah2, GelasAir, GelasSusu };

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    // Per child (index kCewek, kCowok): requests made so far (0 to 21), the request showing and the
    // one before (both -1 at start).
    int jumlahSoal[2] = {0, 0};
    int soal[2] = {-1, -1};
    int soalSebelum[2] = {-1, -1};
    // Fruit kind of each fruit plate (0 grapes, 1 apple, 2 melon, 3 papaya, 4 banana).
    int jenisBuah[3] = {0, 1, 2};

    bool gelasAirPenuh = false, gelasSusuPenuh = false;
    bool dragTekoAir = false, dragTekoSusu = false;
    bool tuang = false;       // the jug being dragged has poured
    bool sibukTuang = false;  // from a jug touch until the jug is home again
    bool dragItem = false;
    int areaItem = -1;   // touch area of the current item
    int kodeZOrder = 0;  // 1 water jug, 2 milk jug, 3 the current item

    // The fullness bar of a child, in percent.
    float kenyang(int who) const;
    // The item a request asks for, and the picture its balloon shows.
    eng::Sprite* itemOfRequest(int request) const;
    std::string balloonPicture(int request) const;

private:
    // The parts of the screen, built by init in this order.
    void addChildren(const games::Placer& put);
    void addTable(const games::Placer& put);
    void addFruit(const games::Placer& put);
    void addTouchAreas();

    struct Anak {
        eng::Sprite* body = nullptr;
        eng::Sprite* sprite = nullptr;
        eng::Sprite* balloon = nullptr;
        eng::Sprite* balloonItem = nullptr;
        eng::ProgressTimer* bar = nullptr;
    };

    void generateSoal(int who);
    void tagItems();
    void serve(int who);
    void showPouringHint(bool water);
    void dragJug(bool water, eng::Vec2 p);
    int firstAreaAt(eng::Vec2 p) const;

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    Anak anak_[2];
    eng::Sprite* tekoAir_ = nullptr;
    eng::Sprite* tekoSusu_ = nullptr;
    eng::Vec2 tekoAirHome_, tekoSusuHome_;
    eng::Sprite* gelasAir_ = nullptr;
    eng::Sprite* gelasSusu_ = nullptr;
    eng::ProgressTimer* isiAir_ = nullptr;
    eng::ProgressTimer* isiSusu_ = nullptr;
    eng::Sprite* aliranAir_ = nullptr;
    eng::Sprite* aliranSusu_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* item_ = nullptr;  // the current item (being dragged or last dragged)
    eng::Vec2 returnPoint_;
    eng::Sprite* items_[kAreas] = {};  // what each touch area picks up
    eng::LayerColor* areas_[kAreas] = {};
};
