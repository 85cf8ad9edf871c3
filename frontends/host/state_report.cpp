/*
 * Reads the running game into trace events. gameStateEvent() gathers the shared variables, both
 * maps, the settings and the audio and director status into one event and returns it for the
 * caller to emit. emitTree() emits directly, with emitNode() calling itself for the children and
 * passing down the path that identifies each node.
 */
#include "frontends/host/state_report.h"

#include <map>
#include <string>

#include "app_base/game_state.h"
#include "bridge/BridgeClass.h"
#include "engine/core/action.h"
#include "engine/core/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"

namespace {
double traced(float v) {
    return engine::trace::real(v);
}

// Copying into a std::map first means the keys are added in ascending order, whatever order the
// source map iterates in. Every value is reported as an integer.
engine::trace::Event mapJson(const engine::ValueMap& m) {
    std::map<std::string, int> sorted;
    for (auto& [k, v] : m) sorted[k] = v.asInt();
    engine::trace::Event e = engine::trace::Event::object();
    for (auto& [k, v] : sorted) e[k] = v;
    return e;
}

// With no scene running the name is an empty string, so the field is still present.
std::string sceneClass(engine::Scene* scene) {
    return scene ? scene->layerClassName() : "";
}

// Emits the node before its children. Paths are built from child indexes: the root is "/", its
// third child "/2" and that child's first child "/2/0". They follow the order of the children, so
// reordering siblings changes the paths of everything below them.
void emitNode(engine::Node* n, const std::string& path) {
    engine::Size cs = n->getContentSize();
    // The content rectangle starts at 0,0 in the node's own space and is carried into world space,
    // so box reflects the parents' transforms too, while x and y below are the node's own
    // position.
    engine::Rect box = n->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, cs.width, cs.height));
    std::string image = n->shownImage();
    // Null for a node that is not a sprite, which makes flip_x false for it.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
    engine::trace::emit(
        "node",
        {{"path", path},
         {"class", n->className()},
         {"image", image.empty() ? engine::trace::Event(nullptr) : engine::trace::Event(image)},
         {"name", n->getName()},
         {"member", n->getMemberName().empty() ? engine::trace::Event(nullptr)
                                               : engine::trace::Event(n->getMemberName())},
         {"tag", n->getTag()},
         {"x", traced(n->getPositionX())},
         {"y", traced(n->getPositionY())},
         {"z", n->getLocalZOrder()},
         {"scale_x", traced(n->getScaleX())},
         {"scale_y", traced(n->getScaleY())},
         {"rotation", traced(n->getRotation())},
         {"opacity", n->getOpacity()},
         {"flip_x", sprite && sprite->isFlippedX()},
         {"visible", n->isVisible()},
         {"shown", n->isShown()},
         {"actions", n->getNumberOfRunningActions()},
         {"box",
          {traced(box.origin.x), traced(box.origin.y), traced(box.size.width), traced(box.size.height)}}});
    const auto& kids = n->getChildren();
    // The root's path is already a slash, so it is dropped here; otherwise the first child would
    // be "//0" instead of "/0".
    std::string prefix = path == "/" ? "" : path;
    for (size_t i = 0; i < kids.size(); ++i) emitNode(kids[i].get(), prefix + "/" + std::to_string(i));
}
}  // namespace

engine::trace::Event gameStateEvent() {
    auto& director = engine::Director::getInstance();
    engine::trace::Event store = engine::trace::Event::object();
    // Booleans are picked out first so that they appear as true or false. Anything else is read as
    // an int, and std::get throws if an entry holds another type. The settings go into an object
    // of their own, so their keys cannot clash with the fields below.
    for (auto& [k, v] : engine::SettingsStore::getInstance().entries()) {
        if (std::holds_alternative<bool>(v))
            store[k] = std::get<bool>(v);
        else
            store[k] = std::get<int>(v);
    }
    // The three setting_ pointers are reported only as set or not set.
    return {{"scene", sceneClass(director.getCurrentScene())},
            {"isIphon5", isIphon5},
            {"isIphon4", isIphon4},
            {"ScaleXY", traced(ScaleXY)},
            {"heightY", traced(heightY)},
            {"levelNo", levelNo},
            {"isSound", isSound},
            {"whichCurrenLevel", whichCurrenLevel},
            {"how_open", how_open},
            {"isSpa", isSpa},
            {"isMackupArebik", isMackupArebik},
            {"isDressUpArebik", isDressUpArebik},
            {"adShown", adShown},
            {"BridgeClass::isAdShowing", BridgeClass::isAdShowing},
            {"setting_Spa", setting_Spa != nullptr},
            {"setting_makeupview", setting_makeupview != nullptr},
            {"setting_dressupview", setting_dressupview != nullptr},
            {"mackup_values", mapJson(mackup_values)},
            {"dreesup_values", mapJson(dreesup_values)},
            {"store", store},
            {"dispatcher", director.getEventDispatcher().isEnabled()},
            {"music_volume", traced(engine::AudioEngine::getInstance().getBackgroundMusicVolume())},
            {"effects_volume", traced(engine::AudioEngine::getInstance().getEffectsVolume())},
            {"music_playing", engine::AudioEngine::getInstance().isBackgroundMusicPlaying()},
            {"animating", director.isAnimating()},
            {"win_size", {director.getWinSize().width, director.getWinSize().height}}};
}

// A null root emits nothing, so the tree command is silent when there is no current scene.
void emitTree(engine::Node* root) {
    if (root) emitNode(root, "/");
}
