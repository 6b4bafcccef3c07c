// Offscreen drawing: what lands on which pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/RawPicture.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// Builds small element trees, renders frames offscreen and reads the captured pixels back. A test
// places elements in canvas units, with the origin in the middle and y pointing up, steps the
// driver so that a frame is drawn, then captures it as RGBA bytes with the top row first. Expected
// colours are worked out by hand or by a scalar formula kept beside the test. Several tests repeat
// this over more than one frame, because pictures are drawn differently once a copy at their final
// size exists.
struct Pixel {
    int r, g, b;
};

struct DrawTest : ::testing::Test {
    // 540 x 960 pixels: one pixel per canvas unit.
    TestDriver d{{.display = DisplayMode::Offscreen, .width = 540, .height = 960}};
    Element& root = d.engine().root();
    Engine::Image image;

    void snap()
    {
        d.step();
        auto shot = d.engine().capture();
        ASSERT_TRUE(shot.ok()) << shot.error();
        image = std::move(shot.value());
    }
    // The pixel at a canvas point.
    Pixel at(Vec2 canvas)
    {
        const Vec2 p = d.engine().canvasToScreen(canvas);
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(image.width) + static_cast<size_t>(p.x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    // An assets folder whose picture "halves" (540 x 960 pixels) is red in its left half and green in its
    // right half, drawn by the engine itself; the caller removes it.
    std::filesystem::path halvesAssets()
    {
        const std::filesystem::path assets = std::filesystem::temp_directory_path() / "tessarion-draw-assets";
        std::filesystem::create_directories(assets / "pictures");
        Element& left = root.addChild("Left");
        left.setPosition({-135, 0});
        left.setSize({270, 960});
        left.add<Picture>(Color{1, 0, 0, 1});
        Element& right = root.addChild("Right");
        right.setPosition({135, 0});
        right.setSize({270, 960});
        right.add<Picture>(Color{0, 1, 0, 1});
        d.step();
        EXPECT_TRUE(d.engine().saveScreenshot(assets / "pictures" / "halves.png").ok());
        return assets;
    }
    static bool near(Pixel p, Pixel q, int tolerance = 3)
    {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
    }
};

TEST_F(DrawTest, PicturesFillTheirRectangleInDrawOrderWithRoundCornersRotationAndGroupAlpha)
{
    Element& back = root.addChild("Back");
    back.setSize({540, 960});
    back.add<Picture>(Color{0, 0, 1, 1});
    Element& tile = root.addChild("Tile");
    tile.setPosition({-100, 200});
    tile.setSize({100, 100});
    // The tile spans x -150 to -50 and y 150 to 250, so with radius 30 the arc of its top left
    // corner is centred on (-120, 220). The probe at (-148, 248) is about 40 away and shows the
    // background, while (-138, 238) is about 25 away and is filled.
    tile.add<Picture>(Color{1, 1, 0, 1}, "", 30.0f);
    Element& faded = root.addChild("Faded");
    faded.setPosition({100, 200});
    faded.setSize({100, 100});
    // The alpha is set on the parent, which draws nothing itself, so the half red measured below
    // can only have come down to the child.
    faded.setAlpha(0.5f);
    faded.addChild("Inner").add<Picture>(Color{1, 0, 0, 1});  // a child inherits the group alpha
    Element& bar = root.addChild("Bar");
    bar.setPosition({0, -200});
    bar.stretchBetween({0, -300}, {0, -100}, 10);  // a vertical line
    bar.add<Picture>(Color{0, 1, 0, 1});
    Element& diamond = root.addChild("Diamond");  // a square turned 45 degrees, half transparent
    diamond.setPosition({150, -300});
    diamond.setSize({100, 100});
    // Half the diagonal of a 100 square is about 70.7, so the point 60 above the middle is
    // covered. The point 45 across and 45 up would lie inside the unturned square, but 45 + 45 is
    // more than 70.7, so it is outside the turned one.
    diamond.setRotation(45);
    diamond.add<Picture>(Color{1, 1, 1, 0.5f});
    Element& cover = root.addChild("Cover");  // drawn after the (rotated) bar, so on top of it
    // Spans y -130 to -110, which lies within the bar, so red at (0, -120) proves the draw order.
    cover.setPosition({0, -120});
    cover.setSize({20, 20});
    cover.add<Picture>(Color{1, 0, 0, 1});
    snap();
    EXPECT_TRUE(near(at({-100, 200}), {255, 255, 0}));
    EXPECT_TRUE(near(at({-148, 248}), {0, 0, 255})) << "the rounded corner shows the background";
    EXPECT_TRUE(near(at({-138, 238}), {255, 255, 0})) << "inside the corner's arc";
    EXPECT_TRUE(near(at({-100, 248}), {255, 255, 0})) << "the straight edge does not";
    EXPECT_TRUE(near(at({100, 200}), {128, 0, 128}, 4)) << "half red over blue";
    EXPECT_TRUE(near(at({0, -150}), {0, 255, 0}));
    EXPECT_TRUE(near(at({0, -120}), {255, 0, 0})) << "later elements cover earlier rotated ones";
    EXPECT_TRUE(near(at({20, -200}), {0, 0, 255})) << "the line is 10 wide";
    EXPECT_TRUE(near(at({200, -400}), {0, 0, 255}));
    EXPECT_TRUE(near(at({150, -300}), {128, 128, 255}, 4)) << "the diamond's middle";
    EXPECT_TRUE(near(at({150, -240}), {128, 128, 255}, 4)) << "its top point reaches 70 up";
    EXPECT_TRUE(near(at({195, -255}), {0, 0, 255})) << "the turned square's corner area stays clear";
}

TEST_F(DrawTest, LabelsDrawTheirMarkupColoursAndHiddenElementsDrawNothing)
{
    Element& word = root.addChild("Word");
    word.setSize({500, 100});
    word.add<Label>("<color=yellow>WWW</color>WWW", 80, Color{1, 1, 1, 1});
    snap();
    int yellow = 0, white = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const Pixel p{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
        // Only pixels near the full colour are counted, so blended glyph edges fall in neither
        // group. Both counts must be large, since either colour alone would mean that the markup
        // was ignored or never closed.
        if (near(p, {255, 255, 0}, 10)) ++yellow;
        if (near(p, {255, 255, 255}, 10)) ++white;
    }
    EXPECT_GT(yellow, 500);
    EXPECT_GT(white, 500);
    word.setActive(false);
    snap();
    // With its only element inactive the frame must be black everywhere. Alpha is left out of the
    // sum.
    for (size_t i = 0; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2], 0);
}

// The box (in screen pixels) of everything drawn that is not black.
struct Box {
    // The extents start inside out, so the first lit pixel sets all four. An image with nothing
    // lit keeps right and bottom at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box litBox(const Engine::Image& image)
{
    Box b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
            // The three channels are added, and faint edge pixels with a sum of 100 or less do not
            // widen the box.
            if (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 100) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

TEST_F(DrawTest, LabelsAlignInTheirRectangleAndWrapAtSpaces)
{
    Element& e = root.addChild("Text");
    e.setSize({300, 300});  // screen pixels 120..420 across, 330..630 down
    Label& l = e.add<Label>("WORD WORD WORD", 40);
    l.setAlignment(HAlign::Left, VAlign::Top);
    snap();
    const Box oneLine = litBox(image);
    // The tolerance leaves room for the blank margin around glyphs. It is wider for the top edge,
    // where the line's height above the letters counts too.
    EXPECT_NEAR(oneLine.left, 120, 6);
    EXPECT_NEAR(oneLine.top, 330, 15);
    EXPECT_GT(oneLine.right, 420) << "without wrapping the line runs past the rectangle";
    l.setWrap(TextWrap::Wrap);
    snap();
    const Box wrapped = litBox(image);
    EXPECT_LE(wrapped.right, 420);
    // Measured against the height of the single line from before, so the check does not depend on
    // the font's exact size.
    EXPECT_GT(wrapped.bottom - wrapped.top, (oneLine.bottom - oneLine.top) * 2) << "more than one line";
    // Wrapping stays on, so this aligns the whole block of lines and not just one.
    l.setAlignment(HAlign::Right, VAlign::Bottom);
    snap();
    const Box corner = litBox(image);
    EXPECT_NEAR(corner.right, 420, 6);
    EXPECT_NEAR(corner.bottom, 630, 15);
}

TEST_F(DrawTest, ARawPictureShowsItsPixels)
{
    Element& video = root.addChild("Video");
    video.setSize({200, 200});
    RawPicture& raw = video.add<RawPicture>();
    // 8 x 2: red on the left half, green on the right.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) pixels.insert(pixels.end(), {x < 4 ? std::uint8_t{255} : std::uint8_t{0}, x < 4 ? std::uint8_t{0} : std::uint8_t{255}, 0, 255});
    // Eight columns over 200 units make each 25 wide, so the probes at -80 and 80 fall in the
    // first and last column, far from the seam where scaling may mix the colours.
    raw.setPixels(8, 2, pixels);
    snap();
    EXPECT_TRUE(near(at({-80, 0}), {255, 0, 0}, 8));
    const Pixel right = at({80, 0});
    EXPECT_TRUE(near(right, {0, 255, 0}, 8)) << right.r << " " << right.g << " " << right.b;
    // A new size as well as new content: the single blue pixel has to replace the old picture over
    // the whole rectangle.
    raw.setPixels(1, 1, {0, 0, 255, 255});
    snap();
    EXPECT_TRUE(near(at({-80, 0}), {0, 0, 255}, 8));
}

// A see-through fill lands exactly as c * a + d * (255 - a), divided by 255 and rounded, on every pixel of a
// span whatever its length: the wide, the narrow and the pixel-by-pixel paths must agree.
TEST_F(DrawTest, ASeeThroughFillBlendsEveryPixelOfASpanExactly)
{
    Element& under = root.addChild("Under");
    // One canvas unit is one pixel here, so the picture is shown at its own size and every column
    // has a different colour to blend over.
    under.setSize({64, 2});
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(x * 91 + 13), static_cast<std::uint8_t>(255 - x * 5), 255});
    under.add<RawPicture>().setPixels(64, 2, pixels);
    snap();
    // The blend formula needs the colours underneath, so they are captured before the cover
    // exists.
    const Engine::Image before = image;
    Element& cover = root.addChild("Cover");
    // An odd width leaves a remainder for any even group size, so a path that handles pixels in
    // groups also has to finish the row correctly.
    cover.setSize({61, 2});
    cover.add<Picture>(Color{200 / 255.0f, 100 / 255.0f, 30 / 255.0f, 0.5f});
    snap();
    // Alpha 0.5 becomes 128, leaving 127 for the colour below. Adding 128 and folding in the high
    // byte divides by 255 with rounding: 200 over 0 gives 25728, then 25728 + 100 = 25828, and
    // shifting by 8 gives 100.
    auto blend = [](int c, int d) {
        const int t = c * 128 + d * 127 + 128;
        return (t + (t >> 8)) >> 8;
    };
    const Vec2 left = d.engine().canvasToScreen({-30, 0});
    const int y = static_cast<int>(left.y);
    // The cover runs from 239.5 to 300.5 on the screen. Starting at 240 and taking 59 columns
    // stays clear of both partly covered edges.
    for (int x = static_cast<int>(left.x); x < static_cast<int>(left.x) + 59; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        EXPECT_EQ(image.rgba[i], blend(200, before.rgba[i])) << "x " << x;
        EXPECT_EQ(image.rgba[i + 1], blend(100, before.rgba[i + 1])) << "x " << x;
        EXPECT_EQ(image.rgba[i + 2], blend(30, before.rgba[i + 2])) << "x " << x;
    }
}

// A picture blended at its own size, tinted and faded, lands exactly as the scalar formula gives on every
// pixel of a row whatever its length: the wide, the narrow and the pixel-by-pixel paths must agree.
TEST_F(DrawTest, ATintedFadedPictureBlendsEveryPixelExactly)
{
    // Makes two identical rows from a function that gives red, green, blue and alpha for a column.
    // Values above 255 wrap when narrowed to a byte, which is harmless because the expected result
    // is computed from the stored bytes.
    auto row = [](int width, auto pixel) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x) {
                const std::array<int, 4> p = pixel(x);
                out.insert(out.end(), {static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]), static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[3])});
            }
        return out;
    };
    Element& under = root.addChild("Under");
    // Half a unit to the right puts the 61 wide picture on whole pixels, 240 to 300, so every
    // column can be compared, including the first and last.
    under.setPosition({0.5f, 0});
    under.setSize({61, 2});
    under.add<RawPicture>().setPixels(61, 2, row(61, [](int x) { return std::array<int, 4>{x * 37 % 256, x * 91 % 256, 255 - x * 4, 255}; }));
    Element& over = root.addChild("Over");
    over.setPosition({0.5f, 0});
    over.setSize({61, 2});
    // Every coverage changes from pixel to pixel, so no stretch of the row is solid or see-through.
    const std::vector<std::uint8_t> top = row(61, [](int x) { return std::array<int, 4>{255 - x * 3, x * 29 % 256, x * 7, 1 + x * 53 % 254}; });
    over.add<RawPicture>().setPixels(61, 2, top);
    over.get<RawPicture>()->setColor(Color{200 / 255.0f, 100 / 255.0f, 30 / 255.0f, 0.5f});
    // Hidden for the first capture, so that the stored image holds only the colours underneath,
    // then shown again for the second.
    over.setActive(false);
    snap();
    const Engine::Image before = image;
    over.setActive(true);
    snap();
    auto mul = [](int a, int b) {
        const int t = a * b + 128;
        return (t + (t >> 8)) >> 8;
    };
    const int tint[3] = {200, 100, 30};
    const Vec2 left = d.engine().canvasToScreen({-30, 0});
    const int y = static_cast<int>(left.y);
    for (int x = 0; x < 61; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(left.x) + x) * 4;
        // The picture's own alpha is scaled by the fade of 128 before blending. In column 1 the
        // stored alpha is 54, so 54 * 128 = 6912 becomes 27 after the rounded division by 255.
        const int a = mul(top[static_cast<size_t>(x) * 4 + 3], 128);
        for (int c = 0; c < 3; ++c) {
            // The tint is applied and rounded before the blend. Merging the two steps would round
            // once and could differ by one, which this exact comparison would report.
            const int src = mul(top[static_cast<size_t>(x) * 4 + c], tint[c]);
            const int t = src * a + before.rgba[i + c] * (255 - a) + 128;
            EXPECT_EQ(image.rgba[i + c], (t + (t >> 8)) >> 8) << "x " << x << " channel " << c;
        }
    }
}

TEST_F(DrawTest, PictureAssetsAreResizedToTheirRectangleAndTinted)
{
    const std::filesystem::path assets = halvesAssets();
    TestDriver other{{DisplayMode::Offscreen, 540, 960, assets}};
    Element& back = other.engine().root().addChild("Back");
    back.setSize({540, 960});
    back.add<Picture>(Color{0, 0, 1, 1});
    Element& shrunk = other.engine().root().addChild("Shrunk");
    shrunk.setPosition({0, 200});
    shrunk.setSize({200, 100});
    shrunk.add<Picture>(Color{1, 1, 1, 1}, "halves");
    Element& faded = other.engine().root().addChild("Faded");
    faded.setPosition({0, -200});
    faded.setSize({200, 100});
    faded.add<Picture>(Color{1, 1, 1, 0.5f}, "halves");
    // The first frame draws the picture scaled on the fly; from the second on, a copy made at that size.
    for (int frame = 1; frame <= 2; ++frame) {
        other.step();
        auto shot = other.engine().capture();
        ASSERT_TRUE(shot.ok());
        auto pixel = [&](Vec2 canvas) {
            const Vec2 p = other.engine().canvasToScreen(canvas);
            const size_t i = (static_cast<size_t>(p.y) * 540 + static_cast<size_t>(p.x)) * 4;
            return Pixel{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2]};
        };
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(near(pixel({-60, 200}), {255, 0, 0}, 4));
        EXPECT_TRUE(near(pixel({60, 200}), {0, 255, 0}, 4));
        EXPECT_TRUE(near(pixel({120, 200}), {0, 0, 255})) << "outside the picture";
        EXPECT_TRUE(near(pixel({-60, -200}), {128, 0, 128}, 4)) << "half red over blue";
        EXPECT_TRUE(near(pixel({60, -200}), {0, 128, 128}, 4)) << "half green over blue";
    }
    std::filesystem::remove_all(assets);
}

// A background several times the screen's size (made to cover any screen's shape) is drawn from a copy of
// the part that shows: the same pixels as the whole picture scaled, in the first frame and after, also when
// one such picture gives way to another (the copy of the one gone is freed) and comes back.
TEST_F(DrawTest, APictureLargerThanTheScreenShowsItsRightPartInEveryFrame)
{
    const std::filesystem::path assets = halvesAssets();
    TestDriver other{{DisplayMode::Offscreen, 540, 960, assets}};
    // Three times the screen each way (and a little more for the second), their red-green borders at canvas
    // x = -200 and x = 150.
    auto background = [&](const char* name, float border, Vec2 size) -> Element& {
        Element& e = other.engine().root().addChild(name);
        e.setPosition({border, 100});
        e.setSize(size);
        e.add<Picture>(Color{1, 1, 1, 1}, "halves");
        return e;
    };
    Element& first = background("First", -200, {1620, 2880});
    Element& second = background("Second", 150, {1700, 3000});
    const std::pair<Element*, float> shown[] = {{&first, -200}, {&second, 150}, {&first, -200}};
    for (const auto& [element, border] : shown) {
        first.setActive(element == &first);
        second.setActive(element == &second);
        for (int frame = 1; frame <= 3; ++frame) {
            other.step();
            auto shot = other.engine().capture();
            ASSERT_TRUE(shot.ok());
            auto pixel = [&](Vec2 canvas) {
                const Vec2 p = other.engine().canvasToScreen(canvas);
                const size_t i = (static_cast<size_t>(p.y) * 540 + static_cast<size_t>(p.x)) * 4;
                return Pixel{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2]};
            };
            SCOPED_TRACE(element->name() + " frame " + std::to_string(frame));
            for (Vec2 red : {Vec2{-265, 470}, Vec2{border - 15, 0}, Vec2{-265, -470}})
                EXPECT_TRUE(near(pixel(red), {255, 0, 0}, 4)) << red.x << "," << red.y;
            for (Vec2 green : {Vec2{border + 15, 0}, Vec2{265, 470}, Vec2{265, -470}})
                EXPECT_TRUE(near(pixel(green), {0, 255, 0}, 4)) << green.x << "," << green.y;
        }
    }
    std::filesystem::remove_all(assets);
}

TEST_F(DrawTest, TheCanvasScalesToTheScreen)
{
    TestDriver big{{.display = DisplayMode::Offscreen, .width = 1080, .height = 1920}};
    Element& e = big.engine().root().addChild("Square");
    e.setPosition({100, 100});
    e.setSize({50, 50});
    e.add<Picture>(Color{1, 1, 1, 1});
    big.step();
    auto shot = big.engine().capture();
    ASSERT_TRUE(shot.ok());
    auto lit = [&](int x, int y) { return shot->rgba[(static_cast<size_t>(y) * 1080 + x) * 4] > 200; };
    // Canvas (100, 100) is pixel (540 + 200, 960 - 200); the square is 100 pixels wide.
    EXPECT_TRUE(lit(740, 760));
    // The square covers columns 690 to 789, so this is its last one. The dark probe at 792 leaves
    // a little room for a softened edge.
    EXPECT_TRUE(lit(789, 760));
    EXPECT_FALSE(lit(792, 760));
}

// A picture turned a quarter (a vertical stroke of a traced path or a hint) covers what the unturned one
// covers with width and height exchanged, as crisp: the same pixels turned, not a wider smear.
TEST_F(DrawTest, APictureTurnedAQuarterCoversItsTurnedRectangle)
{
    TestDriver big{{.display = DisplayMode::Offscreen, .width = 1080, .height = 1920}};
    Element& back = big.engine().root().addChild("Back");
    back.setSize({540, 960});
    back.add<Picture>(Color{0, 0, 0, 1});
    auto line = [&](const char* name, Vec2 at, float degrees) {
        Element& e = big.engine().root().addChild(name);
        // The pivot is the middle of the left end, so the position is where the line starts and
        // rotation swings it about that point. At 90 degrees it runs up from (100, 100) to (100,
        // 198), and at -90 it runs down.
        e.setPivot({0, 0.5f});
        e.setPosition(at);
        e.setSize({98, 30});
        e.setRotation(degrees);
        e.add<Picture>(Color{1, 1, 1, 1}, "linija");
    };
    line("Across", {-200, 200}, 0);
    line("Up", {100, 100}, 90);
    line("Down", {200, 300}, -90);
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        long sum = 0;
    };
    // Repeated because the way a scaled picture is drawn changes after the first frame, and the
    // turned lines must match the level one either way.
    for (int frame = 1; frame <= 3; ++frame) {
        big.step();
        auto shot = big.engine().capture();
        ASSERT_TRUE(shot.ok());
        // The lit pixels inside a screen region: their bounding box and total brightness.
        auto lit = [&](int rx0, int ry0, int rx1, int ry1) {
            Box b;
            for (int y = ry0; y < ry1; ++y)
                for (int x = rx0; x < rx1; ++x) {
                    const int v = shot->rgba[(static_cast<size_t>(y) * 1080 + x) * 4 + 1];
                    // The green channel stands for brightness, and very faint pixels are left out
                    // so that they do not stretch the box.
                    if (v < 24) continue;
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                    b.sum += v;
                }
            return b;
        };
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Canvas (x, y) is pixel (540 + 2x, 960 - 2y): each line's rectangle is 196 x 60 pixels.
        const Box across = lit(100, 500, 400, 620);
        const Box up = lit(700, 500, 820, 800);
        const Box down = lit(900, 300, 1020, 700);
        const int length = across.x1 - across.x0 + 1, thickness = across.y1 - across.y0 + 1;
        EXPECT_NEAR(length, 196, 2);
        EXPECT_GT(thickness, 20) << "the picture's glow, inside its 60 pixels";
        EXPECT_LE(thickness, 60);
        for (const Box& turned : {up, down}) {
            // Width is compared with the level line's thickness and height with its length, since
            // a quarter turn exchanges them.
            EXPECT_NEAR(turned.x1 - turned.x0 + 1, thickness, 2);
            EXPECT_NEAR(turned.y1 - turned.y0 + 1, length, 2);
            // The total brightness must agree within 3 percent, which catches a blurred or dimmed
            // line whose box still has the right size.
            EXPECT_NEAR(static_cast<double>(turned.sum) / across.sum, 1.0, 0.03);
        }
    }
}

// A frame repaints only where its drawing differs from the last frame's; each change below must leave the
// picture a whole repaint gives, and must show (a change that draws nothing new proves nothing). The scene
// is drawn at a scale that is not a whole number, so rounded edges are tested too.
TEST_F(DrawTest, EveryChangeRepaintsWhereItWasAndWhereItIs)
{
    // The canvas is 540 x 960, so the scale is 0.8 and many element edges fall between pixels.
    TestDriver t{{.display = DisplayMode::Offscreen, .width = 432, .height = 768}};
    Element& top = t.engine().root();
    Element& back = top.addChild("Back");
    back.setSize({540, 960});
    back.add<Picture>(Color{0.1f, 0.2f, 0.3f, 1});
    Element& group = top.addChild("Group");
    group.setPosition({-60, 100});
    // Tile, icon and text are children of this group, so moving, fading, scaling or destroying it
    // has to repaint the area of each of them.
    group.setSize({300, 300});
    Element& tile = group.addChild("Tile");
    tile.setSize({120, 120});
    Picture& tilePicture = tile.add<Picture>(Color{1, 1, 0, 1}, "", 20.0f);
    Element& icon = group.addChild("Icon");
    icon.setPosition({50, 40});
    icon.setSize({90, 90});
    Picture& iconPicture = icon.add<Picture>(Color{1, 1, 1, 1}, "avatar_1");
    Element& text = group.addChild("Text");
    text.setPosition({0, -90});
    text.setSize({300, 60});
    Label& label = text.add<Label>("<color=cyan>AB</color>CD", 40);
    Element& line = top.addChild("Line");
    line.stretchBetween({-200, -200}, {100, -100}, 12);
    line.add<Picture>(Color{1, 0, 0, 1});
    Element& video = top.addChild("Video");
    video.setPosition({150, -300});
    video.setSize({80, 80});
    RawPicture& raw = video.add<RawPicture>();
    raw.setPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    Element& dim = top.addChild("Dim");
    // This half transparent layer covers x 0 to 200 and overlaps both the group and the video. A
    // change beneath it must redraw the lower elements and then darken them once, not darken what
    // is already on the screen.
    dim.setPosition({100, 0});
    dim.setSize({200, 700});
    dim.add<Picture>(Color{0, 0, 0, 0.5f});

    auto shot = [&] {
        auto s = t.engine().capture();
        EXPECT_TRUE(s.ok());
        return s ? s->rgba : std::vector<std::uint8_t>{};
    };
    for (int i = 0; i < 3; ++i) t.step();  // pictures get their copies at their size
    // Taken after the scene has settled, so that the first comparison sees the change itself and
    // not a picture switching to its resized copy.
    std::vector<std::uint8_t> last = shot();
    // The steps run in this order on one scene and build on each other: "shown" undoes "hidden",
    // and the later moves start from the turned and scaled group. Destroying the group has to stay
    // last, because the earlier steps use references to its children.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { tile.setPosition({-40, 30}); }},
        {"resized", [&] { icon.setSize({60, 110}); }},
        {"hidden", [&] { icon.setActive(false); }},
        {"shown", [&] { icon.setActive(true); }},
        {"recoloured", [&] { tilePicture.setColor(Color{0, 1, 0, 1}); }},
        {"faded as a group", [&] { group.setAlpha(0.4f); }},
        {"another picture", [&] { iconPicture.setImage("avatar_2"); }},
        {"another text", [&] { label.setText("<color=cyan>A</color>XYZ"); }},
        {"turned", [&] { tile.setRotation(30); }},
        {"round corners changed", [&] { tilePicture.setCornerRadius(5); }},
        {"scaled", [&] { group.setScale({0.8f, 1.2f}); }},
        {"drawn on top of its sibling", [&] { tile.setSiblingIndex(2); }},
        {"line drawn elsewhere", [&] { line.stretchBetween({-200, 300}, {200, 250}, 20); }},
        {"new video frame", [&] { raw.setPixels(2, 1, {0, 0, 255, 255, 255, 255, 255, 255}); }},
        {"dim moved over the group", [&] { dim.setPosition({-100, 0}); }},
        {"dim put below the group", [&] { dim.setSiblingIndex(1); }},
        {"destroyed", [&] { group.destroy(); }},
    };
    // One frame, against the same state repainted whole.
    auto frame = [&](const std::string& what) {
        // The frame is drawn the normal way and captured first. The whole repaint follows without
        // another step, so both captures show the same state and any difference comes from an area
        // that was left stale.
        t.step();
        const std::vector<std::uint8_t> changed = shot();
        t.engine().repaintAll();
        EXPECT_TRUE(changed == shot()) << what << ": differs from a whole repaint";
        return changed;
    };
    for (const auto& [what, change] : changes) {
        change();
        const std::vector<std::uint8_t> now = frame(what);
        // Compared with the settled frame of the step before. Without this check a change hidden
        // behind another element would pass while testing nothing.
        EXPECT_NE(now, last) << what << ": nothing changed on the screen";
        // A picture drawn at a new size gets its smooth copy a frame later.
        last = frame(std::string(what) + ", the frame after");
    }
}

}  // namespace
}  // namespace platform
