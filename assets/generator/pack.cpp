/*
 * Stores recipes by name, keeping the first and throwing when a name repeats; pictures become
 * recipes that write a PNG and take the same path.
 */
#include "assets/generator/pack.h"

#include <stdexcept>

namespace gen {

void Pack::add(const std::string& name, Recipe recipe) {
    if (!recipes_.emplace(name, std::move(recipe)).second) {
        throw std::logic_error("two recipes for " + name);
    }
}

void Pack::image(const std::string& name, Picture picture) {
    add(name, [picture = std::move(picture)](const Toolbox&, const std::filesystem::path& out) {
        writePng(picture, out);
    });
}

}  // namespace gen
