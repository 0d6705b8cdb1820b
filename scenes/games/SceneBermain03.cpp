/*
 * Runs the table scene: init builds children, dishes, fruit and invisible touch areas, then
 * playOpening starts the timed opening, which ends in the first request for each child. From there
 * a loop keeps itself going: generateSoal shows a balloon and tags the child, a touch picks up a
 * jug or a table item, and serve compares tags, plays the reaction and schedules the next
 * generateSoal. The touch handlers and the delayed action calls share item_, areaItem,
 * returnPoint_ and kodeZOrder, so a new item may be picked up only when the last one has finished
 * its actions. When both children have used up their requests, generateSoal ends the game.
 */
#include "scenes/games/SceneBermain03.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

const char* const kDir = "SceneBermain03/";

std::string pic(const char* name) {
    return std::string(kDir) + name;
}

// The three pictures of each fruit kind: two scenery pieces and the piece that is taken.
struct FruitKind {
    const char* piece1;
    const char* piece2;
    // Used for places C, D and E on the plate, while piece1 lies at A and piece2 at B. The balloon
    // shows piece2 as well, even for kinds whose piece B is hidden.
    const char* taken;
};
const FruitKind kFruits[5] = {
    {"Anggur.png", "Anggur.png", "AnggurAmbil.png"},    // grapes
    {"Apel3.png", "Apel3.png", "Apel3.png"},            // apple
    {"Melon1.png", "Melon2.png", "MelonAmbil.png"},     // melon
    {"Pepaya1.png", "Pepaya2.png", "PepayaAmbil.png"},  // papaya
    {"Pisang1.png", "Pisang1.png", "PisangAmbil.png"},  // banana
};
// The order must match the rows of kFruits and the kind numbers kept in jenisBuah.
enum { kGrapes, kApple, kMelon, kPapaya, kBanana };

// How the five pieces A to E lie on a plate of each kind.
struct FruitLayout {
    // Offsets from the plate's position, index 0 to 4 for A to E. Index 2, piece C, is the one the
    // player can drag, so there is no flag to hide it.
    eng::Vec2 at[5];
    bool mirrorB, hideB, hideD, hideE;
};
// Starts from one common arrangement and changes it by kind. Melon takes the default and shows all
// five pieces; papaya shows five with B mirrored; grapes drop B and show four.
FruitLayout layoutOf(int kind) {
    const FruitLayout common{{{0, 37}, {-35, 16}, {20, -9}, {42, -2}, {58, 11}}, false, false, false, false};
    switch (kind) {
        case kApple:
            // The flags follow the field order mirrorB, hideB, hideD, hideE, so an apple plate
            // shows three pieces: A, a mirrored B, and C.
            return {{{0, 42}, {-35, 21}, {25, 20}, {42, -2}, {58, 11}}, true, false, true, true};
        case kBanana:
            // Only A and C stay visible, so once C is dragged away a single bunch is left on the
            // plate.
            return {{{20, 37}, {-55, 26}, {-20, 30}, {32, 8}, {48, 21}}, false, true, true, true};
        case kGrapes: {
            FruitLayout l = common;
            l.hideB = true;
            return l;
        }
        case kPapaya: {
            FruitLayout l = common;
            l.mirrorB = true;
            return l;
        }
        default:
            return common;
    }
}

// The tag each touch area's item carries: the number of the request it answers, plus 1.
constexpr int kItemTag[SceneBermain03::kAreas] = {2, 8, 6, 9, 1, 5, 7, 3, 4};
// The touch area answering each request.
constexpr int kAreaOfRequest[9] = {
    SceneBermain03::Buah0,     SceneBermain03::Ayam,  SceneBermain03::GelasAir,
    SceneBermain03::GelasSusu, SceneBermain03::Buah1, SceneBermain03::Nasi,
    SceneBermain03::Buah2,     SceneBermain03::Sup,   SceneBermain03::TelorDadar};

// The numbered pictures of a child: "SceneBermain03/AniKarakterAdikCowokBermain03" + n.
std::string stem(int who) {
    // Any value other than kCowok gives the sister's pictures. Callers append the picture number
    // and ".png".
    return pic("AniKarakter") + (who == SceneBermain03::kCowok ? "AdikCowok" : "KakakCewek") + "Bermain03";
}

// Where the three fruit plates stand.
constexpr eng::Vec2 kPlateAt[3] = {{481, 67}, {288, 67}, {703, 65}};

}  // namespace

eng::Ref<eng::Scene> SceneBermain03::scene() {
    return frame::makeScene<SceneBermain03>();
}

// The order of the steps matters: the hint hand and the glass touch areas read positions set by
// addTable, and tagItems and the draggable loop go through all nine entries of items_, which are
// complete only after addTable, addFruit and the two glass lines.
bool SceneBermain03::init() {
    if (!Layer::init()) return false;
    // The callback captures this and reads back_ only when it runs, so it can be registered here
    // although the button is created further down.
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;

    const games::Placer put{this, offset_};
    put(pic("BackgroundBermain03MakanSahur.png"), 512, 384);

    addChildren(put);
    addTable(put);
    addFruit(put);

    hand_ = games::addHintHand(this, tekoAir_->getPosition(), 0, 3);
    hand_->setName("tangan");
    hand_->setVisible(false);
    // An empty sprite stands in as the current item, because onTouchBegan asks item_ whether it is
    // running an action before anything has been picked up.
    auto placeholder = eng::Sprite::create();
    item_ = add(placeholder);

    // The drinks fill their glasses from the bottom.
    auto content = [](eng::Sprite* glass, const char* picture, eng::Vec2 at) {
        auto bar = games::emptyBar(pic(picture), {0, 1});
        bar->setPosition(at);
        return glass->add(bar);
    };
    // Each filling is a child of its glass, so it travels along when the glass is dragged to a
    // child, and its position is relative to the glass.
    isiAir_ = content(gelasAir_, "GelasAirIsi.png", {30, 27});
    isiSusu_ = content(gelasSusu_, "GelasSusuIsi.png", {27, 41.5f});
    items_[GelasAir] = gelasAir_;
    items_[GelasSusu] = gelasSusu_;

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    addTouchAreas();
    tagItems();

    // The teapots pour into the glasses; the dishes and full glasses go to the children.
    games::draggable({tekoAir_, tekoSusu_});
    for (eng::Sprite* item : items_) games::draggable({item});
    games::dropTargets({gelasAir_, gelasSusu_, anak_[0].sprite, anak_[1].sprite});
    playOpening();
    return true;
}

// Builds both seats from one table of positions. Nodes that do not go through put need offset_
// added by hand; the balloon's item copies the position of the finished balloon and so must not
// add it again.
void SceneBermain03::addChildren(const games::Placer& put) {
    // The sister first, then the brother: body, animated child, balloon, balloon item, bar.
    struct Seat {
        const char* name;
        const char* body;
        eng::Vec2 bodyAt, childAt, balloonAt, barAt;
    };
    const Seat seats[2] = {
        {"Cewek", "KarakterKakakCewekBermain03Badan.png", {685, 266}, {686, 375}, {866, 533}, {667, 571}},
        {"Cowok", "KarakterAdikCowokBermain03Badan.png", {286, 269}, {285, 377}, {460, 530}, {258, 573}},
    };
    for (int who : {kCewek, kCowok}) {
        const Seat& s = seats[who == kCewek ? 0 : 1];
        Anak& a = anak_[who];
        a.body = put(pic(s.body), s.bodyAt.x, s.bodyAt.y);
        auto child = eng::Sprite::create();
        child->setName(std::string("anak") + s.name);
        child->setPosition(s.childAt.x + offset_, s.childAt.y);
        a.sprite = add(child);
        a.balloon = put("SceneBermain03/BalonPermintaanSahur.png", s.balloonAt.x, s.balloonAt.y);
        a.balloon->setName(std::string("balon") + s.name);
        // Scale 0 means that no request is showing. generateSoal grows balloon and item to 1,
        // serve sets them back to 0, and onTouchEnded accepts a drop only at full size.
        a.balloon->setScale(0);
        auto item = eng::Sprite::create();
        item->setName(std::string("balonItem") + s.name);
        item->setPosition(a.balloon->getPosition());
        item->setScale(0);
        a.balloonItem = add(item);
        put(pic("KeyangPanel.png"), s.barAt.x, s.barAt.y);
        auto bar = games::emptyBar(pic("KeyangBar.png"), {1, 0});
        bar->setPosition(s.barAt.x + offset_, s.barAt.y);
        bar->setName(std::string("bar") + s.name);
        a.bar = add(bar);
    }
}

// Places the dishes and records in items_ the piece of each dish that can be dragged; the other
// pieces are scenery.
void SceneBermain03::addTable(const games::Placer& put) {
    put(pic("ForegroundBermain03MakanSahur.png"), 512, 128);
    put(pic("AyamPiring.png"), 180, 176);
    aliranAir_ = put(pic("AniTekoAir1.png"), 139, 85, 1);
    aliranAir_->setVisible(false);
    // The stream's animation runs from the start while the sprite is hidden, so dragJug only has
    // to show and hide it.
    aliranAir_->runAction(forever(games::numberedAnimation(pic("AniTekoAir"), {1, 2}, 0.2f)));
    aliranSusu_ = put(pic("AniTekoSusu1.png"), 859, 123, 1);
    aliranSusu_->setVisible(false);
    aliranSusu_->runAction(forever(games::numberedAnimation(pic("AniTekoSusu"), {1, 2}, 0.2f)));
    gelasAir_ = put(pic("GelasAir.png"), 161, 38);
    gelasAir_->setName("gelasAir");
    gelasSusu_ = put(pic("GelasSusu.png"), 855, 60);
    gelasSusu_->setName("gelasSusu");
    put(pic("NasiPiring.png"), 585, 162);
    put(pic("Nasi.png"), 586, 173);
    items_[Nasi] = put(pic("NasiAmbil.png"), 637, 183);
    put(pic("SupMangkuk.png"), 387, 176);
    items_[Sup] = put(pic("SupSendokAmbil.png"), 419, 209);
    put(pic("TelorDadarPiring.png"), 808, 174);
    const eng::Vec2 chicken[3] = {{209, 204}, {168, 195}, {191, 178}};
    const eng::Vec2 omelette[3] = {{779, 187}, {803, 163}, {841, 185}};
    for (int i = 0; i < 3; ++i) {
        // Each pass overwrites the entry, so the last piece placed is the one that can be taken:
        // the chicken at (191, 178) and the omelette at (841, 185), before the screen offset.
        // Reordering these arrays changes which piece moves.
        items_[Ayam] = put(pic("Ayam.png"), chicken[i].x, chicken[i].y);
        items_[TelorDadar] = put(pic("TelorDadar.png"), omelette[i].x, omelette[i].y);
    }
    for (eng::Vec2 at : {eng::Vec2{39, 205}, eng::Vec2{47, 198}, eng::Vec2{66, 194}})
        put(pic("TisuKuning.png"), at.x, at.y);
    for (eng::Vec2 at : {eng::Vec2{972, 205}, eng::Vec2{956, 200}, eng::Vec2{938, 193}})
        put(pic("TisuPink.png"), at.x, at.y);
    tekoAir_ = put(pic("TekoAir.png"), 71, 86);
    tekoAir_->setName("tekoAir");
    tekoSusu_ = put(pic("TekoSusu.png"), 951, 94);
    tekoSusu_->setName("tekoSusu");
    games::comeInside(tekoAir_);
    games::comeInside(tekoSusu_);
    // The homes are read after comeInside, so the jugs return to wherever that call has left them.
    tekoAirHome_ = tekoAir_->getPosition();
    tekoSusuHome_ = tekoSusu_->getPosition();
}

// Shuffling all five kinds and taking the first three gives three different fruits. The plate
// pictures belong to the place on the table and not to the kind of fruit.
void SceneBermain03::addFruit(const games::Placer& put) {
    // Fruit: three of the five kinds, a new choice every game.
    int kinds[5] = {0, 1, 2, 3, 4};
    GlobalVar::shuffle(kinds, 5);
    const char* const plates[3] = {"AnggurPiring.png", "MelonPiring.png", "MelonPiring.png"};
    for (int k = 0; k < 3; ++k) {
        // Remembered so that balloonPicture can show the fruit that really lies on this plate.
        jenisBuah[k] = kinds[k];
        const FruitKind& f = kFruits[kinds[k]];
        const FruitLayout l = layoutOf(kinds[k]);
        const eng::Vec2 o = kPlateAt[k];
        put(pic(plates[k]), o.x, o.y);
        auto piece = [&](const char* picture, int i) {
            return put(pic(picture), o.x + l.at[i].x, o.y + l.at[i].y);
        };
        piece(f.piece1, 0);
        eng::Sprite* b = piece(f.piece2, 1);
        b->setFlippedX(l.mirrorB);
        b->setVisible(!l.hideB);
        piece(f.taken, 4)->setVisible(!l.hideE);
        piece(f.taken, 3)->setVisible(!l.hideD);
        // Piece C is created last so that it lies over the other pieces. For papaya on the third
        // plate it stands at (703 + 20, 65 - 9) = (723, 56), before the screen offset.
        items_[Buah0 + k] = piece(f.taken, 2);
        items_[Buah0 + k]->setName("buah" + std::to_string(k));
    }
}

void SceneBermain03::addTouchAreas() {
    // Invisible touch areas over the dishes decide what a touch picks up; the ones over the plates
    // reach a little higher than the plates, where the food lies.
    const eng::Node* over[kAreas] = {nullptr, nullptr, nullptr,   nullptr,   nullptr,
                                     nullptr, nullptr, gelasAir_, gelasSusu_};
    const eng::Vec2 source[7] = {{180, 176},  {387, 176},  {585, 162}, {808, 174},
                                 kPlateAt[0], kPlateAt[1], kPlateAt[2]};
    // A dish gets an area of 150 by 100 centred 20 above its plate: for Nasi at (585, 162) that is
    // x 510 to 660 and y 132 to 232, plus the offset. A glass gets a strip 50 wide and as high as
    // its picture. The areas stay put when the items move.
    for (int i = 0; i < kAreas; ++i) {
        eng::Size size{150, 100};
        eng::Vec2 centre;
        if (over[i]) {
            size = {50, over[i]->getContentSize().height};
            centre = over[i]->getPosition();
        } else {
            centre = {source[i].x + offset_, source[i].y + 20};
        }
        auto area = eng::LayerColor::create({0, 0, 0, 0}, size);
        // Size and centre are turned into the lower left corner, which is the point a colour layer
        // is placed by.
        area->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
        areas_[i] = add(area, 10);
    }
}

// Blocks touches until afterOpening runs after 1 second. The two spoken hints follow at 2.0 and
// 4.9 seconds, when play has already begun.
void SceneBermain03::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    for (int who : {kCewek, kCowok}) {
        // The child sprites were created empty in addChildren and get their first picture here.
        anak_[who].sprite->initWithSpriteFrame(getSpriteFrameAniNormal(who));
        anak_[who].sprite->runAction(forever(getAnimateAniNormal(who)));
    }
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(1.0f), call([this] { vQuest1(); }),
                  delay(2.9f), call([this] { vQuest2(); })));
    frame::addNativeAd(this);
}

void SceneBermain03::afterOpening() {
    frozen = false;
    // The sister draws first, while the brother's request is still -1 and excludes nothing; his
    // draw then avoids hers.
    generateSoalCewek();
    generateSoalCowok();
}

void SceneBermain03::unfreeze() {
    frozen = false;
}

void SceneBermain03::vQuest1() {
    CustomVar::playVoiceSFX("game3tag2");
}

void SceneBermain03::vQuest2() {
    CustomVar::playVoiceSFX("game3tag3");
}

void SceneBermain03::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain03::playClosing() {
    // Result 1 needs more than 75 percent on the brother's bar: 15 right serves give 75 and result
    // 2, 16 give 80 and result 1. generateSoal applies the same limit, so both must change
    // together.
    GlobalVar::resultsType = kenyang(kCowok) <= 75 ? 2 : 1;
    games::closeGame(*this);
}

void SceneBermain03::afterClosing() {
    games::leaveCommon(*this);
}

float SceneBermain03::kenyang(int who) const {
    return anak_[who == kCowok ? kCowok : kCewek].bar->getPercentage();
}

// Gives null for a request outside 0 to 8, which includes the -1 that soal holds before the first
// draw.
eng::Sprite* SceneBermain03::itemOfRequest(int request) const {
    return request >= 0 && request < 9 ? items_[kAreaOfRequest[request]] : nullptr;
}

// Requests 0, 4 and 6 mean the first, second and third fruit plate, so their picture depends on
// this game's shuffle. The drinks show the filling without the glass. Request 8 falls into the
// default.
std::string SceneBermain03::balloonPicture(int request) const {
    switch (request) {
        case 0:
            return pic(kFruits[jenisBuah[0]].piece2);
        case 1:
            return pic("Ayam.png");
        case 2:
            return pic("GelasAirIsi.png");
        case 3:
            return pic("GelasSusuIsi.png");
        case 4:
            return pic(kFruits[jenisBuah[1]].piece2);
        case 5:
            return pic("Nasi.png");
        case 6:
            return pic(kFruits[jenisBuah[2]].piece2);
        case 7:
            return pic("SupMangkuk.png");
        default:
            return pic("TelorDadar.png");
    }
}

// --- requests ------------------------------------------------------------------------------------

void SceneBermain03::generateSoalCewek() {
    generateSoal(kCewek);
}

void SceneBermain03::generateSoalCowok() {
    generateSoal(kCowok);
}

// Counts the request first, then either draws a new one or finishes the child. The counter goes up
// after wrong serves too, so each child gets twenty tries and not twenty right answers.
void SceneBermain03::generateSoal(int who) {
    const int other = who == kCowok ? kCewek : kCowok;
    Anak& a = anak_[who];
    // Ends the eating animation or the cross picture left by serve before the idle loop starts
    // again.
    a.sprite->stopAllActions();
    a.sprite->setSpriteFrame(getSpriteFrameAniNormal(who));
    a.sprite->runAction(forever(getAnimateAniNormal(who)));

    // The 21st call finds the child done and shows no balloon, so later drops on this child are
    // refused. If the other child still has requests, play goes on for that one alone.
    if (++jumlahSoal[who] > kRequests) {
        // This child is done; the later of the two closes the game.
        if (jumlahSoal[other] > kRequests) {
            const int result = kenyang(kCowok) <= 75 ? 2 : 1;
            if (who == kCowok) {
                // Clears what is still running on the layer. It stands before endGame so that it
                // cannot cancel anything endGame starts here.
                stopAllActions();
                games::endGame(*this, result, 1.5f);
            } else {
                games::endGame(*this, result, 0.5f);
            }
        }
        return;
    }

    // Never the other child's request, never the same twice in a row.
    int request;
    // At most two of the nine numbers are ruled out, so the loop always finds one. A finished
    // child's last request stays in soal and remains ruled out for the other.
    do {
        request = GlobalVar::getRandom(0, 8);
    } while (request == soal[other] || request == soalSebelum[who]);
    soal[who] = request;

    a.balloon->runAction(backOut(scaleTo(0.5f, 1)));
    OrvikRes::initSprite(a.balloonItem, balloonPicture(request).c_str());
    a.balloonItem->runAction(backOut(scaleTo(0.5f, 1)));
    // The child carries the request plus 1, the same numbering as kItemTag: for request 5 the
    // child's tag is 6, which matches the tag 6 of the Nasi item.
    a.sprite->setTag(request + 1);
    soalSebelum[who] = request;
    tagItems();
}

void SceneBermain03::tagItems() {
    for (int i = 0; i < kAreas; ++i) items_[i]->setTag(kItemTag[i]);
}

// --- touches -------------------------------------------------------------------------------------

int SceneBermain03::firstAreaAt(eng::Vec2 p) const {
    for (int i = 0; i < kAreas; ++i)
        if (areas_[i]->getBoundingBox().containsPoint(p)) return i;
    return -1;
}

// Jugs are tested before the dish areas. Apart from the frozen state the touch is accepted even
// when nothing is picked up, so that onTouchEnded still comes and hides the hint.
bool SceneBermain03::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();

    if (games::hitIdle(tekoAir_, p)) {
        OrvikAudio::playEffect("sfx/touch", false);
        dragTekoAir = true;
        sibukTuang = true;
    } else if (games::hitIdle(tekoSusu_, p)) {
        OrvikAudio::playEffect("sfx/touch", false);
        dragTekoSusu = true;
        sibukTuang = true;
    }
    // The delayed calls from serve work on item_ and areaItem as they stand when they run, so
    // choosing another item before the current one is at rest would redirect them. sibukTuang
    // likewise keeps a glass from being taken while its jug is still pouring.
    if (dragTekoAir || dragTekoSusu || item_->isRunningAnyAction() || sibukTuang) return true;

    const int area = firstAreaAt(p);
    if (area < 0) return true;
    OrvikAudio::playEffect("sfx/touch", false);
    item_ = items_[area];
    // Read while the item lies at rest, since serve and onTouchEnded send it back to exactly this
    // point.
    returnPoint_ = item_->getPosition();
    areaItem = area;
    if (area == GelasAir || area == GelasSusu) {
        const bool full = area == GelasAir ? gelasAirPenuh : gelasSusuPenuh;
        if (full) {
            dragItem = true;
        } else {
            // An empty glass becomes the current item, but dragItem stays false, so it does not
            // follow the finger.
            showPouringHint(area == GelasAir);
        }
    } else {
        dragItem = true;
    }
    return true;
}

// The hand shows how the jug goes to the empty glass, again and again while the finger stays.
void SceneBermain03::showPouringHint(bool water) {
    eng::Vec2 start, target;
    if (water) {
        start = tekoAir_->getPosition() + eng::Vec2{20, -40};
        target = gelasAir_->getPosition() + eng::Vec2{30, -30};
    } else {
        start = tekoSusu_->getPosition() + eng::Vec2{-40, -20};
        target = gelasSusu_->getPosition() + eng::Vec2{-30, -30};
    }
    // An earlier hint may have been stopped halfway through a move or a fade, so position,
    // visibility and opacity are all set afresh before the loop starts.
    hand_->stopAllActions();
    hand_->setFlippedX(!water);
    hand_->setPosition(start);
    hand_->setVisible(true);
    hand_->setOpacity(225);
    hand_->runAction(forever(seq(moveTo(0.7f, target), fadeOut(0.2f), place(start), fadeIn(0.2f))));
}

void SceneBermain03::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen) return;
    const eng::Vec2 p = touch->getLocation();
    if (dragTekoAir) {
        dragJug(true, p);
    } else if (dragTekoSusu) {
        dragJug(false, p);
    } else if (dragItem) {
        item_->setPosition(p);
        item_->setLocalZOrder(5);
    }
}

// Moves the jug with the finger and, on the first contact with its empty glass, takes it out of
// the player's hand and lets the rest run as actions. A full glass is never poured into again, and
// the jug then simply follows the finger.
void SceneBermain03::dragJug(bool water, eng::Vec2 p) {
    eng::Sprite* jug = water ? tekoAir_ : tekoSusu_;
    eng::Sprite* glass = water ? gelasAir_ : gelasSusu_;
    bool& full = water ? gelasAirPenuh : gelasSusuPenuh;
    jug->setPosition(p);
    jug->setLocalZOrder(5);
    if (full || !jug->getBoundingBox().intersects(glass->getBoundingBox())) {
        tuang = false;
        return;
    }
    // Over its empty glass: the jug tips, the drink runs in, the jug goes home.
    tuang = true;
    // Set at the start of the pouring, not at its end. With the drag flag cleared next to it,
    // further finger moves cannot start a second pouring and lifting the finger does not send the
    // jug home twice.
    full = true;
    (water ? dragTekoAir : dragTekoSusu) = false;
    kodeZOrder = water ? 1 : 2;
    OrvikAudio::playEffect("sfx/tuang2", false);
    // The running time in seconds, shared by the filling, the visible stream and the jug's pause,
    // so that all three stay in step. With tipping, righting and the way home the water jug needs
    // 0.5 + 0.5 + 0.5 + 0.2 = 1.7 seconds, the milk jug 2.0.
    const float fill = water ? 0.5f : 0.8f;
    jug->setPosition(glass->getPosition() + (water ? eng::Vec2{-70, 100} : eng::Vec2{96, 100}));
    (water ? isiAir_ : isiSusu_)->runAction(seq(delay(0.5f), eng::act::progressTo(fill, 100)));
    (water ? aliranAir_ : aliranSusu_)->runAction(seq(delay(0.5f), show(), delay(fill), hide()));
    jug->runAction(seq(rotateTo(0.5f, water ? 50 : -60), delay(fill), rotateTo(0.5f, 0),
                       moveTo(0.2f, water ? tekoAirHome_ : tekoSusuHome_), call([this] { gantiZOrder(); }),
                       call([this] { bTuangFinish(); })));
}

// Handles a jug let go before it poured, or an item dropped on a child or elsewhere. After a
// pouring both jug flags are already false, so nothing more happens to the jug here.
void SceneBermain03::onTouchEnded(eng::Touch*, eng::Event*) {
    if (frozen) return;
    games::hideHint(hand_);
    if (dragTekoAir || dragTekoSusu) {
        const bool water = dragTekoAir;
        OrvikAudio::playEffect("sfx/bendabalik", false);
        kodeZOrder = water ? 1 : 2;
        (water ? tekoAir_ : tekoSusu_)
            ->runAction(seq(moveTo(0.5f, water ? tekoAirHome_ : tekoSusuHome_),
                            call([this] { gantiZOrder(); }), call([this] { bTuangFinish(); })));
        dragTekoAir = dragTekoSusu = false;
    } else if (dragItem) {
        int who = -1;
        // The sister is tested first and the loop stops at the first match, so one drop serves one
        // child at most. The balloon must stand at full size, which refuses a child who is
        // finished or still reacting; the item then goes back and no request is used up.
        for (int w : {kCewek, kCowok}) {
            const Anak& a = anak_[w];
            if (a.sprite->getBoundingBox().intersects(item_->getBoundingBox()) &&
                std::abs(a.balloon->getScale() - 1) < 0.001f) {
                who = w;
                break;
            }
        }
        if (who < 0) {
            OrvikAudio::playEffect("sfx/bendabalik", false);
            item_->runAction(moveTo(1.0f, returnPoint_));
        } else {
            serve(who);
        }
    }
    dragItem = false;
}

// Closes the request, then plays either the cross or the eating reaction and schedules the next
// request. Needs item_, areaItem and returnPoint_ as onTouchBegan left them.
void SceneBermain03::serve(int who) {
    Anak& a = anak_[who];
    const bool boy = who == kCowok;
    kodeZOrder = 3;
    // Hidden at once rather than shrunk, so that the same request cannot be served a second time
    // during the reaction.
    a.balloon->setScale(0);
    a.balloonItem->setScale(0);
    // Runs after serve has returned, so it holds its own copy of boy and does not refer to the
    // local variables.
    auto next = [this, boy] {
        if (boy) {
            generateSoalCowok();
        } else {
            generateSoalCewek();
        }
    };

    // Both tags are the request number plus 1. A full glass given to the wrong child stays full,
    // because the flags are cleared only further down.
    if (item_->getTag() != a.sprite->getTag()) {
        // Not what the child asked for: back it goes, and the request is used up.
        item_->runAction(moveTo(0.5f, returnPoint_));
        a.sprite->stopAllActions();
        a.sprite->setSpriteFrame(getSpriteFrameAniSedih(who));
        OrvikAudio::playEffect(boy ? "sfx/marah10" : "sfx/marah8", false);
        frame::afterDelay(this, 0.7f, next);
        return;
    }

    const eng::Vec2 body = a.body->getPosition();
    const char* eat = boy ? "sfx/cowok_makan1" : "sfx/cewek_makan1";
    if (areaItem == GelasAir || areaItem == GelasSusu) {
        const bool water = areaItem == GelasAir;
        OrvikAudio::playEffect(boy ? "sfx/cowok_minum" : "sfx/cewek_minum", false);
        (water ? gelasAirPenuh : gelasSusuPenuh) = false;
        item_->setPosition(body + eng::Vec2{0, water ? 30.0f : 20.0f});
        // The glass stays with the child for 1.2 seconds, while the layer's own sequence empties
        // it in two steps at 0.1 and 0.2 seconds. The flag above is already false, so the glass
        // must be poured again before it can be dragged.
        item_->runAction(seq(delay(1.2f), moveTo(0.5f, returnPoint_), call([this] { gantiZOrder(); })));
        runAction(seq(delay(0.1f), call([this] { animKosong(); }), delay(0.1f),
                      call([this] { animKosong(); }), delay(0.1f)));
    } else if (areaItem == Sup || areaItem == Nasi) {
        OrvikAudio::playEffect(eat, false);
        item_->setPosition(body + eng::Vec2{20, 58});
        // The empty spoon appears after 0.2 seconds, travels back from 0.3 to 0.8, and is filled
        // again only on arrival.
        item_->runAction(seq(delay(0.2f), call([this] { gantiGambar(); }), delay(0.1f),
                             moveTo(0.5f, returnPoint_), call([this] { gantiGambarUtuh(); }),
                             call([this] { gantiZOrder(); })));
    } else {
        // Eaten up; a new piece lies on the plate at once.
        OrvikAudio::playEffect(eat, false);
        item_->setPosition(body + eng::Vec2{0, 50});
        // One sprite plays both the eaten and the new piece. It fades out before it regains its
        // size, otherwise it would show up again in front of the child; the jump back to the plate
        // happens while it is invisible.
        item_->runAction(seq(scaleTo(0.2f, 0), fadeOut(0.1f), scaleTo(0.1f, 1), place(returnPoint_),
                             fadeIn(0.2f), call([this] { gantiZOrder(); })));
    }
    a.sprite->stopAllActions();
    a.sprite->setSpriteFrame(getSpriteFrameAniMakan(who));
    a.sprite->runAction(getAnimateAniMakan(who));
    const float v = a.bar->getPercentage();
    // Twenty requests at 5 percent each reach 100 at most, so the sum needs no upper limit. The
    // bar is full-stepped after 0.2 seconds, long before the next serve reads it.
    a.bar->runAction(eng::act::progressFromTo(0.2f, v, v + 5));
    // Longer than the slowest way home of an item, the glass with 1.7 seconds, so the item is back
    // before the next balloon opens.
    frame::afterDelay(this, 2.5f, next);
}

// --- call-backs of the actions -------------------------------------------------------------------

void SceneBermain03::gantiZOrder() {
    switch (kodeZOrder) {
        case 1:
            tekoAir_->setLocalZOrder(0);
            break;
        case 2:
            tekoSusu_->setLocalZOrder(0);
            break;
        case 3:
            item_->setLocalZOrder(0);
            break;
        default:
            break;
    }
}

// Lets dishes and glasses be picked up again; both ways home of a jug, after pouring and after an
// early release, end with this call.
void SceneBermain03::bTuangFinish() {
    sibukTuang = false;
}

void SceneBermain03::gantiGambar() {
    OrvikRes::initSprite(item_, pic("SendokKosong.png").c_str());
}

void SceneBermain03::gantiGambarUtuh() {
    // Relies on areaItem still naming the served dish, which holds because item_ is busy until the
    // sequence ends.
    OrvikRes::initSprite(item_, pic(areaItem == Sup ? "SupSendokAmbil.png" : "NasiAmbil.png").c_str());
}

void SceneBermain03::animKosong() {
    eng::ProgressTimer* content = areaItem == GelasSusu ? isiSusu_ : isiAir_;
    // Called twice per drink: 100, then 50, then 0. The lower limit keeps the bar from going below
    // empty.
    content->setPercentage(std::max(0.0f, content->getPercentage() - 50));
}

// --- pictures of the children ----------------------------------------------------------------------

eng::Ref<eng::SpriteFrame> SceneBermain03::getSpriteFrameAniNormal(int who) {
    return games::stillFrame(stem(who) + "1.png");
}

eng::Ref<eng::Animate> SceneBermain03::getAnimateAniNormal(int who) {
    // Both lists have twelve steps, but picture 2 comes at step 8 for the brother and step 4 for
    // the sister, so the two do not move as one; only step 12 is common.
    if (who == kCowok) return games::numberedAnimation(stem(who), {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2}, 0.2f);
    return games::numberedAnimation(stem(who), {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2}, 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain03::getSpriteFrameAniMakan(int who) {
    return games::stillFrame(stem(who) + "3.png");
}

eng::Ref<eng::Animate> SceneBermain03::getAnimateAniMakan(int who) {
    // Played once, not in a loop: it starts and ends on picture 3, the same one serve sets as the
    // still frame, and generateSoal then returns the child to the idle loop.
    return games::numberedAnimation(stem(who), {3, 5, 6, 5, 6, 5, 6, 5, 6, 3}, 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain03::getSpriteFrameAniSedih(int who) {
    return games::stillFrame(stem(who) + "4.png");
}
