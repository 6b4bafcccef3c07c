"""The power-ups as the layouts draw them, one row each in the game's order (src/core/Pojacanja.h): the name
(effect component and the match screen's element suffix), the store and statistics row name, the icon and the
match button's colour. A new power-up is a row here and one in src/core/Pojacanja.h."""

POJACANJA = [
    # (ime, red, ikona, boja, napad)
    ("Bomba", "bombe", "ikona_bomba", "#e8590c", True),
    ("Led", "led", "ikona_led", "#1c7ed6", True),
    ("Zemljotres", "zemljotres", "ikona_zemljotres", "#5f3dc4", True),
    ("Pomoc", "pomoc", "ikona_pomoc", "#2f9e44", False),
]
