// The title and loading screens, the activity selection and the settings panel: backgrounds,
// the title, buttons, arrows, the three activity cards, the progress bar and the font.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "assets/generator/figure.h"
#include "assets/generator/makeup_props.h"
#include "assets/generator/pack.h"
#include "assets/generator/scenes.h"
#include "assets/generator/ui.h"

namespace gen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kWhite = hex(0xffffff);
const Rgba kPurpleLine = hex(0x6a2a8a);

// Paints the whole 768 by 1024 page with y growing upwards, so the top colour sits at y = 1024.
// The scattered shapes take place and size from noise() on seed to seed + 6, so pages need bases
// at least seven apart to avoid sharing a series; the callers use 101 and 201.
void dreamyBackground(cairo_t* cr, Rgba top, Rgba bottom, unsigned seed) {
    cairo_rectangle(cr, 0, 0, 768, 1024);
    linearSource(cr, {0, 1024}, {0, 0}, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        const Point p{noise(seed, unsigned(i)) * 768, noise(seed + 1, unsigned(i)) * 1024};
        glow(cr, p, 40 + 90 * noise(seed + 2, unsigned(i)), hex(0xffffff, 0.35));
    }
    for (int i = 0; i < 22; ++i) {
        const Point p{noise(seed + 3, unsigned(i)) * 768, noise(seed + 4, unsigned(i)) * 1024};
        if (i % 2)
            heartPath(cr, p, 18 + 16 * noise(seed + 5, unsigned(i)));
        else
            starPath(cr, p, 12 + 10 * noise(seed + 5, unsigned(i)), 5, 5);
        fillWith(cr, hex(0xffffff, 0.45));
    }
    sparkles(cr, {384, 512}, 768, 1024, 40, hex(0xffffff, 0.8), seed + 6, 6);
}

void titleBanner(cairo_t* cr) {
    // The ribbon ends go first because the banner must cover their inner edge: they start 240 from
    // the middle and reach 298, while the plate drawn next ends at 270, which leaves 28 showing on
    // each side.
    for (int side : kSides) {
        polygonPath(cr, {{side * 250.0, -40},
                         {side * 298.0, -70},
                         {side * 278.0, -20},
                         {side * 298.0, 24},
                         {side * 240.0, 10}});
        outline(cr, hex(0xc04a9a), kPurpleLine, 4);
    }
    // This dark plate spans y -91 to 79 and the pink one over it -82 to 82, so it shows 9 at the
    // bottom, 4 at each side and nothing on top, which reads as thickness.
    roundRectPath(cr, {0, -6}, 540, 170, 60);
    fillWith(cr, kPurpleLine);
    roundRectPath(cr, {0, 0}, 532, 164, 58);
    linearSource(cr, {0, 82}, {0, -82}, {{0, hex(0xffb0dc)}, {1, hex(0xf0509a)}});
    cairo_fill(cr);
    roundRectPath(cr, {0, 0}, 510, 142, 48);
    strokeWith(cr, hex(0xffffff, 0.7), 4);
    label(cr, "BEAUTY", {0, 30}, 66, kWhite, kPurpleLine, 10);
    label(cr, "SALON", {0, -40}, 54, hex(0xfff27a), kPurpleLine, 9);
    starPath(cr, {0, 96}, 20, 8, 5);
    outline(cr, hex(0xffe040), hex(0xb08000), 3);
    sparkles(cr, {0, 0}, 560, 190, 10, kWhite, 17, 9);
}

// Each wedge is half as wide as its share of the circle, so rays and gaps are equal: with a count
// of 16, a ray takes 11.25 degrees and so does the gap after it. The wedges form one path and are
// filled once with one gradient.
void rays(cairo_t* cr, double radius, int count, Rgba colour) {
    for (int i = 0; i < count; ++i) {
        const double a0 = 2 * kPi * i / count, a1 = a0 + kPi / count;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, radius, a0, a1);
        cairo_close_path(cr);
    }
    // The alpha halves at mid-radius and is zero at the rim, so the arcs that close the wedges
    // leave no visible edge.
    radialSource(cr, {0, 0}, radius,
                 {{0, colour}, {0.5, colour.withAlpha(colour.a * 0.5)}, {1, colour.withAlpha(0)}});
    cairo_fill(cr);
}

void speakerIcon(cairo_t* cr, bool on) {
    polygonPath(cr, {{-22, 8}, {-10, 8}, {6, 22}, {6, -22}, {-10, -8}, {-22, -8}});
    fillWith(cr, kWhite);
    if (on) {
        for (int k = 1; k <= 2; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 4, 0, 9.0 * k + 2, -0.8, 0.8);
            strokeWith(cr, kWhite, 4);
        }
    } else {
        for (int k : {-1, 1}) {
            cairo_move_to(cr, 12, -9 * k);
            cairo_line_to(cr, 28, 9 * k);
            strokeWith(cr, hex(0xff3a4a), 5);
        }
    }
}

void gearIcon(cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * kPi * i / 8;
        cairo_save(cr);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -6, 14, 12, 12);
        fillWith(cr, kWhite);
        cairo_restore(cr);
    }
    circlePath(cr, {0, 0}, 18);
    circlePath(cr, {0, 0}, 7);
    // Under the even-odd rule the inner circle, lying inside the outer one, becomes a hole through
    // which the button shows. The winding rule has to come back afterwards, since a fill rule
    // stays set on the context for later drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWith(cr, kWhite);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void houseIcon(cairo_t* cr) {
    polygonPath(cr, {{-24, 2}, {0, 24}, {24, 2}, {17, 2}, {17, -20}, {-17, -20}, {-17, 2}});
    fillWith(cr, kWhite);
    roundRectPath(cr, {0, -11}, 11, 18, 2);
    fillWith(cr, hex(0xff6aa8));
}

// A dress on a hanger, for the dress-up card.
void dressOnHanger(cairo_t* cr) {
    const Figure f = dressupFigure();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 214, 16, -0.3, kPi * 1.1);
    strokeWith(cr, hex(0x8a8a9a), 6);
    polygonPath(cr, {{0, 198}, {-100, 140}, {100, 140}});
    strokeWith(cr, hex(0x8a8a9a), 7);
    cairo_save(cr);
    // Moves the dress from the figure's own coordinates, a 380 by 590 region around (f.x, 455), to
    // a 300 by 300 box around (0, -10). The hanger is drawn before this in card units, and the
    // dress then lies over it.
    fitBox(cr, {f.x, 455}, 380, 590, {0, -10}, 300, 300);
    drawDress(cr, f, 1);
    cairo_restore(cr);
}

void spaCard(cairo_t* cr) {
    const Head h = spaHead();
    cairo_save(cr);
    fitBox(cr, {404, 600}, 470, 470, {0, 30}, 330, 330);
    // Order matters, back to front: the eyes lie under the body, the brows on top of it, and the
    // green discs come last to cover the eyes. The discs use h.eye() unchanged because the
    // fitBox() mapping still applies.
    drawEyeWhites(cr, h);
    drawIrises(cr, h, 0);
    drawSpaBody(cr, h);
    drawBrows(cr, h);
    for (int side : kSides) {
        const Point e = h.eye(side);
        circlePath(cr, e, 60);
        fillWith(cr, hex(0x2f7a2a));
        circlePath(cr, e, 53);
        fillWith(cr, hex(0xc8f0a0));
        circlePath(cr, e, 20);
        fillWith(cr, hex(0xf0ffd8));
    }
    cairo_restore(cr);
}

void makeupCard(cairo_t* cr) {
    // Tools are about 130 across before scaling. The largest, 5 at 1.3, is 169 wide and ends near
    // x = 164, inside the card's panel edge at 202; the lowest, 3, ends near y = -141, above the
    // title plate, whose top is at -176.
    const struct {
        int tool;
        Point at;
        double k;
    } items[] = {{2, {-70, 90}, 1.1}, {5, {80, 60}, 1.3}, {4, {-60, -60}, 1.2}, {3, {85, -70}, 1.1}};
    for (const auto& item : items) {
        cairo_save(cr);
        cairo_translate(cr, item.at.x, item.at.y);
        cairo_scale(cr, item.k, item.k);
        drawMakeupTool(cr, item.tool);
        cairo_restore(cr);
    }
}

void dressupCard(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, -40, 10);
    cairo_scale(cr, 0.9, 0.9);
    dressOnHanger(cr);
    cairo_restore(cr);
    const Figure f = dressupFigure();
    cairo_save(cr);
    fitBox(cr, {389, 127}, 150, 60, {120, -110}, 130, 52);
    drawShoes(cr, f, 1);
    cairo_restore(cr);
}

// The drawing runs after card() has returned, so the lambda holds copies of title, colour and
// content. The title plate is drawn last so that content cannot cover it.
Picture card(const std::string& title, Rgba colour, Drawing content) {
    return {{0, 0}, 440, 560, 0, [=](cairo_t* cr) {
                roundRectPath(cr, {0, -5}, 432, 548, 44);
                fillWith(cr, colour.shade(-0.5));
                roundRectPath(cr, {0, 0}, 432, 548, 44);
                linearSource(cr, {0, 274}, {0, -274}, {{0, colour.shade(0.55)}, {1, colour}});
                cairo_fill(cr);
                cairo_save(cr);
                // The clip keeps content inside the 404 by 520 panel, whatever it draws. The
                // restore must come before the frame, whose 6-unit stroke straddles the same path
                // and would lose its outer half to the clip.
                roundRectPath(cr, {0, 0}, 404, 520, 32);
                cairo_clip(cr);
                content(cr);
                cairo_restore(cr);
                roundRectPath(cr, {0, 0}, 404, 520, 32);
                strokeWith(cr, hex(0xffffff, 0.85), 6);
                roundRectPath(cr, {0, -212}, 330, 72, 36);
                outline(cr, hex(0xffffff), colour.shade(-0.4), 4);
                label(cr, title, {0, -212}, 44, colour.shade(-0.45));
            }};
}

void addButtons(Pack& pack) {
    pack.image("Play_main_screen.png", roundButton(200, hex(0x5ad06a), [](cairo_t* cr) {
                   // By its box, -24 to 50, the triangle sits to the right, yet its centre of
                   // gravity is at x = 0.67, so it looks centred on the round face.
                   polygonPath(cr, {{-24, 44}, {50, 0}, {-24, -44}});
                   outline(cr, kWhite, hex(0x2a8a3a), 5);
               }));
    pack.image("Main_Star_Bt.png", roundButton(90, hex(0xffc020), [](cairo_t* cr) {
                   starPath(cr, {0, 0}, 26, 11, 5);
                   fillWith(cr, kWhite);
               }));
    pack.image("Speaker_On.png", roundButton(90, hex(0x4ab0f0), [](cairo_t* cr) { speakerIcon(cr, true); }));
    pack.image("Speaker_OFF.png",
               roundButton(90, hex(0x9aa4b4), [](cairo_t* cr) { speakerIcon(cr, false); }));
    pack.image("more_button.png", roundButton(90, hex(0xb06ae0), [](cairo_t* cr) {
                   for (int i = 0; i < 4; ++i) {
                       roundRectPath(cr, {(i % 2 ? 11.0 : -11.0), (i < 2 ? 11.0 : -11.0)}, 17, 17, 5);
                       fillWith(cr, kWhite);
                   }
               }));
    pack.image("Home.png", roundButton(90, hex(0xff7aa8), houseIcon));
    pack.image("setting.png", roundButton(90, hex(0xff9a3a), gearIcon));
    pack.image("Menu.png", roundButton(90, hex(0x5ad06a), [](cairo_t* cr) {
                   for (int k = -1; k <= 1; ++k) {
                       roundRectPath(cr, {0, k * 13.0}, 42, 8, 4);
                       fillWith(cr, kWhite);
                   }
               }));
    pack.image("share.png", roundButton(90, hex(0x3ac0c0), [](cairo_t* cr) {
                   const Point a{-16, 0}, b{16, 16}, c{16, -16};
                   // The links come first so that the discs cover their ends, including the joint
                   // at a.
                   for (const Point& p : {b, c}) {
                       cairo_move_to(cr, a.x, a.y);
                       cairo_line_to(cr, p.x, p.y);
                       strokeWith(cr, kWhite, 5);
                   }
                   for (const Point& p : {a, b, c}) {
                       circlePath(cr, p, 8);
                       fillWith(cr, kWhite);
                   }
               }));
    for (int dir : {-1, 1}) {
        pack.image(dir < 0 ? "btn_previous.png" : "btn_next.png",
                   roundButton(80, hex(0xff8a2a), [dir](cairo_t* cr) {
                       arrowPath(cr, {dir * 3.0, 0}, 46, dir);
                       outline(cr, kWhite, hex(0xb05010), 3);
                   }));
    }
}

}  // namespace

// Only registers recipes; no file is written here. The drawings therefore copy the locals they
// use, which no longer exist when the recipes run.
void addMenuAssets(Pack& pack) {
    // The centre (384, 512) puts the origin in the lower left corner of the page, where
    // dreamyBackground() expects it; pictures with a centre of (0, 0) have it in the middle.
    pack.image("bg_main.png", {{384, 512}, 768, 1024, 0, [](cairo_t* cr) {
                                   dreamyBackground(cr, hex(0xffc8e8), hex(0xc8a8f0), 101);
                               }});
    pack.image("level_screen_bg.png", {{384, 512}, 768, 1024, 0, [](cairo_t* cr) {
                                           dreamyBackground(cr, hex(0xb8e0ff), hex(0xf0b8e8), 201);
                                       }});
    pack.image("title.png", sized(600, 220, titleBanner));
    pack.image("Main_Rays.png", sized(500, 500, [](cairo_t* cr) { rays(cr, 248, 16, hex(0xffffff, 0.7)); }));
    pack.image("light.png", {{0, 0}, 640, 640, 0, [](cairo_t* cr) {
                                 glow(cr, {0, 0}, 318, hex(0xfff6b0, 0.8));
                                 rays(cr, 318, 20, hex(0xffffff, 0.6));
                             }});
    // The girl on the title screen, her dress-up look scaled to stand beside the play button.
    const Figure figure = dressupFigure();
    const Point titleAt{371.02, 394.19};
    // Both title pictures use this one mapping and the same centre, so the closed eyes land on the
    // face of the full figure. Changing it for only one would make them drift apart.
    auto titleFit = [titleAt](cairo_t* cr) { fitBox(cr, {389, 545}, 300, 900, titleAt, 300, 780); };
    // Despite its name this holds the whole dressed figure; the closed eyes alone are in the next
    // picture.
    pack.image("Character_blink_2.png", {titleAt, 0, 0, 2, [figure, titleFit](cairo_t* cr) {
                                             titleFit(cr);
                                             drawDressedFigure(cr, figure, Look{});
                                         }});
    pack.image("Character_2_EB.png", {titleAt, 0, 0, 2, [figure, titleFit](cairo_t* cr) {
                                          titleFit(cr);
                                          drawClosedEyes(cr, figure.head);
                                      }});
    pack.image("Progress_back.png", {{0, 0}, 520, 64, 0, [](cairo_t* cr) {
                                         roundRectPath(cr, {0, -2}, 516, 60, 30);
                                         fillWith(cr, kPurpleLine);
                                         roundRectPath(cr, {0, 0}, 512, 56, 28);
                                         fillWith(cr, hex(0xfff0f8));
                                     }});
    pack.image("Progress_bar.png",
               {{0, 0}, 496, 40, 0, [](cairo_t* cr) {
                    roundRectPath(cr, {0, 0}, 496, 40, 20);
                    linearSource(cr, {0, 20}, {0, -20}, {{0, hex(0xffa8d8)}, {1, hex(0xe0409a)}});
                    cairo_fill(cr);
                    cairo_save(cr);
                    roundRectPath(cr, {0, 0}, 496, 40, 20);
                    cairo_clip(cr);
                    // The stripes are 15 wide, 30 apart, and lean 20 to the right over the height.
                    // They start at x = -260 and run past 248 so that both rounded ends are
                    // covered, and the clip cuts off the surplus.
                    for (int i = 0; i < 20; ++i) {
                        polygonPath(cr, {{-260 + i * 30.0, -20},
                                         {-245 + i * 30.0, -20},
                                         {-225 + i * 30.0, 20},
                                         {-240 + i * 30.0, 20}});
                        fillWith(cr, hex(0xffffff, 0.25));
                    }
                    cairo_restore(cr);
                    roundRectPath(cr, {0, 8}, 470, 8, 4);
                    fillWith(cr, hex(0xffffff, 0.45));
                }});
    pack.image("level_1.png", card("SPA", hex(0x3ac0d0), spaCard));
    pack.image("level_2.png", card("MAKEUP", hex(0xff6aa8), makeupCard));
    pack.image("level_3.png", card("DRESS UP", hex(0xa060e0), dressupCard));
    addButtons(pack);
    pack.add("BD_Cartoon_Shout_0.ttf", [](const Toolbox& tools, const std::filesystem::path& out) {
        // Checked when the recipe runs, as the Toolbox arrives only then. An unset path, a missing
        // file and a folder all end in this error.
        if (tools.font.empty() || !std::filesystem::is_regular_file(tools.font)) {
            throw std::runtime_error("font file '" + tools.font.string() +
                                     "' not found (install fonts-dejavu-core, or pass --font)");
        }
        // Without overwrite_existing, a second run into the same folder would fail on the file
        // already there.
        std::filesystem::copy_file(tools.font, out, std::filesystem::copy_options::overwrite_existing);
    });
}

}  // namespace gen
