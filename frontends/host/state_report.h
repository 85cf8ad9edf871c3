// What the driver reports about the game: the `state` event (scene, every shared game
// variable, both selection maps, the settings store, the dispatcher switch) and the
// `node` events of the `tree` command.
#pragma once

#include "engine/core/trace.h"

namespace engine {
class Node;
}

engine::trace::Event gameStateEvent();
// Emits one `node` event per node under `root`, depth first.
void emitTree(engine::Node* root);
