"""The round's review and the summary of the rounds, for every board screen's layout: make-online-layouts
puts them into Mec.json, add-review into Single.json. Each builder takes the layout helpers (h.el, h.pic,
h.label, h.button, h.dialog) of the calling script."""

GOLD = '#ffd43b'
CYAN = '#00ffff'
RED = '#ff5353'
WHITE = '#ffffff'
SOFT = '#91a7ff'


def board_review(h, caption_y, caption_width=470, caption_x=0):
    """Over the tiles (a child of slovaCanvas, in its units): the traced path and its caption."""
    return h.el('pregledRunde', size=(506, 506), active=False, components=['PregledRunde'], children=[
        h.pic('pregledLinija', 'linija', size=(98, 30), color=GOLD + 'f0', active=False),
        h.pic('pregledOkvir', None, (caption_x, caption_y), (caption_width, 38), color='#05081ae0', radius=19, children=[
            h.label('pregledTxt', '', size=(caption_width - 16, 38), fsize=21, color='#ffe066')])])


def summary_row(h):
    """The template of one round: its heading and its three words, each with who found it and a report
    button."""
    words = []
    for j in range(3):
        words.append(h.el(f'red{j}', (0, 17 - 33 * j), (440, 32), children=[
            h.label('rijec', 'WORD', (-214, 0), (168, 32), 22, CYAN, align='left', pivot=[0, 0.5]),
            h.label('opis', '', (-40, 0), (224, 32), 17, WHITE, align='left', pivot=[0, 0.5]),
            h.pic('prijavi', 'krug', (206, 0), (30, 30), color='#e8590c', button={}, children=[
                h.label('prijaviZnak', '!', size=(30, 30), fsize=20)])]))
    return h.el('pregledMecaRed', size=(470, 136), active=False, children=[
        h.pic('redPodloga', None, size=(470, 136), color='#0a1030d0', radius=16),
        h.label('redNaslov', 'Round 1', (-214, 48), (430, 26), 19, '#ffe066', align='left', pivot=[0, 0.5]),
    ] + words)


def summary_dialog(h):
    """Full screen: the rounds of the match (or the last board of a game) and the report question. The
    screens scale the dialog with the board on tall screens, so the dimming reaches far past any screen."""
    question = h.el('prijavaRijeci', size=(540, 960), active=False, anchor='all', children=[
        h.pic('zatamnjenje', None, size=(2400, 2400), color='#05081acc', catch=True),
        h.pic('kartica', 'kartica', size=(440, 380)),
        h.label('prijavaTxt', 'Report the word?', (0, 110), (380, 100), 28, wrap=True),
        h.button('prijavaUvredljiva', 'prijavaUvredljivaTxt', 'Offensive', (0, 20), (300, 66), fsize=26),
        h.button('prijavaNijeRijec', 'prijavaNijeRijecTxt', 'Not a word', (0, -56), (300, 66), fsize=26),
        h.button('prijavaOdustani', 'prijavaOdustaniTxt', 'Cancel', (0, -132), (300, 66), 'dugme_plavo', WHITE, 26)])
    return h.el('pregledMeca', size=(540, 960), active=False, anchor='all', components=['PregledMeca'], children=[
        h.pic('zatamnjenje', None, size=(2400, 2400), color='#05081acc', catch=True),
        h.pic('kartica', 'kartica', size=(506, 836)),
        h.label('pregledMecaNaslov', 'Rounds', (0, 388), (440, 44), 32, '#ffe066'),
        h.el('pregledMecaRedovi', size=(470, 700), children=[summary_row(h)]),
        h.button('pregledMecaZatvori', 'pregledMecaZatvoriTxt', 'Close', (0, -380), (240, 60), fsize=28),
        question])
