// The board screens on every screen shape: everything drawn stays inside the content column (the screen's
// width up to the layout's 540 units; a centred column on a desktop), the board fills most of the column's
// width, nothing leaves a band above the header, the header's boxes keep apart, and on a tall screen the
// shrunk board sits in the middle of the height between the word rows and the bottom row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Flags.h"
#include "app/GameServices.h"
#include "app/ScreenCatalog.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

namespace {

struct Kutija {
    float lijevo, desno, dno, vrh;
};

Kutija kutija(const platform::Element& e)
{
    const platform::Affine w = e.worldTransform();
    const platform::Vec2 a = w.apply(e.localRect().min), b = w.apply(e.localRect().max());
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// What a player sees: active elements with a picture or a text. Dimmers behind dialogs and the background
// are meant to cover the whole screen.
void vidljivi(const platform::Element& e, std::vector<const platform::Element*>& out)
{
    if (!e.active()) return;
    if (e.name() == "zatamnjenje" || e.name() == "protivnikOpcijeZatvori" || e.name() == "pozadina") return;
    const auto* label = e.get<platform::Label>();
    if (e.get<platform::Picture>() || (label && !label->plainText().empty())) out.push_back(&e);
    for (const auto& c : e.children()) vidljivi(*c, out);
}

struct Ekran {
    const char* ime;
    std::vector<const char*> zaglavlje;  // the header's boxes, left to right
    const char* rijeci;                  // the word rows' panel
    std::vector<const char*> ispod;      // the row below the board
};

struct Velicina {
    int w, h;
};

class BoardLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const base::Status installed = testsupport::installShippedConfiguration();
        ASSERT_TRUE(installed) << installed.error();
        std::filesystem::create_directories(podaci());
        platform::DataFolder::use(podaci());
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(podaci(), ignored);
    }
    static std::filesystem::path podaci()
    {
        return std::filesystem::temp_directory_path() / ("tessarion-board-layout-" + std::to_string(::getpid()));
    }
};

TEST_F(BoardLayout, EveryBoardScreenKeepsToItsColumnOnEveryScreenShape)
{
    const std::vector<Ekran> ekrani = {
        {"Single", {"nivoOkvir", "vrijemeOkvir", "poeniOkvir"}, "rijeciOkvir", {"dugmePomoc", "izlazDugme"}},
        {"MP_VersusCPU", {"igrac1Okvir", "vrijemeOkvir", "igrac2Okvir"}, "rijeciOkvir", {"izlazDugme", "funPanelCanvas"}},
        {"MP_Classic", {"igrac1Okvir", "vrijemeOkvir", "igrac2Okvir"}, "rijeciOkvir", {"izlazDugme", "funPanelCanvas"}},
    };
    for (const Velicina v : {Velicina{1080, 1920}, Velicina{1080, 2400}, Velicina{720, 1280}, Velicina{1920, 1080},
             Velicina{2560, 1080}, Velicina{1080, 2160}}) {
        for (const Ekran& ekran : ekrani) {
            SCOPED_TRACE(std::string(ekran.ime) + " at " + std::to_string(v.w) + "x" + std::to_string(v.h));
            platform::TestDriver d({.width = v.w, .height = v.h});
            app::connectGameServices(d.engine());
            app::registerScreens(d.engine(), app::Flags{});
            ASSERT_TRUE(d.load(ekran.ime).ok());
            d.step(3);
            const float stupac = std::min(d.engine().visibleCanvas().x, 540.0f);
            const float rub = 0.5f;

            std::vector<const platform::Element*> sve;
            vidljivi(d.element("canvas"), sve);
            ASSERT_GT(sve.size(), 25u);
            for (const platform::Element* e : sve) {
                const Kutija k = kutija(*e);
                EXPECT_GE(k.lijevo, -stupac / 2 - rub) << e->name() << " leaves the column on the left";
                EXPECT_LE(k.desno, stupac / 2 + rub) << e->name() << " leaves the column on the right";
                EXPECT_GE(k.dno, -480 - rub) << e->name() << " below the screen";
                EXPECT_LE(k.vrh, 480 + rub) << e->name() << " above the screen";
            }

            const Kutija tabla = kutija(d.element("slovaCanvas"));
            EXPECT_GE((tabla.desno - tabla.lijevo) / stupac, 0.9f) << "the board's share of the column's width";

            float vrh = -480;
            for (const platform::Element* e : sve) vrh = std::max(vrh, kutija(*e).vrh);
            EXPECT_GE(vrh, 480 - 30.0f) << "a band above the header";
            for (size_t i = 0; i + 1 < ekran.zaglavlje.size(); ++i)
                EXPECT_GE(kutija(d.element(ekran.zaglavlje[i + 1])).lijevo - kutija(d.element(ekran.zaglavlje[i])).desno, 8.0f)
                    << ekran.zaglavlje[i] << " and " << ekran.zaglavlje[i + 1] << " almost touch";

            // Tall screens shrink the board: the height it frees is shared above and below it.
            if (d.element("slovaCanvas").scale().y < 1) {
                float donji = -480;
                for (const char* ime : ekran.ispod) donji = std::max(donji, kutija(d.element(ime)).vrh);
                const float iznad = kutija(d.element(ekran.rijeci)).dno - tabla.vrh, ispod = tabla.dno - donji;
                EXPECT_GT(iznad, 0);
                EXPECT_NEAR(iznad, ispod, 1.0f) << "the board sits in the middle of the free height";
            }
        }
    }
}

}  // namespace
