/*
 * Binds four registry keys to static createScene functions. Only function addresses are passed, so
 * no scene is built until a caller invokes one of the factories.
 */
#include "game/register_scenes.h"

#include "app/scene_registry.h"
#include "dressup/dressupview.h"
#include "makeup/makeupview.h"
#include "menus/loading_add.h"
#include "spa/Spa_View.h"

void registerScenes() {
    scene_registry::set(RegisteredScene::Spa, &Spa_View::createScene);
    scene_registry::set(RegisteredScene::Makeup, &makeupview::createScene);
    scene_registry::set(RegisteredScene::DressUp, &dressupview::createScene);
    scene_registry::set(RegisteredScene::LoadingScreen, &loading_add::createScene);
}
