"""The social panels of the main menu for make-main-menu: the mode picker with its friend picker and
versus-computer panel, the add-friend panel, the request list, the leaderboards, the store and the
invitation pop-up. Each builder takes the helpers of make-main-menu (h.el, h.label, ...)."""

from pojacanja import POJACANJA

GREEN = "#69db7c"
ROW = "#26336b"


def radio(h, name, pos, size, caption, text=""):
    # A toggle drawn as a pill: bright while on, with the dark caption of the yellow buttons then.
    return h.el(name, pos, size, [
        h.picture(name + "Ukljuceno", None, (0, 0), size, color="#ffd43b", radius=size[1] / 2),
        h.label(caption, text, (0, 0), (size[0] - 12, size[1] - 6), 24, h.WHITE),
    ], picture={"color": "#0d1433", "radius": size[1] / 2},
        toggle={"on": False, "checkmark": name + "Ukljuceno", "caption": caption, "captionOn": h.INK})


def back(h, name, caption, y, width=240):
    return h.button(name, (0, y), (width, 76), "dugme_plavo", (caption, ""), 28, h.WHITE)


def friend_row(h):
    # The template of one friend row: the row is its own button (inviting an online friend).
    return h.el("friend", (0, 0), (440, 74), [
        h.picture("friendSlika", "avatar_0", (-180, 0), (60, 60)),
        dict(h.label("friendIme", "", (-140, 10), (250, 40), 28, h.WHITE, align="left"), pivot=[0, 0.5]),
        dict(h.label("friendOnline", "", (-140, -20), (200, 28), 20, GREEN, align="left"), pivot=[0, 0.5]),
        h.el("btnDelete", (186, 0), (56, 56), [h.picture("btnDeleteIkona", "ikona_zatvori", size=(30, 30), color=h.WHITE)],
             picture={"image": "krug", "color": "#c92a2a"}, button={}),
    ], active=False, tag="tagFriends", picture={"color": ROW, "radius": 16}, button={})


def with_badge(h, button, pos):
    # The friend-request count on the button's corner.
    button["children"] = button.get("children", []) + [h.badge(button["name"], pos)]
    button["components"] = ["ZnackaZahtjeva"]
    return button


def mode_picker(h):
    # 30-unit captions: the longest ("Gegen den Computer") keeps clear of the button's ends.
    big = lambda name, y, caption, image="dugme", color=None: h.button(
        name, (0, y), (380, 96), image, (caption, ""), 30, color or h.INK)
    osnovni = h.el("osnovni", (0, 0), (480, 760), [
        big("mpClassic", 240, "mpClassicTxt"),
        big("mpFun", 120, "mpFunTxt"),
        big("mpProtivCPU", 0, "cpuProtiv", "dugme_plavo", h.WHITE),
        with_badge(h, big("mpPrijatelj", -120, "mpPrijateljTxt", "dugme_plavo", h.WHITE), (178, 36)),
        back(h, "mpIzadji", "mpIzadjiTxt", -300),
    ])
    prijatelji = h.el("prijatelji", (0, 0), (480, 760), [
        radio(h, "prClassicBtn", (-110, 320), (200, 56), "mpClassic2Txt"),
        radio(h, "prFunBtn", (110, 320), (200, 56), "mpFun2Txt"),
        h.button("dodajPrijateljaBtn", (-110, 250), (200, 60), "zaobljeno", ("dodajPrijateljaTxt", ""), 22, h.WHITE, tint="#3b5bdb"),
        h.button("zahtjeviBtn", (110, 250), (200, 60), "zaobljeno", None, tint="#3b5bdb",
                 children=[h.picture("zahtjeviIkona", "ikona_poziv", (0, 0), (40, 40), color=h.WHITE),
                           h.badge("zahtjeviBtn", (86, 22))], components=["ZnackaZahtjeva"]),
        h.el("friendParent", (0, -10), (440, 6 * 78), [friend_row(h)]),
        h.el("nemasPrijatelja", (0, 0), (440, 300), [
            h.picture("nemasPrijateljaIkona", "ikona_poziv", (0, 90), (90, 90), color="#91a7ff"),
            h.label("nemaPrijateljaTxt", "", (0, -10), (420, 80), 26, h.WHITE, wrap=True),
            h.label("nemaPrijatelja2Txt", "", (0, -90), (420, 80), 22, h.PALE, wrap=True),
        ], active=False),
        h.button("friendGore", (-186, -320), (76, 76), "krug", ("friendGoreTxt", "<"), 40, h.WHITE, tint="#2f3f86", active=False),
        h.button("friendDolje", (186, -320), (76, 76), "krug", ("friendDoljeTxt", ">"), 40, h.WHITE, tint="#2f3f86", active=False),
        back(h, "mpIzadji2", "mpIzadji2Txt", -320),
        h.panel("BrisanjeDijalog", [h.card("brisanjeKartica", (0, 40), (440, 380), [
            h.picture("brisanjeSlika", "avatar_0", (0, 110), (100, 100)),
            h.label("brisanjeIme", "", (0, 30), (400, 44), 30, "#ffe066"),
            h.label("brisanjeText", "", (0, -30), (400, 70), 24, h.WHITE, wrap=True),
            h.button("brisanjeBtnDa", (-100, -120), (180, 76), "dugme", ("brisanjeBtnDaTxt", ""), 30),
            h.button("brisanjeBtnNe", (100, -120), (180, 76), "dugme_plavo", ("brisanjeBtnNeTxt", ""), 30, h.WHITE),
        ])]),
    ], active=False)
    levels = [radio(h, "cpuLevel" + str(i), (-176 + 88 * (i - 1), 60), (76, 76), "cpuLevel" + str(i) + "Txt", str(i))
              for i in range(1, 6)]
    protiv = h.el("protivCPU", (0, 0), (480, 760), [
        h.picture("profilCPUSlika", "cpu", (0, 270), (120, 120)),
        radio(h, "cpuClassicBtn", (-110, 170), (200, 60), "cpuClassic"),
        radio(h, "cpuFunBtn", (110, 170), (200, 60), "cpuFun"),
        h.label("cpuNivo", "", (0, 116), (400, 40), 26, h.PALE),
    ] + levels + [
        h.button("cpuPocniBtn", (0, -120), (360, 96), "dugme", ("cpuPocni", ""), 36),
        back(h, "cpuIzadjiBtn", "cpuIzadji", -300),
    ], active=False)
    return h.panel("multiplayerMeni", [h.card("mpKartica", (0, 30), (480, 760), [osnovni, prijatelji, protiv])],
                   components=["MPIzbor"])


def add_friend(h):
    return h.panel("dodajPrijatelja", [h.card("dodajKartica", (0, 200), (480, 420), [
        h.label("porukaTxt", "", (0, 140), (420, 80), 26, h.WHITE, wrap=True),
        h.field("korisnik", "korisnikTxt", "korisnikPodlogaTxt", "", 40),
        h.button("btnDodaj", (-100, -110), (190, 80), "dugme", ("bntDodajTxt", ""), 28),
        h.button("btnIzadji", (100, -110), (190, 80), "dugme_plavo", ("btnIzadjiTxt", ""), 28, h.WHITE),
    ])], components=["MP_DodajPrijatelja"])


def request_row(h):
    # Name on the upper line, the two answers under it, so a name of 12 characters fits.
    return h.el("Zahtjev", (0, 0), (440, 90), [
        h.picture("Slika", "avatar_0", (-182, 0), (64, 64)),
        dict(h.label("zahtjevIme", "", (-140, 20), (350, 40), 26, h.WHITE, align="left"), pivot=[0, 0.5]),
        h.button("btnPrihvati", (20, -20), (150, 40), "zaobljeno", ("btnPrihvatiTxt", ""), 20, h.INK, tint="#69db7c"),
        h.button("btnOdbij", (156, -20), (116, 40), "zaobljeno", ("btnOdbijTxt", ""), 20, h.WHITE, tint="#c92a2a"),
    ], active=False, picture={"color": ROW, "radius": 16})


def request_list(h):
    return h.panel("listaZahtjeva", [h.card("zahtjeviKartica", (0, 30), (480, 700), [
        h.picture("zahtjeviIkona", "ikona_poziv", (0, 310), (56, 56), color="#91a7ff"),
        h.el("parent", (0, 0), (440, 6 * 92), [request_row(h)]),
        h.label("nemaZahtjevaTxt", "", (0, 120), (420, 100), 26, h.PALE, wrap=True),
        back(h, "btnIzadjiZahtjevi", "btnIzadjiZahtjeviTxt", -290),
    ])], components=["ListaZahtjeva"])


def leaderboard(h):
    tab = lambda name, caption, pos, size, fs: h.button(name, pos, size, "zaobljeno", (caption, ""), fs, h.WHITE, tint="#2f3f86")
    rows = [h.el("red" + str(r), (0, 110 - 88 * r), (468, 80), [
        h.label("txtRBroj", "", (-204, 0), (56, 40), 26),
        h.picture("imgSlika", "avatar_0", (-150, 0), (60, 60), active=False),
        dict(h.label("txtIme", "", (-114, 0), (190, 40), 26, align="left"), pivot=[0, 0.5]),
        h.label("txtPoeni", "", (118, 0), (96, 40), 26),
        h.label("txtPobjede", "", (198, 0), (64, 40), 26),
    ], picture={"color": ROW, "radius": 16}) for r in range(5)]
    return h.panel("tabela", [h.card("tabelaKartica", (0, 30), (500, 820), [
        tab("tabSingle", "tabSingleTxt", (-118, 352), (226, 58), 24),
        tab("tabMulti", "tabMultiTxt", (118, 352), (226, 58), 24),
        tab("tabDnevni", "tabDnevniTxt", (-177, 286), (112, 48), 18),
        tab("tabSedmicni", "tabSedmicniTxt", (-59, 286), (112, 48), 18),
        tab("tabMjesecni", "tabMjesecniTxt", (59, 286), (112, 48), 18),
        tab("tabUkupno", "tabUkupnoTxt", (177, 286), (112, 48), 18),
        dict(h.label("tabMojNajboljiTxt", "", (-224, 226), (250, 40), 22, h.PALE, align="left"), pivot=[0, 0.5]),
        h.label("mojNajboljiPoeni", "", (118, 226), (96, 40), 28, "#ffe066"),
        h.label("mojNajboljiNivo", "", (198, 226), (64, 40), 28, "#ffe066"),
        h.label("tabPoeniTxt", "", (118, 172), (110, 34), 18, h.PALE),
        h.label("tabNivoTxt", "", (198, 172), (90, 34), 18, h.PALE),
    ] + rows + [
        # Over the empty rows of a board that has no result yet.
        h.el("tabPrazno", (0, 66), (476, 180), [
            h.label("tabPraznoTxt", "", (0, 0), (410, 130), 26, h.PALE, wrap=True),
        ], active=False, picture={"color": "#0d1433f0", "radius": 20}),
        h.el("porukaBaza", (0, -70), (440, 110), [
            h.label("tabPorukaBazaTxt", "", (0, 0), (420, 100), 26, h.WHITE, wrap=True),
        ], active=False, picture={"color": "#0d1433f0", "radius": 20}),
        h.button("btnLijevo", (-190, -350), (76, 76), "krug", ("btnLijevoTxt", "<"), 40, h.WHITE, tint="#2f3f86"),
        h.button("btnDesno", (190, -350), (76, 76), "krug", ("btnDesnoTxt", ">"), 40, h.WHITE, tint="#2f3f86"),
        back(h, "tabIzlaz", "tabIzlazTxt", -350),
    ])], components=["Tabela"])


def store(h):
    items = [(red, ikona) for _, red, ikona, _, _ in POJACANJA]
    rows = [h.el("kupiRed_" + n, (0, 210 - 100 * i), (440, 88), [
        h.picture(n + "Ikona", icon, (-180, 0), (64, 64)),
        dict(h.label("stanje_" + n + "Txt", "", (-118, 18), (120, 30), 18, h.PALE, align="left"), pivot=[0, 0.5]),
        h.picture(n + "CoinIkona", "ikona_coin", (-110, -22), (26, 26)),
        dict(h.label("cena_" + n + "Txt", "", (-92, -22), (90, 30), 22, "#ffe066", align="left"), pivot=[0, 0.5]),
        h.button(n + "BtnL", (30, 0), (64, 64), "krug", (n + "BtnLTxt", "-"), 40, h.WHITE, tint="#3b5bdb"),
        h.label(n + "Txt", "0", (100, 0), (70, 50), 34),
        h.button(n + "BtnD", (170, 0), (64, 64), "krug", (n + "BtnDTxt", "+"), 40, h.WHITE, tint="#3b5bdb"),
    ], picture={"color": ROW, "radius": 16}) for i, (n, icon) in enumerate(items)]
    return h.panel("kupiMeni", [h.card("kupiKartica", (0, 30), (480, 700), [
        h.label("kupiCoinsNaslovTxt", "", (0, 324), (440, 26), 18, h.PALE),  # what the coins below are
        h.picture("kupiCoinsIkona", "ikona_coin", (-50, 288), (48, 48)),
        dict(h.label("kupiCoinsTxt", "", (-16, 288), (160, 50), 36, "#ffe066", align="left"), pivot=[0, 0.5]),
    ] + rows + [
        # Why a "+" adds nothing, and the purchase's confirmation.
        h.label("kupiPorukaTxt", "", (0, -150), (440, 28), 20, "#ffe066"),
        # Captions sized so that the longest translation ("Zurücksetzen") keeps clear of the edges.
        h.button("resetBtn", (-110, -206), (200, 76), "dugme_plavo", ("kupiResetTxt", ""), 24, h.WHITE),
        h.button("kupiPotvrdi", (110, -206), (200, 76), "dugme", ("kupiKupiTxt", ""), 28),
        back(h, "kupiIzadji", "kupiIzadjiTxt", -296),
    ])], components=["Kupi"])


def panels(h):
    """Panels drawn over the menu, in order."""
    # An empty element that hands the menu its presence handlers for invitations and notices.
    presence = h.el("prisustvoMeni", (0, 0), (0, 0), components=["PrisustvoMeni"])
    return [presence, mode_picker(h), add_friend(h), request_list(h), leaderboard(h), store(h)]
