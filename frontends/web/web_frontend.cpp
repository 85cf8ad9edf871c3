/*
 * Joins the player's session to the page. step() and command() advance the game, and compose()
 * packs the changed rectangles as RGBA bytes for the page to read through rects() and pixels().
 * Both buffers are reused, so their contents hold only until the next compose(). The trace sink
 * flags settings saves, and persistIfSaved() then asks the page to persist once, however many
 * saves one call made.
 */
#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/application.h"
#include "engine/core/trace.h"
#include "frontends/host/script.h"

EM_JS(void, js_trace_line, (const char* line), { Module.salonTraceLine(UTF8ToString(line)); });
EM_JS(void, js_persist_settings, (), { Module.salonPersist(); });
EM_JS(void, js_open_url, (const char* url), { Module.salonOpenUrl(UTF8ToString(url)); });
EM_JS(void, js_share_picture, (const char* path), { Module.salonShare(UTF8ToString(path)); });

namespace {
// One premultiplied ARGB pixel to the canvas's straight RGBA bytes.
void toStraightRgba(uint32_t p, uint8_t* out) {
    uint32_t a = p >> 24, red = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    // Dividing by alpha undoes the premultiplication, and adding a / 2 rounds to the nearest
    // value. With alpha 128, a red of 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 must be left
    // out, as it would divide by zero, and at 255 the colours are already straight.
    if (a != 0 && a != 255) {
        red = (red * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    out[0] = uint8_t(red);
    out[1] = uint8_t(g);
    out[2] = uint8_t(b);
    out[3] = uint8_t(a);
}

// A row of them. Clear and opaque pixels (nearly all of a screen) only swap red and blue, four
// at a time.
void toStraightRgba(const uint32_t* in, int n, uint8_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u)), redBlue = _mm_set1_epi32(0x00ff00ff);
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i a = _mm_and_si128(p, alpha);
        // Each pixel's lane is all ones where its alpha is 0 or 255. The mask below is 0xffff only
        // if that holds for all four; one translucent pixel sends the whole group through the
        // single-pixel version.
        const __m128i plain =
            _mm_or_si128(_mm_cmpeq_epi32(a, alpha), _mm_cmpeq_epi32(a, _mm_setzero_si128()));
        if (_mm_movemask_epi8(plain) != 0xffff) {
            for (int i = x; i < x + 4; ++i) toStraightRgba(in[i], out + 4 * i);
            continue;
        }
        // A R G B (bytes B G R A in memory) to bytes R G B A: red and blue change places.
        const __m128i swapped =
            _mm_and_si128(_mm_or_si128(_mm_srli_epi32(p, 16), _mm_slli_epi32(p, 16)), redBlue);
        // Alpha and green stay in place and the swapped pair fills the gaps: 0xff112233 becomes
        // 0xff332211, stored low byte first as 11 22 33 ff.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         _mm_or_si128(_mm_andnot_si128(redBlue, p), swapped));
    }
#endif
    // The last one to three pixels, or the whole row in a build without SSE2.
    for (; x < n; ++x) toStraightRgba(in[x], out + 4 * x);
}

PlayerSession::StandIns standIns(const Options& o) {
    return o.headless ? PlayerSession::StandIns::Scripted : PlayerSession::StandIns::Live;
}
}  // namespace

WebFrontend::TraceSink::TraceSink(bool toPage) {
    engine::trace::setSink([this, toPage](const engine::trace::Event& e) {
        // An event without a type reads as an empty string here and is not counted as a save.
        if (e.value("type", "") == "store") saved_ = true;
        if (toPage) js_trace_line(engine::trace::toJsonLine(e).c_str());
    });
}

WebFrontend::TraceSink::~TraceSink() {
    engine::trace::setSink(nullptr);
}

// Reading clears the flag, so a save is persisted once and not again after every later step.
bool WebFrontend::TraceSink::takeSaved() {
    bool saved = saved_;
    saved_ = false;
    return saved;
}

// The class declares audio, trace and player in this order, and needs it: the sink must be in
// place before the player launches the game, or saves made by the launch would go unnoticed.
WebFrontend::WebFrontend(const Options& options)
    : audio_(options.assets), trace_(options.headless), player_(options, &audio_, false, standIns(options)) {
    engine::Application::setUrlOpener([](const std::string& url) {
        js_open_url(url.c_str());
        return true;
    });
    player_.host().activity().setViewer([](const std::string& path) { js_share_picture(path.c_str()); });
    // The launch may also have set a damaged settings file aside: persisted either way.
    trace_.takeSaved();
    // Persisted whatever the flag said. The flag was cleared just before, so the first step does
    // not persist the same settings again.
    js_persist_settings();
}

void WebFrontend::persistIfSaved() {
    if (trace_.takeSaved()) js_persist_settings();
}

void WebFrontend::step(int n) {
    for (int i = 0; i < n && !player_.ended(); ++i) player_.step();
    // Also picks up a save noted since the last check, such as one made while handling input.
    persistIfSaved();
}

bool WebFrontend::command(const std::string& line, std::string& error) {
    ScriptError e{};
    auto commands = parseScript(line, e);
    // The whole text is parsed before any command runs, so a refused line changes nothing in the
    // game.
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
    // No rectangles are reported in the background, and the pixel buffer keeps its old contents.
    if (player_.background()) return 0;
    const auto& damage = player_.compose();
    const engine::Canvas& screen = player_.screen();
    size_t bytes = 0;
    // Summed first so that the buffer is sized once for all rectangles. One of 10 by 4 and one of
    // 5 by 2 take 160 + 40 = 200 bytes, and the second starts at offset 160.
    for (const auto& r : damage) bytes += size_t(r.x1 - r.x0) * size_t(r.y1 - r.y0) * 4;
    rgba_.resize(bytes);
    size_t at = 0;
    for (const auto& r : damage) {
        rects_.insert(rects_.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, int32_t(at)});
        for (int y = r.y0; y < r.y1; ++y) {
            // Source rows lie a full screen width apart, while the output rows follow each other
            // without gaps.
            toStraightRgba(screen.pixels.data() + size_t(y) * size_t(screen.width) + size_t(r.x0),
                           r.x1 - r.x0, &rgba_[at]);
            at += size_t(r.x1 - r.x0) * 4;
        }
    }
    return int(damage.size());
}
