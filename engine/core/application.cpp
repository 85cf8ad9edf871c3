/*
 * Holds the process-wide application pointer and the URL opener, which openURL() calls after
 * tracing the address.
 */
#include "engine/core/application.h"

#include "engine/core/trace.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
std::function<bool(const std::string&)> g_opener;
}  // namespace

Application::Application() {
    g_instance = this;
}

Application::~Application() {
    // An older instance destroyed after a newer one was constructed must not clear the newer one's
    // registration.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

bool Application::openURL(const std::string& url) {
    trace::emit("url", {{"address", url}});
    return g_opener ? g_opener(url) : false;
}

void Application::setUrlOpener(std::function<bool(const std::string&)> opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
