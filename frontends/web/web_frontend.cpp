#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include "engine/core/application.h"
#include "engine/core/trace.h"
#include "frontends/salon/script.h"

EM_JS(void, js_trace_line, (const char* line), { Module.salonTraceLine(UTF8ToString(line)); });
EM_JS(void, js_persist_settings, (), { Module.salonPersist(); });
EM_JS(void, js_open_url, (const char* url), { Module.salonOpenUrl(UTF8ToString(url)); });
EM_JS(void, js_share_picture, (const char* path), { Module.salonShare(UTF8ToString(path)); });

namespace {
PlayerSession::StandIns standIns(const Options& o) {
    return o.headless ? PlayerSession::StandIns::Scripted : PlayerSession::StandIns::Live;
}
}  // namespace

WebFrontend::TraceSink::TraceSink(bool toPage) {
    engine::trace::setSink([this, toPage](const engine::trace::Event& e) {
        if (e.value("type", "") == "store") saved_ = true;
        if (toPage) js_trace_line(engine::trace::toJsonLine(e).c_str());
    });
}

WebFrontend::TraceSink::~TraceSink() { engine::trace::setSink(nullptr); }

bool WebFrontend::TraceSink::takeSaved() {
    bool saved = saved_;
    saved_ = false;
    return saved;
}

WebFrontend::WebFrontend(const Options& options)
    : audio_(options.assets), trace_(options.headless), player_(options, &audio_, false, standIns(options)) {
    engine::Application::setUrlOpener([](const std::string& url) {
        js_open_url(url.c_str());
        return true;
    });
    player_.host().activity().setViewer([](const std::string& path) { js_share_picture(path.c_str()); });
    // The launch may also have set a damaged settings file aside: persisted either way.
    trace_.takeSaved();
    js_persist_settings();
}

void WebFrontend::persistIfSaved() {
    if (trace_.takeSaved()) js_persist_settings();
}

void WebFrontend::step(int n) {
    for (int i = 0; i < n && !player_.ended(); ++i) player_.step();
    persistIfSaved();
}

bool WebFrontend::command(const std::string& line, std::string& error) {
    ScriptError e{};
    auto commands = parseScript(line, e);
    if (!commands) {
        error = e.message;
        return false;
    }
    for (const ScriptCommand& c : *commands) player_.command(c);
    persistIfSaved();
    return true;
}

int WebFrontend::compose() {
    rects_.clear();
    if (player_.background()) return 0;
    const auto& damage = player_.compose();
    const engine::Canvas& screen = player_.screen();
    size_t bytes = 0;
    for (const auto& r : damage) bytes += size_t(r.x1 - r.x0) * size_t(r.y1 - r.y0) * 4;
    rgba_.resize(bytes);
    size_t at = 0;
    for (const auto& r : damage) {
        rects_.insert(rects_.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, int32_t(at)});
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                // Premultiplied ARGB to the canvas's straight RGBA.
                uint32_t p = screen.at(x, y);
                uint32_t a = p >> 24, red = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                if (a != 0 && a != 255) {
                    red = (red * 255 + a / 2) / a;
                    g = (g * 255 + a / 2) / a;
                    b = (b * 255 + a / 2) / a;
                }
                rgba_[at++] = uint8_t(red);
                rgba_[at++] = uint8_t(g);
                rgba_[at++] = uint8_t(b);
                rgba_[at++] = uint8_t(a);
            }
        }
    }
    return int(damage.size());
}
