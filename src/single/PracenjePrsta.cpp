// Finger tracing shared by the board screens.
#include "single/PracenjePrsta.h"

#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Element.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "base/Verify.h"

#include <cmath>
#include <string>

DugmeClass& PracenjePrsta::Dugme(int k)
{
    VERIFY(k >= 1 && k <= 25, "tile numbers run from 1 to 25");
    VERIFY(stanje().tabla.dugme[k].obj, "the tiles are bound by Inicijalizacija first");
    return stanje().tabla.dugme[k];
}

void PracenjePrsta::Inicijalizacija(platform::Element& tabla)
{
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            const int k = (i - 1) * 5 + j;
            const std::string ime = std::to_string(k);
            platform::Element* polje = tabla.child(ime);
            VERIFY(polje, "the board panel needs tiles named 1 ... 25");
            platform::Element* tekst = polje->child("Text");
            platform::Element* slika = polje->child("Image");
            VERIFY(tekst && slika, "each tile needs the children \"Text\" and \"Image\"");
            DugmeClass d;
            d.obj = polje->get<platform::Picture>();
            d.objText = tekst->get<platform::Label>();
            d.objImage = slika->get<platform::Picture>();
            VERIFY(d.obj && d.objText && d.objImage, "a tile is a picture with a letter label and an inner picture");
            d.posX = j;
            d.posY = i;
            d.x = polje->position().x;
            d.y = polje->position().y;
            stanje().tabla.dugme[k] = d;
        }
    }
    PostaviPodrucje(Podrucje::CijeloPolje);
    // No finger is over a tile of a board that has just been built; a tile number left from the last
    // screen (it got no leave event when its tiles were destroyed) would otherwise start a trace.
    stanje().tabla.polje = 0;
}

void PracenjePrsta::PrikaziTablu(const Tabla& tabla)
{
    for (int k = 1; k <= 25; ++k) {
        const std::string slovo = Util::ZamjenaSlova(tabla[k]);
        // A two-letter tile (LJ, NJ, DŽ) in smaller type, so that it stays on its inner plate.
        Dugme(k).objText->setText(utf8::length(slovo) > 1 ? "<b><size=" + std::to_string(kVelicinaDvoslova) + ">" + slovo + "</size></b>"
                                                          : "<b>" + slovo + "</b>");
    }
}

void PracenjePrsta::PostaviPodrucje(Podrucje podrucje)
{
    const bool unutra = podrucje == Podrucje::UnutrasnjaSlika;
    for (int k = 1; k <= 25; ++k) {
        DugmeClass& d = Dugme(k);
        d.obj->element().setCatchesPointer(!unutra);
        d.objImage->element().setCatchesPointer(unutra);
    }
}

void PracenjePrsta::ObojiPolja() const
{
    for (int k = 1; k <= 25; ++k)
        Dugme(k).obj->setColor(bijela);
    for (int k : putanja_.put())
        Dugme(k).obj->setColor(plava);
}

void PracenjePrsta::PokaziPromasaj()
{
    if (putanja_.put().size() < 2)
        return;
    promasaj_ = putanja_.put();
    okviraPromasaja_ = kOkviraPromasaja;
    for (int k : promasaj_)
        Dugme(k).obj->setColor(crvena);
}

void PracenjePrsta::UgasiPromasaj()
{
    for (int k : promasaj_)
        Dugme(k).obj->setColor(bijela);
    promasaj_.clear();
    okviraPromasaja_ = 0;
}

void PracenjePrsta::Prekini()
{
    UgasiPromasaj();
    pocetak_ = false;
    trenutnoPolje_ = 0;
    putanja_.Ocisti();
    ObojiPolja();
    PostaviPodrucje(Podrucje::CijeloPolje);
}

PracenjePrsta::Dogadjaj PracenjePrsta::Korak(const platform::Input& input, Podizanje podizanje)
{
    Dogadjaj dogadjaj = Dogadjaj::Nista;
    const int polje = stanje().tabla.polje;
    if (okviraPromasaja_ > 0 && --okviraPromasaja_ == 0)
        UgasiPromasaj();

    // A destroyed (bombed) tile can neither start nor continue a trace.
    if (input.pointerPressed() && polje != 0 && !Dugme(polje).bomba) {
        UgasiPromasaj();
        pocetak_ = true;
        // A new touch always starts a new path, even if the last one was never scored.
        putanja_.Pocni(polje);
        trenutnoPolje_ = polje;
        ObojiPolja();
        PostaviPodrucje(Podrucje::UnutrasnjaSlika);
        dogadjaj = Dogadjaj::Promjena;
    }

    if (input.pointerHeld() && polje != 0 && pocetak_ && polje != trenutnoPolje_) {
        trenutnoPolje_ = polje;
        if (!Dugme(polje).bomba)
            putanja_.IscrtajPutanju(polje);
        ObojiPolja();
        dogadjaj = Dogadjaj::Promjena;
    }

    if (input.pointerReleased() && podizanje == Podizanje::Boduje) {
        pocetak_ = false;
        for (int k = 1; k <= 25; ++k)
            Dugme(k).obj->setColor(bijela);
        PostaviPodrucje(Podrucje::CijeloPolje);
        dogadjaj = Dogadjaj::Podignut;
    }
    return dogadjaj;
}

void PracenjePrsta::NovaRunda()
{
    for (int k = 1; k <= 25; ++k)
        Dugme(k).bomba = false;
}

std::string PracenjePrsta::Rijec() const
{
    std::string rijec;
    for (int k : putanja_.put())
        rijec += Dugme(k).objText->plainText();
    return rijec;
}

namespace {
// Rounds to the nearest integer, halves to even.
double ZaokruziParno(double v)
{
    return std::nearbyint(v);
}
}  // namespace

float PracenjePrsta::FaktorVisine(int sirina, int visina)
{
    const double b = ZaokruziParno(static_cast<double>(visina) / sirina * 100) / 100;
    if (!(b > 1.78))
        return 1.0f;
    return static_cast<float>(ZaokruziParno(1.78 / b * 100) / 100);
}

void PracenjePrsta::OdrediVelicinuPolja(platform::Element& tabla, int sirina, int visina)
{
    const float d = FaktorVisine(sirina, visina);
    if (d != 1.0f)
        tabla.setScale({d, d});
}
