// Layout files: what they build and how a wrong one is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutLoader.h"
#include "platform/Picture.h"
#include "platform/PointerHandler.h"
#include "platform/Toggle.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// Feeds layout JSON to the loader, then looks the built elements up by name in the engine and
// compares their properties. Faults come back as a base::Status whose error text is searched for
// the expected wording. Component names in a layout are resolved through the engine's
// componentTypes(), so an empty handler is registered there under the needed names before anything
// is built. The anchor test sets up its own driver for each screen size and steps it before
// measuring edges, while the last test loads a layout by asset name instead of from text.
class Marker : public PointerHandler {};

// The driver is declared before `root` because `root` refers into its engine. Googletest creates a
// new fixture for each test, so elements built by one test are not seen by the next.
struct LayoutTest : ::testing::Test {
    TestDriver d;
    Element& root = d.engine().root();
    void SetUp() override { d.engine().componentTypes().add<Marker>("Marker"); }
    // The text comes from the argument; "test.json" is only the name that error messages show.
    base::Status build(const std::string& json) { return buildLayoutFromText(d.engine(), root, json, "test.json"); }
};

TEST_F(LayoutTest, BuildsElementsWithTheirPartsAndChildren)
{
    ASSERT_TRUE(build(R"({"elements": [
    {"name": "Panel", "tag": "panel", "position": [10, -20], "size": [200, 100], "pivot": [0, 1], "scale": 2,
     "rotation": 30, "alpha": 0.5, "active": false, "picture": {"color": [0, 0.5, 1, 1], "radius": 8},
     "children": [
       {"name": "Caption", "label": {"text": "<b>Hi</b>", "size": 40, "color": "yellow", "align": "left",
                                     "valign": "top", "wrap": true}},
       {"name": "Go", "button": {"usable": false}, "components": ["Marker"]},
       {"name": "Sound", "toggle": {"on": true, "checkmark": "Tick"}, "children": [{"name": "Tick"}]},
       {"name": "Fun", "toggle": {"checkmark": "Pill", "caption": "FunText", "captionOn": "#3b2300"},
        "children": [{"name": "Pill"}, {"name": "FunText", "label": {"text": "Fun", "color": "white"}}]}]}]})")
                    .ok());
    Element* panel = d.engine().find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), "panel");
    EXPECT_EQ(panel->position(), (Vec2{10, -20}));
    EXPECT_EQ(panel->pivot(), (Vec2{0, 1}));
    EXPECT_EQ(panel->scale(), (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(panel->rotation(), 30);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.5f);
    EXPECT_FALSE(panel->active());
    EXPECT_FALSE(panel->catchesPointer());
    EXPECT_FLOAT_EQ(panel->get<Picture>()->cornerRadius(), 8);
    Label* caption = d.engine().find("Caption")->get<Label>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->fontSize(), 40);
    EXPECT_EQ(caption->hAlign(), HAlign::Left);
    EXPECT_EQ(caption->wrap(), TextWrap::Wrap);
    EXPECT_EQ(caption->plainText(), "Hi");
    Element* go = d.engine().find("Go");
    EXPECT_TRUE(go->catchesPointer()) << "buttons catch the pointer unless told otherwise";
    EXPECT_FALSE(go->get<Button>()->usable());
    EXPECT_NE(go->get<Marker>(), nullptr);
    Toggle* sound = d.engine().find("Sound")->get<Toggle>();
    EXPECT_TRUE(sound->isOn());
    EXPECT_EQ(sound->checkmark(), d.engine().find("Tick"));
    // The caption is dark on the bright checkmark while on, and takes its own colour again when off.
    Toggle* fun = d.engine().find("Fun")->get<Toggle>();
    Label* funText = d.engine().find("FunText")->get<Label>();
    EXPECT_EQ(funText->color(), Color::white());
    fun->setOn(true);
    EXPECT_EQ(funText->color(), *Color::parse("#3b2300"));
    EXPECT_TRUE(d.engine().find("Pill")->active());
    fun->setOn(false);
    EXPECT_EQ(funText->color(), Color::white());
}

TEST_F(LayoutTest, AWrongLayoutNamesTheFileTheElementAndTheFault)
{
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"elements": [{"name": "A", "posiiton": [0, 0]}]})", "test.json: element \"A\": unknown key \"posiiton\""},
        {R"({"elements": [{"name": "A", "children": [{"name": "B", "size": [1]}]}]})",
            "test.json: element \"A/B\": \"size\" must be [x, y]"},
        {R"({"elements": [{"name": "A", "picture": {"color": "#12"}}]})", "test.json: element \"A\": bad colour \"#12\""},
        {R"({"elements": [{"name": "A", "picture": {"image": "NoSuchPicture"}}]})", "missing asset"},
        {R"({"elements": [{"name": "A", "components": ["Nope"]}]})", "element \"A\": unknown component \"Nope\""},
        {R"({"elements": [{"size": [1, 1]}]})", "test.json: top level: every element needs a \"name\" string"},
        {R"({"elements": [{"name": "A", "label": {"align": "middle"}}]})", "\"align\" is left, center or right"},
        {R"({"elements": [{"name": "A", "toggle": {"checkmark": "X"}}]})", "no checkmark element \"X\""},
        {R"({"elements": [{"name": "A", "toggle": {"caption": "X", "captionOn": "black"}}]})", "no caption label \"X\""},
        {R"({"elements": [{"name": "A", "toggle": {"caption": "X"}}]})", "\"caption\" and \"captionOn\" go together"},
        {R"({"elements": [{"name": "A", "anchor": ["left", "middle"]}]})", "\"anchor\" is \"left\", \"right\""},
        {R"({"elements": [ )", "test.json: [json.exception.parse_error"},
        {R"({"items": []})", "test.json: needs {\"elements\": [...]}"},
    };
    for (const Case& c : cases) {
        const base::Status s = build(c.json);
        ASSERT_FALSE(s.ok()) << c.json;
        EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
    }
}

// The canvas is 960 units high on every screen and as wide as the screen's aspect gives; anchored elements
// keep their laid-out distance to the edges they name, wherever the screen's sides fall.
TEST(LayoutAnchors, ElementsKeepTheirDistanceToTheEdgesTheyName)
{
    struct Screen {
        int w, h;
        float visibleWidth;
    };
    for (Screen screen : {Screen{1080, 1920, 540}, Screen{1080, 2340, 960 * 1080 / 2340.0f},
             Screen{1920, 1080, 960 * 1920 / 1080.0f}}) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
        TestDriver d({DisplayMode::None, screen.w, screen.h});
        Engine& e = d.engine();
        ASSERT_TRUE(buildLayoutFromText(e, e.root(), R"({"elements": [
            {"name": "Left", "anchor": "left", "position": [-230, 400], "size": [60, 40]},
            {"name": "Right", "anchor": ["right", "top"], "position": [230, 400], "size": [60, 40]},
            {"name": "Bar", "anchor": ["left", "right"], "position": [-250, -400], "size": [500, 80], "pivot": [0, 0.5],
             "children": [{"name": "End", "anchor": "right", "position": [480, 0], "size": [20, 20]},
                          {"name": "Start", "position": [20, 0], "size": [20, 20]}]},
            {"name": "Middle", "position": [0, 0], "size": [300, 300]},
            {"name": "Column", "anchor": ["column", "top", "bottom"], "size": [540, 960],
             "children": [{"name": "ColumnLeft", "anchor": "left", "position": [-250, 0], "size": [20, 20]},
                          {"name": "ColumnBar", "anchor": ["left", "right"], "position": [0, -300], "size": [500, 20]}]}]})",
            "anchors.json")
                        .ok());
        d.step();
        d.step();  // fitting again with the same screen changes nothing
        const float half = screen.visibleWidth / 2;
        EXPECT_FLOAT_EQ(e.canvasScale(), screen.h / 960.0f);
        EXPECT_NEAR(e.visibleCanvas().x, screen.visibleWidth, 1e-3);
        EXPECT_FLOAT_EQ(e.visibleCanvas().y, 960);
        auto left = [&](const char* name) { return e.find(name)->worldTransform().apply(e.find(name)->localRect().min); };
        auto right = [&](const char* name) {
            return e.find(name)->worldTransform().apply(e.find(name)->localRect().max());
        };
        EXPECT_NEAR(left("Left").x, -half + 10, 1e-3);
        EXPECT_NEAR(right("Right").x, half - 10, 1e-3);
        EXPECT_NEAR(right("Right").y, 420, 1e-3) << "the canvas height does not change, so top stays put";
        EXPECT_NEAR(left("Bar").x, -half + 20, 1e-3);
        EXPECT_NEAR(right("Bar").x, half - 20, 1e-3);
        EXPECT_NEAR(right("End").x, half - 20 - 10, 1e-3) << "anchored inside a stretched parent";
        EXPECT_NEAR(left("Start").x, -half + 20 + 10, 1e-3);
        EXPECT_NEAR(left("Middle").x, -150, 1e-3) << "no anchor: stays in the middle";
        EXPECT_EQ(e.find("Middle")->size(), (Vec2{300, 300}));
        // A column narrows with a narrower screen and stays 540 wide on a wider one; what is anchored inside
        // it keeps to its sides, not the screen's.
        const float column = std::min(screen.visibleWidth, 540.0f);
        EXPECT_NEAR(e.find("Column")->size().x, column, 1e-3);
        EXPECT_FLOAT_EQ(e.find("Column")->size().y, 960);
        EXPECT_NEAR(left("ColumnLeft").x, -column / 2 + 10, 1e-3);
        EXPECT_NEAR(left("ColumnBar").x, -column / 2 + 20, 1e-3);
        EXPECT_NEAR(right("ColumnBar").x, column / 2 - 20, 1e-3);
    }
}

TEST_F(LayoutTest, TheMainMenuLayoutLoadsFromTheAssets)
{
    // The menu's own component kinds belong to the game; stand-ins let the layout load here.
    for (const char* kind : {"Zvuk", "AvatariHolder", "PorukaDijalog", "OcjenaPrefs", "IzborJezika", "Tast", "Tastatura", "Pomoc_video",
             "Logovanje", "Logovanje_Kreiraj", "Logovanje_Avatar", "Statistika", "ObavijestUpdate", "MPIzbor",
             "MP_DodajPrijatelja", "ListaZahtjeva", "PozivZaPrijateljstvo", "PozivZaIgru", "PrisustvoMeni", "Tabela", "Kupi", "ZnackaZahtjeva"})
        d.engine().componentTypes().add<Marker>(kind);
    const base::Status menu = buildLayout(d.engine(), root, "Main_Menu");
    ASSERT_TRUE(menu.ok()) << menu.error();
    EXPECT_NE(d.engine().find("biranjeJezika/btnSR"), nullptr);
    const base::Status missing = buildLayout(d.engine(), root, "NoSuchLayout");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("layouts/NoSuchLayout.json"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace platform
